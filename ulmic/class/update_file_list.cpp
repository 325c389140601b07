/*
 * Gathers the entries of an unlimited walk in a map keyed by relative path.
 */
#include "class/update_file_list.h"

CUpdateFileList::CUpdateFileList(const std::string& root, const std::string& filter,
                                 bool foldersMode)
    : CDirWalker(root, filter, foldersMode, kUnlimitedDepth) {}

CUpdateFileList::~CUpdateFileList() = default;

bool CUpdateFileList::OnFound(const std::string& fullPath, FileAttrFlags flags) {
    // The base constructor ended root with a separator, so for "C:/a/" the path "C:/a/b/c.txt"
    // gives "b/c.txt".
    std::string key = fullPath == root ? "./" : fullPath.substr(root.size());
    if (!fileList.emplace(key, flags).second) throw "アップデートファイルの列挙に失敗しました。";
    return true;
}
