#pragma once
// The patcher's walker: every reported entry by its path relative to the root.
#include <map>
#include <string>

#include "class/dir_walker.h"

class CUpdateFileList : public CDirWalker {
public:
    CUpdateFileList(const std::string& root, const std::string& filter, bool foldersMode);
    ~CUpdateFileList() override;

    // Keys are relative to the root, folders joined by the path separator, folders without a
    // trailing one; the root itself is "./". A key met twice throws a text.
    bool OnFound(const std::string& fullPath, FileAttrFlags flags) override;
    std::map<std::string, FileAttrFlags>& GetList() { return fileList; }

private:
    std::map<std::string, FileAttrFlags> fileList;
};
