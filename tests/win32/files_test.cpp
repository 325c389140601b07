#include <gtest/gtest.h>

#include <string>

#include "host/faults.h"
#include "support/test_env.h"
#include "win32/files.h"

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetPlatform(); }
    void TearDown() override { EXPECT_EQ(win32::OpenFileCount(), 0) << "a handle was left open"; }

    testenv::ScratchDir dir_;
};

std::string ReadAll(const char* path, DWORD size) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<invalid>";
    std::string buffer(size, '\0');
    DWORD read = 0;
    BOOL ok = ReadFile(file, buffer.data(), size, &read, nullptr);
    CloseHandle(file);
    if (!ok) return "<failed>";
    buffer.resize(read);
    return buffer;
}

TEST_F(FilesTest, OpenAlwaysCreatesAMissingFileEmpty) {
    dir_.Write("dat/.keep", "");
    EXPECT_EQ(ReadAll("dat/swd.dat", 1760), "");
    EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "dat/swd.dat")) << "the empty file stays";
    EXPECT_EQ(std::filesystem::file_size(dir_.Path() / "dat/swd.dat"), 0u);
}

TEST_F(FilesTest, OpenAlwaysFailsInAMissingFolder) {
    HANDLE file = CreateFileA("combo/combo1.dat", GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "combo"));
}

TEST_F(FilesTest, WritingWithOpenAlwaysNeverTruncates) {
    dir_.Write("dat/itm06_0.dat", "0123456789");
    HANDLE file = CreateFileA("dat/itm06_0.dat", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "abc", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(dir_.Read("dat/itm06_0.dat"), "abc3456789");
}

TEST_F(FilesTest, PathsUseEitherSeparatorAndMatchWithoutCase) {
    dir_.Write("Pic/Title/Logo", "BM-data");
    EXPECT_EQ(ReadAll("pic/title/logo", 100), "BM-data");
    EXPECT_EQ(ReadAll("pic\\TITLE\\LOGO", 100), "BM-data");
    EXPECT_EQ(win32::ToHostPath("PIC\\title\\new.bmp"), "Pic/Title/new.bmp");
    // An exact-case name wins over a case-insensitive one.
    dir_.Write("wave/Swing.wav", "upper");
    dir_.Write("wave/swing.wav", "lower");
    EXPECT_EQ(ReadAll("wave/swing.wav", 100), "lower");
    EXPECT_EQ(ReadAll("wave/Swing.wav", 100), "upper");
}

TEST_F(FilesTest, ShortReadsSucceedWithTheirCount) {
    dir_.Write("data.bin", "12345");
    EXPECT_EQ(ReadAll("data.bin", 188), "12345");
}

TEST_F(FilesTest, FailuresAreReportedNotHidden) {
    dir_.Write("data.bin", "12345");
    HANDLE readOnly = CreateFileA("data.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    DWORD count = 99;
    EXPECT_FALSE(WriteFile(readOnly, "x", 1, &count, nullptr));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    faults::FailCall("ReadFile");
    char buffer[8];
    EXPECT_FALSE(ReadFile(readOnly, buffer, sizeof buffer, &count, nullptr));
    EXPECT_TRUE(CloseHandle(readOnly));
    EXPECT_FALSE(CloseHandle(readOnly)) << "a closed handle is no longer valid";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    EXPECT_EQ(CreateFileA("missing.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    std::filesystem::create_directory(dir_.Path() / "folder");
    EXPECT_EQ(CreateFileA("folder", GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

}  // namespace
