// The folder dialog over the shell's browser and the scripted backend.
#include <gtest/gtest.h>

#include <string>

#include "class/dir_dialog.h"
#include "class/my_error.h"
#include "encoding/cp932.h"
#include "host/faults.h"
#include "shell/test_backend.h"
#include "support/test_env.h"
#include "win32/message_box.h"

namespace {

using shell::ShellCall;
using shell::ShellCallKind;

class DirDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = &testenv::ResetPlatform();
        backend = &shell::InstallTestBackend();
    }
    CDirDialog MakeDialog() {
        return CDirDialog(GetDesktopWindow(), "フォルダを選択してください",
                          "Game\r\nがインストールされているフォルダを選択してください。", "", "",
                          BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
    }
    static std::string Utf8(const char* cp932Text) { return cp932::ToUtf8(cp932Text); }

    host::TestHost* host = nullptr;
    shell::TestBackend* backend = nullptr;
};

TEST_F(DirDialogTest, ChosenFolderGetsOneSeparatorAndTheBrowserItsTexts) {
    backend->QueueFolder("/srv/game");
    EXPECT_EQ(MakeDialog().DoModal(), "/srv/game/");
    EXPECT_EQ(backend->Calls(),
              (std::vector<ShellCall>{
                  {ShellCallKind::kBrowse, 0,
                   Utf8("Game\nがインストールされているフォルダを選択してください。")},
                  {ShellCallKind::kBrowserTitle, 0, Utf8("フォルダを選択してください")},
                  {ShellCallKind::kBrowserStatus, 0, "/srv/game"},
              }));
}

TEST_F(DirDialogTest, RootFolderIsReturnedUnchangedAndCancelGivesNothing) {
    backend->QueueFolder("/");
    backend->QueueFolder(std::nullopt);
    backend->QueueFolder("");  // an item without a file-system path
    CDirDialog dialog = MakeDialog();
    EXPECT_EQ(dialog.DoModal(), "/");
    EXPECT_EQ(dialog.DoModal(), "");
    EXPECT_EQ(dialog.DoModal(), "/");
}

TEST_F(DirDialogTest, FolderTooLongForAPathBufferIsNoChoice) {
    std::string deep = "/" + std::string(MAX_PATH - 2, 'd');
    backend->QueueFolder(deep);
    backend->QueueFolder(deep + "e");
    CDirDialog dialog = MakeDialog();
    EXPECT_EQ(dialog.DoModal(), deep + "/");
    EXPECT_EQ(dialog.DoModal(), "");
}

TEST_F(DirDialogTest, NoShellAllocatorThrowsWithItsLine) {
    faults::FailCall("SHGetMalloc");
    try {
        MakeDialog().DoModal();
        FAIL() << "no throw";
    } catch (const my_error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("file : dir_dialog.cpp\nline : 32\n"), std::string::npos) << what;
    }
    EXPECT_TRUE(backend->Calls().empty());
}

// A dialog whose validation box can be reached from the test.
class ValidatingDialog : public CDirDialog {
public:
    ValidatingDialog() : CDirDialog(nullptr, "c", "t", "", "", BIF_EDITBOX | BIF_VALIDATE) {}
    int Validate(HWND browser, const char* name) { return OnValidateFailed(browser, name); }
};

TEST_F(DirDialogTest, ValidationBoxKeepsBrowsingOnlyOnYes) {
    ValidatingDialog dialog;
    host->QueueAnswer(host::MessageBoxAnswer::kYes);
    EXPECT_EQ(dialog.Validate(nullptr, "x:y"), 1);
    host->QueueAnswer(host::MessageBoxAnswer::kNo);
    EXPECT_EQ(dialog.Validate(nullptr, "x:y"), 0);
    ASSERT_EQ(host->Boxes().size(), 2u);
    EXPECT_EQ(host->Boxes()[0].text,
              Utf8("入力されたフォルダ名\r\nx:y\r\nは無効なフォルダ名です。\r\n"
                   "フォルダの選択を続行しますか？"));
    EXPECT_EQ(host->Boxes()[0].caption, Utf8("エラー"));
    EXPECT_EQ(host->Boxes()[0].flags, MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST);
}

TEST_F(DirDialogTest, CallbackIgnoresOtherMessages) {
    CDirDialog dialog = MakeDialog();
    LPITEMIDLIST none = nullptr;
    std::pair<CDirDialog*, LPITEMIDLIST*> data(&dialog, &none);
    EXPECT_EQ(CDirDialog::BrowseCallbackProc(nullptr, 99, 0, reinterpret_cast<LPARAM>(&data)), 0);
    EXPECT_EQ(CDirDialog::PathToPidl("/srv"), nullptr);  // no shell name space to parse in
    EXPECT_EQ(CDirDialog::PidlToPath(nullptr), "");
}

}  // namespace
