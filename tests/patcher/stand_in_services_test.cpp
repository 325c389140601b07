// The stand-in services only the patcher calls: files and folders, the module path, system
// texts, dialogs and the folder browser.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/faults.h"
#include "shell/dialog.h"
#include "shell/shell_folder.h"
#include "shell/test_backend.h"
#include "support/child_process.h"
#include "support/test_env.h"
#include "win32/directories.h"
#include "win32/disk_space.h"
#include "win32/find_files.h"
#include "win32/format_message.h"
#include "win32/module.h"

namespace {

namespace fs = std::filesystem;

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetPlatform(); }
    void TearDown() override { win32::SetModuleFileNameOverride(std::nullopt); }
    std::string Path(const std::string& relative) const { return (dir.Path() / relative).string(); }
    testenv::ScratchDir dir;
};

TEST_F(StandInTest, CreateDirectoryFailsForAnExistingFolderInAnyCase) {
    EXPECT_TRUE(CreateDirectoryA("Sub", nullptr));
    EXPECT_FALSE(CreateDirectoryA("sub", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA("missing\\child", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(CreateDirectoryA("SUB\\child", nullptr));  // the parent found without case
    EXPECT_TRUE(fs::is_directory(dir.Path() / "Sub/child"));
}

TEST_F(StandInTest, CopyFileKeepsPermissionsAndTimeAndRefusesWhatItMustNot) {
    dir.Write("src", "content");
    fs::permissions(dir.Path() / "src",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    fs::last_write_time(dir.Path() / "src", fs::file_time_type(std::chrono::seconds(1000000000)));
    EXPECT_TRUE(CopyFileA("src", "dst", FALSE));
    EXPECT_EQ(dir.Read("dst"), "content");
    EXPECT_EQ(fs::status(dir.Path() / "dst").permissions(),
              fs::status(dir.Path() / "src").permissions());
    EXPECT_EQ(fs::last_write_time(dir.Path() / "dst"), fs::last_write_time(dir.Path() / "src"));

    EXPECT_FALSE(CopyFileA("src", "dst", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_FALSE(CopyFileA("none", "dst2", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    fs::create_directory(dir.Path() / "folder");
    EXPECT_FALSE(CopyFileA("src", "folder", FALSE));
    EXPECT_FALSE(CopyFileA("folder", "dst3", FALSE));
    fs::permissions(dir.Path() / "dst", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(CopyFileA("src", "dst", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Nothing half-made is left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dst", "folder", "src"}));
}

TEST_F(StandInTest, CopyFileWritesTheLongestNameTheFileSystemHolds) {
    std::string name(255, 'n');
    dir.Write("src", "content");
    EXPECT_TRUE(CopyFileA("src", name.c_str(), FALSE));
    EXPECT_EQ(dir.Read(name), "content");
    dir.Write("src", "again");
    EXPECT_TRUE(CopyFileA("src", name.c_str(), FALSE));
    EXPECT_EQ(dir.Read(name), "again");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST_F(StandInTest, CopiesFindTheirTargetWithoutRegardToCase) {
    dir.Write("src", "one");
    fs::create_directory(dir.Path() / "Data");
    EXPECT_TRUE(CopyFileA("src", "Data\\Name.txt", FALSE));
    dir.Write("src", "two");
    EXPECT_TRUE(CopyFileA("src", "data\\NAME.TXT", FALSE));
    // A file that another program adds meanwhile is found too.
    dir.Write("Data/Other.txt", "other");
    EXPECT_TRUE(CopyFileA("src", "DATA\\other.TXT", FALSE));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path() / "Data")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Name.txt", "Other.txt"}));
    EXPECT_EQ(dir.Read("Data/Name.txt"), "two");
    EXPECT_EQ(dir.Read("Data/Other.txt"), "two");
}

TEST_F(StandInTest, CopyFileReplacesALinkInsteadOfWritingThroughIt) {
    dir.Write("src", "new");
    dir.Write("victim", "keep");
    fs::create_symlink(dir.Path() / "victim", dir.Path() / "dst");
    EXPECT_TRUE(CopyFileA("src", "dst", FALSE));
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "dst"));
    EXPECT_EQ(dir.Read("dst"), "new");
    EXPECT_EQ(dir.Read("victim"), "keep");
}

TEST_F(StandInTest, CopyFileRemovesWhatAnUnfinishedCopyOfTheSameFileLeft) {
    dir.Write("src", "new");
    dir.Write("dat/dst", "old");
    dir.Write("dat/.dst.copying~", "cut off by a kill");
    dir.Write("dat/.other.copying~", "another file's");
    EXPECT_TRUE(CopyFileA("src", "dat/dst", FALSE));
    EXPECT_EQ(dir.Read("dat/dst"), "new");
    EXPECT_FALSE(fs::exists(dir.Path() / "dat/.dst.copying~"));
    EXPECT_EQ(dir.Read("dat/.other.copying~"), "another file's") << "only the target's own";

    // A copy of the same file under way in another process keeps its temporary file.
    dir.Write("dat/.dst.copying~", "being written");
    const int held = ::open((dir.Path() / "dat/.dst.copying~").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_FALSE(CopyFileA("src", "dat/dst", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(dir.Read("dat/.dst.copying~"), "being written");
    ::close(held);
    EXPECT_TRUE(CopyFileA("src", "dat/dst", FALSE));
}

TEST_F(StandInTest, ACopyToANewFileKilledPartWayLeavesNothingUnderItsName) {
    // Under the target's own name a part-written copy would pass for a whole file.
    dir.Write("src", std::string(100000, 'n'));
    testenv::KillAtEachCall(
        {"CopyFileA.write", "CopyFileA.rename"}, [&] { fs::remove(dir.Path() / "dst"); },
        [] { CopyFileA("src", "dst", FALSE); },
        [&](const std::string&, int) {
            EXPECT_FALSE(fs::exists(dir.Path() / "dst"));
            EXPECT_TRUE(CopyFileA("src", "dst", FALSE));
            EXPECT_EQ(dir.Read("dst"), dir.Read("src"));
            EXPECT_FALSE(fs::exists(dir.Path() / ".dst.copying~"));
        });
}

TEST_F(StandInTest, CopyFileFailingToRenameKeepsTheOldFile) {
    dir.Write("src", "new");
    dir.Write("dst", "old");
    faults::FailCall("CopyFileA.rename", 0, 1);
    EXPECT_FALSE(CopyFileA("src", "dst", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_READ_FAULT);
    EXPECT_EQ(dir.Read("dst"), "old");
    EXPECT_FALSE(fs::exists(dir.Path() / ".dst.copying~"));
}

TEST_F(StandInTest, DiskSpaceAndFileSizes) {
    DWORD sectors = 0, sectorBytes = 0, freeClusters = 0, totalClusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA(".", &sectors, &sectorBytes, &freeClusters, &totalClusters));
    EXPECT_GT(sectors * sectorBytes, 0u);
    EXPECT_GT(totalClusters, 0u);
    EXPECT_LE(freeClusters, totalClusters);
    EXPECT_FALSE(
        GetDiskFreeSpaceA("missing/folder", &sectors, &sectorBytes, &freeClusters, &totalClusters));
    win32::SetFreeSpaceOverride(win32::FreeSpace{uint64_t{sectors} * sectorBytes * 3, 7});
    ASSERT_TRUE(GetDiskFreeSpaceA(".", &sectors, &sectorBytes, &freeClusters, &totalClusters));
    EXPECT_EQ(freeClusters, 3u);
    uint64_t entries = 0;
    EXPECT_TRUE(win32::GetFreeFileEntries(".", entries));
    EXPECT_EQ(entries, 7u);
    win32::SetFreeSpaceOverride(std::nullopt);

    dir.Write("five", "12345");
    fs::create_directory(dir.Path() / "folder");
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA("FIVE", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    ASSERT_TRUE(GetFileAttributesExA("folder", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    EXPECT_FALSE(GetFileAttributesExA("none", GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(StandInTest, FileAttributes) {
    dir.Write("file", "x");
    dir.Write(".hidden", "x");
    fs::create_directory(dir.Path() / "folder");
    fs::create_directory_symlink(dir.Path() / "folder", dir.Path() / "link");
    EXPECT_EQ(GetFileAttributesA("file"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA("FILE"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA(".hidden"), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesA("folder\\"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA((Path("folder") + "//").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA("link"), FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA("link/"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA("none"), INVALID_FILE_ATTRIBUTES);
    fs::permissions(dir.Path() / "file", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(GetFileAttributesA("file"), FILE_ATTRIBUTE_READONLY);
}

TEST_F(StandInTest, ModulePathIsCutToTheBufferAndReportsIt) {
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(fs::path(buffer).filename(), "test_patcher");
    win32::SetModuleFileNameOverride("/opt/game/patcher");
    char small[8];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_STREQ(small, "/opt/ga");
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(StandInTest, SystemTextsAreAllocatedAndEndWithALineBreak) {
    char* text = nullptr;
    DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
    DWORD length = FormatMessageA(flags, nullptr, ERROR_FILE_NOT_FOUND, 0x400,
                                  reinterpret_cast<LPSTR>(&text), 0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, length), "The system cannot find the file specified.\r\n");
    LocalFree(text);
    text = nullptr;
    EXPECT_EQ(
        FormatMessageA(flags, nullptr, 99999, 0x400, reinterpret_cast<LPSTR>(&text), 0, nullptr),
        0u);
    EXPECT_EQ(text, nullptr);
}

// Records what the dialog procedure is sent.
std::vector<UINT> g_messages;
BOOL CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    g_messages.push_back(message);
    if (message == WM_CLOSE) EndDialog(dialog, 0);
    return FALSE;
}

TEST_F(StandInTest, DialogMessagesReachTheProcedureWithoutALoop) {
    shell::TestBackend& backend = shell::InstallTestBackend();
    g_messages.clear();
    EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(103), nullptr, RecordingProc, 0),
              nullptr);
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(102), nullptr, RecordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(SetDlgItemTextA(dialog, 999, "no such control"));
    EXPECT_TRUE(SetDlgItemInt(dialog, 1004, static_cast<UINT>(-5), TRUE));
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_messages, (std::vector<UINT>{WM_INITDIALOG, WM_CLOSE}));
    EXPECT_EQ(backend.ControlTexts(1004), std::vector<std::string>{"-5"});
    EXPECT_EQ(backend.Calls().back().kind, shell::ShellCallKind::kDialogClose);
}

TEST_F(StandInTest, BrowserWithoutABackendCancels) {
    shell::InstallBackend(nullptr);
    BROWSEINFOA info = {};
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
    EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(102), nullptr, RecordingProc, 0),
              nullptr);
}

}  // namespace
