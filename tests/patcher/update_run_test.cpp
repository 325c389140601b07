// The whole update run, driven through the test host and the scripted shell backend on
// temporary folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "encoding/cp932.h"
#include "host/faults.h"
#include "shell/test_backend.h"
#include "support/child_process.h"
#include "support/test_env.h"
#include "win32/com.h"
#include "win32/disk_space.h"
#include "win32/message_box.h"
#include "win32/module.h"
#include "winmain.h"

namespace {

namespace fs = std::filesystem;
using shell::ShellCall;
using shell::ShellCallKind;

constexpr uint32_t kQuestionFlags = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL | MB_TOPMOST;
constexpr uint32_t kWarningFlags = MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST;
constexpr uint32_t kInformationFlags = MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST;
constexpr uint32_t kErrorFlags = MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST;

const std::string kIni =
    "[ApplicationInfo]\nname=ヴァルネル\nbasename=game.exe\nnewversion=1.10\noldversion=1.00\n";

std::string AbortText(const std::string& reason) {
    return "アップデートは次の原因で中断されました。\r\n\r\n" + reason +
           "\r\n\r\nエラーの原因に対処した後にもう一度アップデートを行ってください。\r\n"
           "OK を押しすと終了します。\r\n";
}

std::string ConfirmText() {
    return "このアプリケーションは ヴァルネル のバージョンを\r\n1.10 にアップデートするパッチです。"
           "\r\n\r\nアップデートには ヴァルネル のバージョン 1.00 が必要です。\r\n\r\n"
           "アップデートの前に不要なアプリケーションは終了してください。\r\n\r\n"
           "アップデートを開始しますか？";
}

std::string CompletionText() {
    return "ヴァルネル アップデートパッチは\r\nバージョン 1.10 "
           "へのアップデートを正常に完了しました。"
           "\r\n\r\nお疲れ様でした。\r\nOK を押しすと終了します。\r\n";
}

class UpdateRunTest : public ::testing::Test {
public:
    void SetUp() override {
        host = &testenv::ResetPlatform();
        backend = &shell::InstallTestBackend();
        win32::SetModuleFileNameOverride((dir.Path() / "dist/patcher").string());
        dir.Write("update.ini", kIni);
        dir.Write("game/game.exe", "game");
        target = (dir.Path() / "game").string();
        source = (dir.Path() / "dist/data").string();
    }
    void TearDown() override {
        EXPECT_EQ(win32::ComInitCount(), 0) << "COM left started";
        win32::SetModuleFileNameOverride(std::nullopt);
        // Read-only entries must not stop the scratch folder's removal.
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
            if (!entry.is_symlink()) {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
            }
        }
    }

    void Payload(const std::string& relative, const std::string& content) {
        dir.Write("dist/data/" + relative, content);
    }
    // Answers Yes and chooses the game folder, then runs the patcher.
    void RunChoosing(std::optional<std::string> folder) {
        host->QueueAnswer(host::MessageBoxAnswer::kYes);
        backend->QueueFolder(std::move(folder));
        EXPECT_EQ(WinMain(nullptr, nullptr, const_cast<char*>(""), 0), 0);
    }
    void Run() { RunChoosing(target); }

    std::string BoxText(size_t i) const { return cp932::FromUtf8(host->Boxes().at(i).text); }
    std::string LastBoxText() const { return BoxText(host->Boxes().size() - 1); }
    // The target path as the messages show it: the chosen folder (which the browser gives with
    // its separator) and the key, joined as the user writes a path.
    std::string TargetPath(const std::string& key) const { return target + "/" + key; }
    std::string SourcePath(const std::string& key) const { return source + "/" + key; }
    bool BrowserShown() const {
        for (const ShellCall& call : backend->Calls()) {
            if (call.kind == ShellCallKind::kBrowse) return true;
        }
        return false;
    }

    host::TestHost* host = nullptr;
    shell::TestBackend* backend = nullptr;
    testenv::ScratchDir dir;
    std::string target;
    std::string source;
    std::string basenameOutside;
};

TEST_F(UpdateRunTest, CopiesThePayloadWithEveryBoxAndDialogCall) {
    Payload("dat/swd.dat", "new sword table");
    Payload("pic/title", "new title");
    Payload("readme.txt", "read me");
    dir.Write("game/dat/swd.dat", "old sword table");
    dir.Write("game/dat/itm06_0.dat", "save");
    Run();

    EXPECT_EQ(dir.Read("game/dat/swd.dat"), "new sword table");
    EXPECT_EQ(dir.Read("game/pic/title"), "new title");
    EXPECT_EQ(dir.Read("game/readme.txt"), "read me");
    EXPECT_EQ(dir.Read("game/dat/itm06_0.dat"), "save");
    EXPECT_FALSE(fs::exists(dir.Path() / "game/data"));

    ASSERT_EQ(host->Boxes().size(), 2u);
    EXPECT_EQ(BoxText(0), ConfirmText());
    EXPECT_EQ(cp932::FromUtf8(host->Boxes()[0].caption), "ヴァルネル アップデートパッチ");
    EXPECT_EQ(host->Boxes()[0].flags, kQuestionFlags);
    EXPECT_EQ(BoxText(1), CompletionText());
    EXPECT_EQ(cp932::FromUtf8(host->Boxes()[1].caption), "ヴァルネル アップデートパッチ");
    EXPECT_EQ(host->Boxes()[1].flags, kInformationFlags);

    auto u = [](const char* text) { return cp932::ToUtf8(text); };
    EXPECT_EQ(backend->Calls(),
              (std::vector<ShellCall>{
                  {ShellCallKind::kBrowse, 0,
                   u("ヴァルネル\nがインストールされているフォルダを選択してください。")},
                  {ShellCallKind::kBrowserTitle, 0, u("フォルダを選択してください")},
                  {ShellCallKind::kBrowserStatus, 0, target},
                  {ShellCallKind::kDialogCreate, 0, u("Varnelアップデートパッチ 進行状況")},
                  {ShellCallKind::kDialogText, 1005, " / 3"},
                  {ShellCallKind::kDialogText, 1004, "0"},
                  {ShellCallKind::kDialogText, 1001, "dat/swd.dat"},
                  {ShellCallKind::kDialogText, 1004, "1"},
                  {ShellCallKind::kDialogText, 1001, "pic/title"},
                  {ShellCallKind::kDialogText, 1004, "2"},
                  {ShellCallKind::kDialogText, 1001, "readme.txt"},
                  {ShellCallKind::kDialogText, 1004, "3"},
                  {ShellCallKind::kDialogClose, 0, ""},
              }));
    EXPECT_EQ(host->Milliseconds(), 3u);  // one millisecond asleep after each file
}

TEST_F(UpdateRunTest, EachFileIsCopiedWholeBeforeTheCounterMovesAndAllReplaceTheirTargetsAtTheEnd) {
    Payload("a.bin", std::string(3 << 20, 'a'));
    Payload("b.bin", "b");
    dir.Write("game/b.bin", "old b");
    backend->onControlText = [&](int id, const std::string& text) {
        if (id == 1004 && text == "1") {
            EXPECT_EQ(fs::file_size(dir.Path() / "game/.a.bin.update~"), 3u << 20);
            EXPECT_FALSE(fs::exists(dir.Path() / "game/a.bin"));
            EXPECT_EQ(dir.Read("game/b.bin"), "old b");
        }
    };
    Run();
    EXPECT_EQ(LastBoxText(), CompletionText());
    EXPECT_EQ(fs::file_size(dir.Path() / "game/a.bin"), 3u << 20);
    EXPECT_EQ(dir.Read("game/b.bin"), "b");
    EXPECT_FALSE(fs::exists(dir.Path() / "game/.a.bin.update~"));
    EXPECT_FALSE(fs::exists(dir.Path() / "game/.b.bin.update~"));
}

TEST_F(UpdateRunTest, ACutOffRunsReadOnlyStagingFileIsReplaced) {
    Payload("dat/swd.dat", "new");
    dir.Write("game/dat/swd.dat", "old");
    dir.Write("game/dat/.swd.dat.update~", "half");
    fs::permissions(dir.Path() / "game/dat/.swd.dat.update~", fs::perms::owner_write,
                    fs::perm_options::remove);
    Run();
    EXPECT_EQ(LastBoxText(), CompletionText());
    EXPECT_EQ(dir.Read("game/dat/swd.dat"), "new");
    EXPECT_FALSE(fs::exists(dir.Path() / "game/dat/.swd.dat.update~"));
}

TEST_F(UpdateRunTest, PayloadNamedAsAStagingFileIsRefused) {
    Payload("a.txt", "new");
    Payload(".a.txt.update~", "would take the place of the copy of a.txt");
    Run();
    EXPECT_EQ(LastBoxText(), AbortText("アップデートファイルの列挙に失敗しました。"));
    EXPECT_FALSE(fs::exists(dir.Path() / "game/a.txt"));
}

TEST_F(UpdateRunTest, LongNamesAreStagedUnderAShortName) {
    const std::string name(250, 'n');
    Payload(name, "new");
    Payload(name + "x", "new too");
    Run();
    EXPECT_EQ(LastBoxText(), CompletionText());
    EXPECT_EQ(dir.Read("game/" + name), "new");
    EXPECT_EQ(dir.Read("game/" + name + "x"), "new too");
}

struct AbortCase {
    const char* name;
    std::function<void(UpdateRunTest&)> setUp;
    // The reason, from the target and source folders.
    std::function<std::string(const UpdateRunTest&)> reason;
    bool browserShown;
};

void PrintTo(const AbortCase& c, std::ostream* out) {
    *out << c.name;
}

class UpdateAbortTest : public UpdateRunTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(UpdateAbortTest, ShowsTheReasonAndCopiesNothing) {
    Payload("dat/swd.dat", "new");
    Payload("new/folder/file", "new");
    dir.Write("game/dat/swd.dat", "old");
    GetParam().setUp(*this);
    if (host->Boxes().empty()) Run();

    ASSERT_FALSE(host->Boxes().empty());
    EXPECT_EQ(LastBoxText(), AbortText(GetParam().reason(*this)));
    EXPECT_EQ(host->Boxes().back().caption, cp932::ToUtf8("Varnelアップデートパッチ"));
    EXPECT_EQ(host->Boxes().back().flags, kWarningFlags);
    EXPECT_EQ(BrowserShown(), GetParam().browserShown);
    EXPECT_EQ(dir.Read("game/dat/swd.dat"), "old");
    EXPECT_FALSE(fs::exists(dir.Path() / "game/new"));
    if (fs::exists(dir.Path() / "elsewhere/victim")) {
        EXPECT_EQ(dir.Read("elsewhere/victim"), "keep");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateAbortTest,
    ::testing::Values(
        AbortCase{"UserSaysNo",
                  [](UpdateRunTest& t) {
                      t.host->QueueAnswer(host::MessageBoxAnswer::kNo);
                      t.backend->QueueFolder(t.target);
                      WinMain(nullptr, nullptr, const_cast<char*>(""), 0);
                  },
                  [](const UpdateRunTest&) {
                      return std::string("ユーザーによってアップデートは中断されました。");
                  },
                  false},
        AbortCase{"ConfirmationAnsweredOtherThanYes",
                  [](UpdateRunTest& t) {
                      // A box that gives neither Yes nor No (Windows gives 0 when it cannot
                      // show one) does not start the update.
                      t.host->QueueAnswer(host::MessageBoxAnswer::kOk);
                      t.backend->QueueFolder(t.target);
                      WinMain(nullptr, nullptr, const_cast<char*>(""), 0);
                  },
                  [](const UpdateRunTest&) {
                      return std::string("ユーザーによってアップデートは中断されました。");
                  },
                  false},
        AbortCase{"LowerCaseSection",
                  [](UpdateRunTest& t) {
                      t.dir.Write("update.ini",
                                  "[applicationinfo]\nname=a\nbasename=game.exe\n"
                                  "newversion=1\noldversion=0\n");
                  },
                  [](const UpdateRunTest&) {
                      return std::string(
                          "初期化ファイルからアプリケーション名を取得出来ませんでした。");
                  },
                  false},
        AbortCase{"MissingIni", [](UpdateRunTest& t) { fs::remove(t.dir.Path() / "update.ini"); },
                  [](const UpdateRunTest&) {
                      return std::string("初期化ファイルの読み込みに失敗しました。");
                  },
                  false},
        AbortCase{"MissingOldVersion",
                  [](UpdateRunTest& t) {
                      t.dir.Write("update.ini",
                                  "[ApplicationInfo]\nname=a\nbasename=game.exe\nnewversion=1\n");
                  },
                  [](const UpdateRunTest&) {
                      return std::string(
                          "初期化ファイルからバージョン情報（古）を取得出来ませんでした。");
                  },
                  false},
        AbortCase{"FolderChoiceCancelled", [](UpdateRunTest& t) { t.RunChoosing(std::nullopt); },
                  [](const UpdateRunTest&) {
                      return std::string("アップデート先フォルダの取得に失敗しました。");
                  },
                  true},
        AbortCase{"FolderWithoutBasename",
                  [](UpdateRunTest& t) { fs::remove(t.dir.Path() / "game/game.exe"); },
                  [](const UpdateRunTest& t) {
                      return "選択したフォルダ\r\n" + t.target +
                             "/ には\r\ngame.exe が存在しません。\r\n"
                             "game.exe が存在するフォルダを選択してください。";
                  },
                  true},
        AbortCase{"BasenameLeavingTheFolder",
                  [](UpdateRunTest& t) {
                      t.dir.Write("update.ini",
                                  "[ApplicationInfo]\nname=ヴァルネル\n"
                                  "basename=../update.ini\nnewversion=1.10\n"
                                  "oldversion=1.00\n");
                  },
                  [](const UpdateRunTest& t) {
                      return "選択したフォルダ\r\n" + t.target +
                             "/ には\r\n../update.ini が存在しません。\r\n"
                             "../update.ini が存在するフォルダを選択してください。";
                  },
                  true},
        AbortCase{"AbsoluteBasename",
                  [](UpdateRunTest& t) {
                      t.basenameOutside = (t.dir.Path() / "update.ini").string();
                      t.dir.Write("update.ini", "[ApplicationInfo]\nname=ヴァルネル\nbasename=" +
                                                    t.basenameOutside +
                                                    "\nnewversion=1.10\noldversion=1.00\n");
                  },
                  [](const UpdateRunTest& t) {
                      return "選択したフォルダ\r\n" + t.target + "/ には\r\n" + t.basenameOutside +
                             " が存在しません。\r\n" + t.basenameOutside +
                             " が存在するフォルダを選択してください。";
                  },
                  true},
        AbortCase{"ReadOnlyTargetFile",
                  [](UpdateRunTest& t) {
                      fs::permissions(t.dir.Path() / "game/dat/swd.dat", fs::perms::owner_write,
                                      fs::perm_options::remove);
                  },
                  [](const UpdateRunTest& t) {
                      return "アップデート先のファイル\r\n" + t.TargetPath("dat/swd.dat") +
                             "\r\nは読み取り専用です。\r\n"
                             "読み取り専用を解除してもう一度パッチを実行してください。";
                  },
                  true},
        AbortCase{"ReadOnlyTargetFolder",
                  [](UpdateRunTest& t) {
                      fs::permissions(t.dir.Path() / "game", fs::perms::owner_write,
                                      fs::perm_options::remove);
                  },
                  [](const UpdateRunTest& t) {
                      return "アップデート先のフォルダ\r\n" + t.target +
                             "/\r\nは読み取り専用です。\r\n"
                             "読み取り専用を解除してもう一度パッチを実行してください。";
                  },
                  true},
        AbortCase{"ModulePathUnavailable",
                  [](UpdateRunTest&) { faults::FailCall("GetModuleFileNameA"); },
                  [](const UpdateRunTest&) {
                      return std::string("コピー元のフォルダの名前の取得に失敗しました。");
                  },
                  true},
        AbortCase{"ModulePathCut",
                  [](UpdateRunTest&) {
                      win32::SetModuleFileNameOverride("/" + std::string(300, 'p') + "/patcher");
                  },
                  [](const UpdateRunTest&) {
                      return std::string("コピー元のフォルダの名前の取得に失敗しました。");
                  },
                  true},
        AbortCase{"LinkWhereAFileGoes",
                  [](UpdateRunTest& t) {
                      t.Payload("dat/linked", "new");
                      t.dir.Write("elsewhere/victim", "keep");
                      fs::create_symlink(t.dir.Path() / "elsewhere/victim",
                                         t.dir.Path() / "game/dat/linked");
                  },
                  [](const UpdateRunTest& t) {
                      return t.SourcePath("dat/linked") + "\r\nから\r\n" +
                             t.TargetPath("dat/linked") +
                             "\r\nへファイルをコピー出来ませんでした。";
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateRunTest, LinkedTargetFolderIsNotWrittenThrough) {
    Payload("save/slot", "new");
    dir.Write("elsewhere/slot", "keep");
    fs::create_directory_symlink(dir.Path() / "elsewhere", dir.Path() / "game/save");
    Run();
    // The walk does not enter the link, so the folder counts as missing and cannot be created.
    EXPECT_EQ(LastBoxText(),
              AbortText("フォルダ\r\n" + TargetPath("save") + "\r\nの作成に失敗しました。"));
    EXPECT_EQ(dir.Read("elsewhere/slot"), "keep");
}

TEST_F(UpdateRunTest, LinksInThePayloadStopTheRunBeforeAnythingIsCopied) {
    // A link is never followed; left out silently, the update would be incomplete.
    dir.Write("private/secret", "secret");
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "link to a folder" : "link to a file");
        fs::remove_all(dir.Path() / "dist");
        fs::remove_all(dir.Path() / "game");
        SetUp();
        Payload("real", "real");
        Payload("sub/also", "also");
        if (folder) {
            fs::create_directory_symlink(dir.Path() / "private",
                                         dir.Path() / "dist/data/sub/private");
        } else {
            fs::create_symlink(dir.Path() / "private/secret", dir.Path() / "dist/data/secret");
        }
        Run();
        EXPECT_EQ(LastBoxText(), AbortText("アップデートファイルの列挙に失敗しました。"));
        EXPECT_FALSE(fs::exists(dir.Path() / "game/real"));
        EXPECT_FALSE(fs::exists(dir.Path() / "game/secret"));
        EXPECT_FALSE(fs::exists(dir.Path() / "game/sub"));
    }
}

TEST_F(UpdateRunTest, PayloadNameWithABackslashIsRefused) {
    // On Linux "\\" may be part of a name; read as a separator it would lead out of the folders.
    dir.Write("escaped", "outside the payload");
    Payload("..\\..\\escaped", "name with separators");
    Run();
    EXPECT_EQ(LastBoxText(), AbortText("アップデートファイルの列挙に失敗しました。"));
    EXPECT_EQ(dir.Read("escaped"), "outside the payload");
    EXPECT_FALSE(fs::exists(dir.Path() / "game/escaped"));
}

TEST_F(UpdateRunTest, PayloadNameOutsideTheCodePageIsRefused) {
    // "é" has no code page 932 form: the walk finds the name but cannot look it up again.
    for (const char* entry : {"caf\xC3\xA9.txt", "caf\xC3\xA9/file"}) {
        SetUp();
        fs::remove_all(dir.Path() / "dist");
        Payload("a.txt", "new");
        Payload(entry, "new");
        Run();
        EXPECT_EQ(LastBoxText(), AbortText("アップデートファイルの列挙に失敗しました。")) << entry;
        EXPECT_FALSE(fs::exists(dir.Path() / "game/a.txt")) << entry;
    }
}

TEST_F(UpdateRunTest, JapaneseNamesWhoseSecondByteIsABackslashAreCopied) {
    // The second bytes of "ソ" and "表" are 0x5C, the byte of a backslash.
    Payload(cp932::ToUtf8("ソフト/表.txt"), "new");
    Payload(cp932::ToUtf8("ソ"), "new too");
    Run();
    EXPECT_EQ(LastBoxText(), CompletionText());
    EXPECT_EQ(dir.Read(cp932::ToUtf8("game/ソフト/表.txt")), "new");
    EXPECT_EQ(dir.Read(cp932::ToUtf8("game/ソ")), "new too");
    EXPECT_EQ(backend->ControlTexts(1001),
              (std::vector<std::string>{cp932::ToUtf8("ソ"), cp932::ToUtf8("ソフト/表.txt")}));
}

TEST_F(UpdateRunTest, FolderDifferingOnlyInCaseCannotBeCreated) {
    Payload("Dat/swd.dat", "new");
    dir.Write("game/dat/other", "old");
    Run();
    EXPECT_EQ(LastBoxText(),
              AbortText("フォルダ\r\n" + TargetPath("Dat") + "\r\nの作成に失敗しました。"));
}

TEST_F(UpdateRunTest, FileDifferingOnlyInCaseIsOverwrittenUnlessReadOnly) {
    Payload("README.TXT", "new");
    Payload("dat/SWD.DAT", "new sword table");
    dir.Write("game/readme.txt", "old");
    dir.Write("game/dat/swd.dat", "old sword table");
    Run();
    EXPECT_EQ(LastBoxText(), CompletionText());
    EXPECT_EQ(dir.Read("game/readme.txt"), "new");
    EXPECT_EQ(dir.Read("game/dat/swd.dat"), "new sword table");
    EXPECT_FALSE(fs::exists(dir.Path() / "game/README.TXT"));

    SetUp();
    Payload("a.txt", "new a");
    Payload("README.TXT", "new");
    dir.Write("game/readme.txt", "old");
    fs::permissions(dir.Path() / "game/readme.txt", fs::perms::owner_write,
                    fs::perm_options::remove);
    Run();
    // Refused before anything is copied, as a read-only file listed under its own case is.
    EXPECT_EQ(LastBoxText(), AbortText("アップデート先のファイル\r\n" + TargetPath("README.TXT") +
                                       "\r\nは読み取り専用です。\r\n"
                                       "読み取り専用を解除してもう一度パッチを実行してください。"));
    EXPECT_FALSE(fs::exists(dir.Path() / "game/a.txt"));
    EXPECT_EQ(dir.Read("game/readme.txt"), "old");
}

TEST_F(UpdateRunTest, EmptyOrMissingPayloadCopiesNothingAndCompletes) {
    for (bool exists : {true, false}) {
        SetUp();
        if (exists) fs::create_directories(dir.Path() / "dist/data");
        Run();
        EXPECT_EQ(LastBoxText(), CompletionText());
        EXPECT_EQ(backend->ControlTexts(1005), std::vector<std::string>{" / 0"});
        EXPECT_EQ(backend->ControlTexts(1004), std::vector<std::string>{"0"});
        EXPECT_EQ(backend->Calls().back().kind, ShellCallKind::kDialogClose);
        fs::remove_all(dir.Path() / "dist");
    }
}

TEST_F(UpdateRunTest, WithoutTheProgressDialogTheCopyStillRuns) {
    Payload("sub/file", "new");
    faults::FailCall("CreateDialogParamA");
    Run();
    EXPECT_EQ(LastBoxText(), CompletionText());
    EXPECT_EQ(dir.Read("game/sub/file"), "new");
    for (const ShellCall& call : backend->Calls()) {
        EXPECT_NE(call.kind, ShellCallKind::kDialogText);
    }
}

TEST_F(UpdateRunTest, CopyFailingHalfWayKeepsTheOldFilesAndTheDialog) {
    // The payload is copied whole before any target is replaced: a copy, a flush or a rename that
    // fails leaves the targets not yet replaced as they were, and no staging file behind.
    const std::string copyFailed = SourcePath("big.bin") + "\r\nから\r\n" + TargetPath("big.bin") +
                                   "\r\nへファイルをコピー出来ませんでした。";
    const std::string flushFailed =
        "フォルダ\r\n" + target + "/\r\nへの書き込みを完了出来ませんでした。";
    const std::string big((1 << 20) + 10, 'n');
    const struct {
        const char* site;
        int skip;
        std::string reason;
        const char* aAfter;
        std::string bigAfter;
    } cases[] = {
        {"CopyFileA.write", 2, copyFailed, "old a", "old"},  // the second piece of the second file
        {"FlushFileBuffers", 0, flushFailed, "old a", "old"},
        {"MoveFileExA", 1, copyFailed, "new a", "old"},
        {"FlushFileBuffers", 1, flushFailed, "new a", big},  // all replaced, not known on the disk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.site << " " << c.skip);
        SetUp();
        Payload("a.txt", "new a");
        Payload("big.bin", big);
        dir.Write("game/a.txt", "old a");
        dir.Write("game/big.bin", "old");
        faults::FailCall(c.site, c.skip, 1);
        Run();
        EXPECT_TRUE(LastBoxText() == AbortText(c.reason));
        EXPECT_EQ(dir.Read("game/a.txt"), c.aAfter);
        EXPECT_TRUE(dir.Read("game/big.bin") == c.bigAfter);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir.Path() / "game")) {
            left.push_back(entry.path().filename().string());
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"a.txt", "big.bin", "game.exe"}));
        EXPECT_NE(backend->Calls().back().kind, ShellCallKind::kDialogClose);
    }
}

TEST_F(UpdateRunTest, UnreadablePayloadFolderStopsTheRunBeforeAnythingIsCopied) {
    // As an ordinary user, whom the permissions bind: the folder cannot be listed, and left out
    // silently the update would be reported complete with its files missing.
    for (const char* locked : {"dist/data/locked", "dist/data"}) {
        SCOPED_TRACE(locked);
        fs::remove_all(dir.Path() / "dist");
        fs::remove_all(dir.Path() / "game");
        SetUp();
        Payload("a.txt", "new a");
        Payload("locked/inside", "new");
        dir.Write("game/a.txt", "old a");
        fs::permissions(dir.Path() / locked, fs::perms::none);
        testenv::ChildOutcome outcome = testenv::RunInChild([&](const auto& report) {
            if (!testenv::BecomeOrdinaryUser(dir.Path())) return 2;
            Run();
            report(LastBoxText());
            return 0;
        });
        ASSERT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.output, AbortText("アップデートファイルの列挙に失敗しました。"));
        EXPECT_EQ(dir.Read("game/a.txt"), "old a");
        EXPECT_FALSE(fs::exists(dir.Path() / "game/locked"));
        fs::permissions(dir.Path() / locked, fs::perms::owner_all);
    }
}

TEST_F(UpdateRunTest, FolderWhoseListingFailsCountsAsUnreadable) {
    Payload("a.txt", "new a");
    Payload("sub/inside", "new");
    // The searches of the target's root and the payload's root succeed; the payload's "sub"
    // cannot be listed.
    faults::FailCall("FindFirstFileA", 2, 1);
    Run();
    EXPECT_EQ(LastBoxText(), AbortText("アップデートファイルの列挙に失敗しました。"));
    EXPECT_FALSE(fs::exists(dir.Path() / "game/a.txt"));
}

TEST_F(UpdateRunTest, DiskTooSmallForThePayloadRefusesBeforeAnythingIsMade) {
    Payload("dat/swd.dat", "new");
    Payload("new/folder/file", std::string(5000, 'n'));
    dir.Write("game/dat/swd.dat", "old");
    DWORD sectors = 0, sectorBytes = 0, freeClusters = 0, totalClusters = 0;
    ASSERT_TRUE(
        GetDiskFreeSpaceA(target.c_str(), &sectors, &sectorBytes, &freeClusters, &totalClusters));
    const uint64_t cluster = uint64_t{sectors} * sectorBytes;
    // Two folders to make, one file of one cluster and one of 5,000 bytes; four entries.
    const uint64_t clusters = 2 + 1 + (5000 + cluster - 1) / cluster;
    const std::string folder = target + "/";
    const struct {
        uint64_t bytes;
        uint64_t entries;
        std::string reason;  // empty: the update runs
    } cases[] = {
        {clusters * cluster - 1, 100,
         "アップデート先のフォルダ\r\n" + folder + "\r\nのディスクの空き容量が足りません。\r\n" +
             "必要な容量 " + std::to_string(clusters * cluster) + " バイトに対し、空き容量は " +
             std::to_string((clusters - 1) * cluster) + " バイトです。\r\n" +
             "空き容量を増やしてもう一度パッチを実行してください。"},
        {clusters * cluster, 3,
         "アップデート先のフォルダ\r\n" + folder +
             "\r\nのディスクに作れるファイルの数が足りません。\r\n必要な数 4 に対し、作れる数は 3 "
             "です。\r\n不要なファイルを削除してもう一度パッチを実行してください。"},
        {clusters * cluster, 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        SetUp();
        win32::SetFreeSpaceOverride(win32::FreeSpace{c.bytes, c.entries});
        Run();
        win32::SetFreeSpaceOverride(std::nullopt);
        if (c.reason.empty()) {
            EXPECT_EQ(LastBoxText(), CompletionText());
            EXPECT_EQ(dir.Read("game/dat/swd.dat"), "new");
        } else {
            EXPECT_EQ(LastBoxText(), AbortText(c.reason));
            EXPECT_EQ(dir.Read("game/dat/swd.dat"), "old");
            EXPECT_FALSE(fs::exists(dir.Path() / "game/new"));
        }
    }
}

// Every file and folder below `root`, with the contents of the files.
std::map<std::string, std::string> TreeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            tree[relative + "/"] = "";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            tree[relative] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return tree;
}

TEST_F(UpdateRunTest, RunKilledAtAnyFileCallLeavesOldOrNewFilesAndTheNextRunClearsUp) {
    const std::string big((5 << 20) / 2, 'n');  // copied in three pieces
    auto layOut = [&] {
        fs::remove_all(dir.Path() / "game");
        dir.Write("game/game.exe", "game");
        dir.Write("game/dat/swd.dat", "old sword table");
        dir.Write("game/big.bin", "old big");
        SetUp();
    };
    Payload("big.bin", big);
    Payload("dat/swd.dat", "new sword table");
    Payload("new/folder/file", "new file");
    layOut();
    const std::map<std::string, std::string> before = TreeOf(dir.Path() / "game");
    Run();
    ASSERT_EQ(LastBoxText(), CompletionText());
    const std::map<std::string, std::string> after = TreeOf(dir.Path() / "game");

    testenv::KillAtEachCall(
        {"CreateDirectoryA", "CopyFileA", "CopyFileA.write", "CopyFileA.rename", "CreateFileA",
         "FlushFileBuffers", "MoveFileExA", "DeleteFileA"},
        layOut, [&] { Run(); },
        [&](const std::string&, int) {
            // Each file is the old one or the whole new one; the folders may be half made.
            for (const auto& [path, content] : TreeOf(dir.Path() / "game")) {
                if (path.ends_with(".copying~") || path.ends_with(".update~")) continue;
                const bool old = before.count(path) && before.at(path) == content;
                const bool whole = after.count(path) && after.at(path) == content;
                EXPECT_TRUE(old || whole) << path;
            }
            SetUp();
            Run();
            ASSERT_EQ(LastBoxText(), CompletionText());
            EXPECT_EQ(TreeOf(dir.Path() / "game"), after) << "nothing the killed run left";
        });
}

TEST_F(UpdateRunTest, RepeatedSectionIsLoggedAndShownByTransactionError) {
    dir.Write("update.ini", kIni + "[ApplicationInfo]\nname=again\n");
    Run();
    ASSERT_EQ(host->Boxes().size(), 1u);
    EXPECT_EQ(host->Boxes()[0].caption, "TransactionError");
    EXPECT_EQ(host->Boxes()[0].flags, kErrorFlags);
    std::string text = BoxText(0);
    EXPECT_NE(text.find("file : ini.cpp\nline : 47\n"), std::string::npos) << text;
    std::string log = dir.Read("ErrorLog.txt");
    EXPECT_NE(log.find("line : 47\r\n"), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
    EXPECT_FALSE(BrowserShown());
}

}  // namespace
