// What a failing file, mmio or box call tells in our terms: the note each failure leaves, and
// when a box or the program's own line writes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "encoding/cp932.h"
#include "host/faults.h"
#include "host/log.h"
#include "support/sound_files.h"
#include "support/test_env.h"
#include "win32/mmio.h"
#include "win32/win32.h"

namespace {

// Opens `path` as the game opens its files and reads `size` bytes from its start.
void ReadAsTheGameDoes(const char* path, DWORD size, DWORD access = GENERIC_READ) {
    HANDLE file = CreateFileA(path, access, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string buffer(size, '\0');
    DWORD read = 0;
    ReadFile(file, buffer.data(), size, &read, nullptr);
    CloseHandle(file);
}

// Descends into a wave file's form and then into the chunk `id`.
void DescendAsTheGameDoes(const char* path, const char* id) {
    HMMIO file = mmioOpenA(const_cast<char*>(path), nullptr, MMIO_READ);
    if (!file) return;
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR) {
        MMCKINFO chunk{};
        chunk.ckid = mmioFOURCC(id[0], id[1], id[2], id[3]);
        mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK);
    }
    mmioClose(file, 0);
}

struct NoteCase {
    const char* name;
    std::function<void(const testenv::ScratchDir&)> act;
    const char* note;  // empty: nothing failed
};

void PrintTo(const NoteCase& c, std::ostream* out) {
    *out << c.name;
}

const NoteCase kNoteCases[] = {
    {"AFileInAMissingFolder",
     [](const testenv::ScratchDir&) { ReadAsTheGameDoes("dat/swd.dat", 1760); },
     "dat/swd.dat: No such file or directory"},
    {"AMissingFileMadeEmpty",
     [](const testenv::ScratchDir& dir) {
         dir.Write("pic/.keep", "");
         ReadAsTheGameDoes("pic/title", 14);
     },
     "pic/title: cannot be read (there was no such file; an empty one was made in its place)"},
    {"AnEmptyFile",
     [](const testenv::ScratchDir& dir) {
         dir.Write("dat/swd.dat", "");
         ReadAsTheGameDoes("dat/swd.dat", 1760);
     },
     "dat/swd.dat: cannot be read (it is empty)"},
    {"AShortFile",
     [](const testenv::ScratchDir& dir) {
         dir.Write("pic/title", "BM34567890");
         ReadAsTheGameDoes("pic/title", 14);
     },
     "pic/title: ends after 10 bytes (a read of 14 bytes from byte 0 came up short)"},
    {"AFolder",
     [](const testenv::ScratchDir& dir) {
         dir.Write("pic/title/.keep", "");
         ReadAsTheGameDoes("pic/title", 14);
     },
     "pic/title: cannot be opened (it is a folder)"},
    {"AFailedWrite",
     [](const testenv::ScratchDir& dir) {
         dir.Write("dat/.keep", "");
         faults::FailCall("WriteFile");
         HANDLE file = CreateFileA("dat/itm06_0.dat.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
         DWORD written = 0;
         WriteFile(file, "x", 1, &written, nullptr);
         CloseHandle(file);
     },
     "dat/itm06_0.dat.tmp: cannot be written (a test made WriteFile fail)"},
    {"AMissingWave",
     [](const testenv::ScratchDir&) { DescendAsTheGameDoes("wave/swing.wav", "fmt "); },
     "wave/swing.wav: No such file or directory"},
    {"AWaveThatIsNoWave",
     [](const testenv::ScratchDir& dir) {
         dir.Write("wave/swing.wav", soundfiles::Riff("AVI ", ""));
         DescendAsTheGameDoes("wave/swing.wav", "fmt ");
     },
     "wave/swing.wav: holds no RIFF form of type 'WAVE'"},
    {"AWaveWithoutItsFormat",
     [](const testenv::ScratchDir& dir) {
         dir.Write("wave/swing.wav", soundfiles::Riff("WAVE", soundfiles::Chunk("data", "ab")));
         DescendAsTheGameDoes("wave/swing.wav", "fmt ");
     },
     "wave/swing.wav: holds no 'fmt ' chunk in its form"},
    {"AWholeRead",
     [](const testenv::ScratchDir& dir) {
         dir.Write("dat/swd.dat", std::string(1760, 'x'));
         ReadAsTheGameDoes("dat/swd.dat", 1760);
     },
     ""},
    // Each file the program opens starts afresh: what failed before it is not its failure.
    {"AFailureBeforeTheNextFile",
     [](const testenv::ScratchDir& dir) {
         dir.Write("dat/swd.dat", std::string(1760, 'x'));
         ReadAsTheGameDoes("dat/missing/file", 4);
         ReadAsTheGameDoes("dat/swd.dat", 1760);
     },
     ""},
    // So does each turn of the program's main loop.
    {"AFailureBeforeTheLoopTurn",
     [](const testenv::ScratchDir&) {
         ReadAsTheGameDoes("dat/swd.dat", 1760);
         MSG message{};
         PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
     },
     ""},
};

class FailureNoteTest : public ::testing::TestWithParam<NoteCase> {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        host::ClearFailureNote();
    }
    void TearDown() override { faults::ClearAll(); }

    testenv::ScratchDir dir_;
};

TEST_P(FailureNoteTest, SaysWhatFailed) {
    GetParam().act(dir_);
    EXPECT_EQ(host::TakeFailureNote(), GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(Calls, FailureNoteTest, ::testing::ValuesIn(kNoteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A box's text is a line of its own, and what failed is the line after it; the note is then
// spent. The program's own line carries the note on the same line.
TEST(FailureReports, ABoxAndTheProgramsLineWriteTheNote) {
    testenv::ResetPlatform();
    testenv::ScratchDir dir;
    const std::string program = std::string(host::ProgramName()) + ": ";
    ::testing::internal::CaptureStderr();
    ReadAsTheGameDoes("dat/swd.dat", 1760);
    MessageBoxA(nullptr, "読み込み失敗", "", MB_TOPMOST);
    MessageBoxA(nullptr, "キャラの作成に失敗しました。", "警告", MB_TOPMOST);
    ReadAsTheGameDoes("dat/swd.dat", 1760);
    OutputDebugStringA("dat/swd.dat: the swords have no power\n");
    OutputDebugStringA("nothing failed before this");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              program + cp932::ToUtf8("読み込み失敗") + "\n" + program +
                  "dat/swd.dat: No such file or directory\n" + program +
                  cp932::ToUtf8("[警告] キャラの作成に失敗しました。") + "\n" + program +
                  "dat/swd.dat: the swords have no power; dat/swd.dat: No such file or "
                  "directory\n" +
                  program + "nothing failed before this\n");
}

}  // namespace
