#include "update_patch.h"

#include <algorithm>
#include <memory>

#include "class/dir_dialog.h"
#include "class/ini.h"
#include "class/path_split.h"
#include "class/update_file_list.h"
#include "win32/directories.h"
#include "win32/find_files.h"
#include "win32/module.h"

CUpdatePatch* g_updatePatch = nullptr;

namespace {

constexpr char kIniPath[] = "./update.ini";
constexpr int kSectionListSize = 4096;
constexpr int kKeyListSize = 4096;
constexpr int kValueSize = 1024;
constexpr char kSection[] = "ApplicationInfo";

constexpr UINT kBoxFlags = MB_TASKMODAL | MB_TOPMOST;
constexpr char kListingFailed[] = "アップデートファイルの列挙に失敗しました。";

struct IniKey {
    const char* key;
    std::string CUpdatePatch::*field;
    const char* failure;
};

// A reference-file name must name a file directly in the chosen folder.
bool IsPlainFileName(const std::string& fileName) {
    return DirectoryLength(fileName) == 0 && fileName != "." && fileName != "..";
}

// The key of the folder holding an entry ("./" for the root).
std::string ParentKey(const std::string& key) {
    size_t length = DirectoryLength(key);
    return length == 0 ? "./" : key.substr(0, length - 1);
}

// A key holding a "\": a payload name that the stand-in would read as a path of its own.
bool HasForeignSeparator(const std::string& key) {
    std::string rest = key;
    for (size_t length = DirectoryLength(rest); length != 0; length = DirectoryLength(rest)) {
        if (rest[length - 1] == '\\') return true;
        rest.resize(length - 1);
    }
    return false;
}

}  // namespace

void ShowAbortMessage(const std::string& reason) {
    std::string text =
        "アップデートは次の原因で中断されました。\r\n\r\n" + reason +
        "\r\n\r\nエラーの原因に対処した後にもう一度アップデートを行ってください。\r\n" +
        "OK を押しすと終了します。\r\n";
    MessageBoxA(nullptr, text.c_str(), "Varnelアップデートパッチ", MB_ICONWARNING | kBoxFlags);
}

BOOL CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_updatePatch ? g_updatePatch->OnProgressDlgMessage(dialog, message, wParam, lParam)
                         : FALSE;
}

CUpdatePatch::CUpdatePatch(HINSTANCE instance) : instance(instance) {
    g_updatePatch = this;
    CINI ini(kIniPath, kSectionListSize, kKeyListSize, kValueSize);
    if (!ini.Load()) throw "初期化ファイルの読み込みに失敗しました。";
    static const IniKey kKeys[] = {
        {"name", &CUpdatePatch::name,
         "初期化ファイルからアプリケーション名を取得出来ませんでした。"},
        {"basename", &CUpdatePatch::basename,
         "初期化ファイルから基準ファイル名を取得出来ませんでした。"},
        {"newversion", &CUpdatePatch::newversion,
         "初期化ファイルからバージョン情報（新）を取得出来ませんでした。"},
        {"oldversion", &CUpdatePatch::oldversion,
         "初期化ファイルからバージョン情報（古）を取得出来ませんでした。"},
    };
    for (const IniKey& key : kKeys) {
        if (!ini.ReadString(kSection, key.key, this->*key.field)) throw key.failure;
    }
}

CUpdatePatch::~CUpdatePatch() {
    if (g_updatePatch == this) g_updatePatch = nullptr;
}

bool CUpdatePatch::Run() {
    if (!ConfirmStart()) return false;
    SelectTargetFolder();
    GetSourceFolder();
    CompareTrees(true);
    CompareTrees(false);
    CreateFolders();
    CopyFiles();
    ShowCompletion();
    return true;
}

bool CUpdatePatch::AskYesNo(const std::string& caption, std::string text) {
    // Only a real Yes starts the update: a box that could not be shown answers 0.
    return MessageBoxA(nullptr, text.c_str(), caption.c_str(),
                       MB_YESNO | MB_ICONQUESTION | kBoxFlags) == IDYES;
}

bool CUpdatePatch::ConfirmStart() {
    std::string caption = name + " アップデートパッチ";
    std::string text = "このアプリケーションは " + name + " のバージョンを\r\n" + newversion +
                       " にアップデートするパッチです。\r\n\r\n" + "アップデートには " + name +
                       " のバージョン " + oldversion + " が必要です。\r\n\r\n" +
                       "アップデートの前に不要なアプリケーションは終了してください。\r\n\r\n" +
                       "アップデートを開始しますか？";
    return AskYesNo(caption, text);
}

void CUpdatePatch::SelectTargetFolder() {
    CDirDialog dialog(GetDesktopWindow(), "フォルダを選択してください",
                      name + "\r\nがインストールされているフォルダを選択してください。", "", "",
                      BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
    targetFolder = dialog.DoModal();
    if (targetFolder.empty()) throw "アップデート先フォルダの取得に失敗しました。";

    std::string missing = "選択したフォルダ\r\n" + targetFolder + " には\r\n" + basename +
                          " が存在しません。\r\n" + basename +
                          " が存在するフォルダを選択してください。";
    if (!IsPlainFileName(basename)) throw missing;
    HANDLE file = CreateFileA(TargetPath(basename).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw missing;
    CloseHandle(file);
}

void CUpdatePatch::GetSourceFolder() {
    char module[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    // A path cut to fit the buffer would name some other folder.
    if (length == 0 || length >= MAX_PATH) throw "コピー元のフォルダの名前の取得に失敗しました。";
    std::string path = module;
    sourceFolder = path.substr(0, DirectoryLength(path)) + "data";
}

void CUpdatePatch::CompareTrees(bool folders) {
    std::string filter = folders ? "" : ".*";
    auto list = [&](const std::string& root, std::map<std::string, FileAttrFlags>& tree) {
        std::unique_ptr<CDirWalker> walker =
            std::make_unique<CUpdateFileList>(root, filter, folders);
        walker->Run();
        tree.clear();
        tree = static_cast<CUpdateFileList&>(*walker).GetList();
        return walker->UnreadableCount() + walker->LinkCount();
    };
    list(targetFolder, targetTree);
    // A payload entry the walk cannot name again, or a link it does not follow, would be left
    // out of the copy unnoticed.
    if (list(sourceFolder, sourceTree) != 0) throw kListingFailed;

    for (const auto& [key, flags] : sourceTree) {
        if (HasForeignSeparator(key)) throw kListingFailed;
        if (!folders) ++fileCount;
        auto found = targetTree.find(key);
        if (found != targetTree.end()) {
            if (found->second & kFileAttrReadOnly) throw ReadOnlyFailure(key, folders);
        } else if (folders) {
            foldersToCreate.push_back(key);
        } else if (!WillBeCreated(ParentKey(key))) {
            CheckUnlistedTarget(key);
        }
    }
}

// In a folder still to be created nothing can stand: creating it fails if anything is there.
// Elsewhere the copy finds its target without regard to letter case, as Windows does, so a file
// listed under another case is the one it overwrites; a link or a folder stands in its way.
void CUpdatePatch::CheckUnlistedTarget(const std::string& key) const {
    DWORD attributes = GetFileAttributesA(TargetPath(key).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
        throw CopyFailure(key);
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) throw ReadOnlyFailure(key, false);
}

void CUpdatePatch::CreateFolders() {
    for (const std::string& key : foldersToCreate) {
        std::string path = TargetPath(key);
        if (!CreateDirectoryA(path.c_str(), nullptr)) {
            throw "フォルダ\r\n" + path + "\r\nの作成に失敗しました。";
        }
    }
}

void CUpdatePatch::CopyFiles() {
    progressDialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(kProgressDialogId), nullptr,
                                        ProgressDlgProc, 0);
    if (progressDialog) {
        SetDlgItemTextA(progressDialog, kControlTotalCount,
                        (" / " + std::to_string(fileCount)).c_str());
        SetDlgItemInt(progressDialog, kControlDoneCount, 0, FALSE);
    }
    UINT done = 0;
    for (const auto& entry : sourceTree) {
        const std::string& key = entry.first;
        if (progressDialog) SetDlgItemTextA(progressDialog, kControlCurrentFile, key.c_str());
        if (!CopyFileA(SourcePath(key).c_str(), TargetPath(key).c_str(), FALSE)) {
            throw CopyFailure(key);
        }
        if (progressDialog) SetDlgItemInt(progressDialog, kControlDoneCount, ++done, FALSE);
        Sleep(1);
    }
    if (progressDialog) SendMessageA(progressDialog, WM_CLOSE, 0, 0);
}

void CUpdatePatch::ShowCompletion() {
    std::string caption = name + " アップデートパッチ";
    std::string text = name + " アップデートパッチは\r\n" + "バージョン " + newversion +
                       " へのアップデートを正常に完了しました。\r\n\r\n" + "お疲れ様でした。\r\n" +
                       "OK を押しすと終了します。\r\n";
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_ICONINFORMATION | kBoxFlags);
}

BOOL CUpdatePatch::OnProgressDlgMessage(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) EndDialog(dialog, 0);
    return FALSE;
}

bool CUpdatePatch::WillBeCreated(const std::string& folderKey) const {
    return std::binary_search(foldersToCreate.begin(), foldersToCreate.end(), folderKey);
}

std::string CUpdatePatch::TargetPath(const std::string& key) const {
    return targetFolder + kPathSeparator + key;
}

std::string CUpdatePatch::SourcePath(const std::string& key) const {
    return sourceFolder + kPathSeparator + key;
}

std::string CUpdatePatch::ReadOnlyFailure(const std::string& key, bool folder) const {
    std::string path = key == "./" ? targetFolder : TargetPath(key);
    return "アップデート先の" + std::string(folder ? "フォルダ" : "ファイル") + "\r\n" + path +
           "\r\nは読み取り専用です。\r\n" +
           "読み取り専用を解除してもう一度パッチを実行してください。";
}

std::string CUpdatePatch::CopyFailure(const std::string& key) const {
    return SourcePath(key) + "\r\nから\r\n" + TargetPath(key) +
           "\r\nへファイルをコピー出来ませんでした。";
}
