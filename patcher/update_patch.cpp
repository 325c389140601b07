#include "update_patch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "class/dir_dialog.h"
#include "class/ini.h"
#include "class/path_split.h"
#include "class/update_file_list.h"
#include "win32/directories.h"
#include "win32/disk_space.h"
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

constexpr char kStagingSuffix[] = ".update~";
constexpr size_t kLongestStagedName = 64;

// The hidden name under which a payload file is copied beside its target until it replaces it:
// the same in every run, so that the next run replaces what one cut off left. A long name is
// stood for by its hash, so that the staging name fits wherever the name itself fits.
std::string StagingName(const std::string& name) {
    if (name.size() <= kLongestStagedName) return "." + name + kStagingSuffix;
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char byte : name) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(".") + digits + kStagingSuffix;
}

// A payload file named as a staging file would be overwritten by another's copy.
bool IsStagingName(const std::string& key) {
    const std::string name = FileNamePart(key);
    return name.size() > sizeof kStagingSuffix && name[0] == '.' && name.ends_with(kStagingSuffix);
}

// Puts everything written on the disk that holds `folder` on the disk itself.
bool FlushToDisk(const std::string& folder) {
    HANDLE handle = CreateFileA(folder.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(handle);
    CloseHandle(handle);
    return flushed;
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
    CheckFreeSpace();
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
        if (HasForeignSeparator(key) || (!folders && IsStagingName(key))) throw kListingFailed;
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

// A disk that cannot take the whole payload refuses the update before anything is made, instead
// of filling up half-way through the copy. Every payload file is counted whole, in clusters, as
// if nothing it replaces were freed; each file and folder takes one file entry.
void CUpdatePatch::CheckFreeSpace() const {
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    // A disk that cannot tell its free space is not refused on a guess.
    if (!GetDiskFreeSpaceA(targetFolder.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &totalClusters)) {
        return;
    }
    const uint64_t cluster = uint64_t{sectorsPerCluster} * bytesPerSector;
    if (cluster == 0) return;
    uint64_t neededClusters = foldersToCreate.size();
    for (const auto& entry : sourceTree) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(SourcePath(entry.first).c_str(), GetFileExInfoStandard, &data)) {
            continue;  // the copy itself reports a file it cannot read
        }
        const uint64_t size = uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
        neededClusters += (size + cluster - 1) / cluster;
    }
    if (neededClusters > freeClusters) {
        throw "アップデート先のフォルダ\r\n" + targetFolder +
            "\r\nのディスクの空き容量が足りません。\r\n" + "必要な容量 " +
            std::to_string(neededClusters * cluster) + " バイトに対し、空き容量は " +
            std::to_string(uint64_t{freeClusters} * cluster) + " バイトです。\r\n" +
            "空き容量を増やしてもう一度パッチを実行してください。";
    }
    uint64_t freeEntries = 0;
    const uint64_t neededEntries = sourceTree.size() + foldersToCreate.size();
    if (win32::GetFreeFileEntries(targetFolder.c_str(), freeEntries) &&
        neededEntries > freeEntries) {
        throw "アップデート先のフォルダ\r\n" + targetFolder +
            "\r\nのディスクに作れるファイルの数が足りません。\r\n" + "必要な数 " +
            std::to_string(neededEntries) + " に対し、作れる数は " + std::to_string(freeEntries) +
            " です。\r\n" + "不要なファイルを削除してもう一度パッチを実行してください。";
    }
}

void CUpdatePatch::CreateFolders() {
    for (const std::string& key : foldersToCreate) {
        std::string path = TargetPath(key);
        if (!CreateDirectoryA(path.c_str(), nullptr)) {
            throw "フォルダ\r\n" + path + "\r\nの作成に失敗しました。";
        }
    }
}

// Every payload file is first copied beside its target under a staging name; only when all are
// copied are they flushed to the disk and renamed over their targets, and the disk flushed again.
// A failure while copying leaves every target as it was, and a crash or a power cut at any moment
// leaves each file old or wholly new, with staging files that the next run removes when it copies
// those files again.
void CUpdatePatch::CopyFiles() {
    progressDialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(kProgressDialogId), nullptr,
                                        ProgressDlgProc, 0);
    if (progressDialog) {
        SetDlgItemTextA(progressDialog, kControlTotalCount,
                        (" / " + std::to_string(fileCount)).c_str());
        SetDlgItemInt(progressDialog, kControlDoneCount, 0, FALSE);
    }
    UINT done = 0;
    for (auto entry = sourceTree.begin(); entry != sourceTree.end(); ++entry) {
        const std::string& key = entry->first;
        if (progressDialog) SetDlgItemTextA(progressDialog, kControlCurrentFile, key.c_str());
        // A cut-off run's copy (read-only when its source is) is no obstacle.
        DeleteFileA(StagingPath(key).c_str());
        if (!CopyFileA(SourcePath(key).c_str(), StagingPath(key).c_str(), FALSE)) {
            RemoveStaged(sourceTree.begin(), entry);
            throw CopyFailure(key);
        }
        if (progressDialog) SetDlgItemInt(progressDialog, kControlDoneCount, ++done, FALSE);
        Sleep(1);
    }
    ReplaceTargets();
    if (progressDialog) SendMessageA(progressDialog, WM_CLOSE, 0, 0);
}

void CUpdatePatch::ReplaceTargets() {
    // A flush of the target folder puts everything written on its disk there: every staged copy
    // before the first target is replaced, then every new name before the update counts as done.
    if (!FlushToDisk(targetFolder)) {
        RemoveStaged(sourceTree.begin(), sourceTree.end());
        throw FlushFailure();
    }
    for (auto entry = sourceTree.begin(); entry != sourceTree.end(); ++entry) {
        const std::string& key = entry->first;
        if (!MoveFileExA(StagingPath(key).c_str(), TargetPath(key).c_str(),
                         MOVEFILE_REPLACE_EXISTING)) {
            RemoveStaged(entry, sourceTree.end());
            throw CopyFailure(key);
        }
    }
    if (!FlushToDisk(targetFolder)) throw FlushFailure();
}

// The staging files of the payload entries [from, to), which a failure leaves unused.
void CUpdatePatch::RemoveStaged(FileMap::const_iterator from, FileMap::const_iterator to) const {
    for (auto entry = from; entry != to; ++entry)
        DeleteFileA(StagingPath(entry->first).c_str());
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

// The chosen folder already ends with its separator; the path is shown as the user writes it.
std::string CUpdatePatch::TargetPath(const std::string& key) const {
    return EndsWithSeparator(targetFolder) ? targetFolder + key
                                           : targetFolder + kPathSeparator + key;
}

std::string CUpdatePatch::StagingPath(const std::string& key) const {
    const size_t folder = DirectoryLength(key);
    return TargetPath(key.substr(0, folder) + StagingName(key.substr(folder)));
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

std::string CUpdatePatch::FlushFailure() const {
    return "フォルダ\r\n" + targetFolder + "\r\nへの書き込みを完了出来ませんでした。";
}

std::string CUpdatePatch::CopyFailure(const std::string& key) const {
    return SourcePath(key) + "\r\nから\r\n" + TargetPath(key) +
           "\r\nへファイルをコピー出来ませんでした。";
}
