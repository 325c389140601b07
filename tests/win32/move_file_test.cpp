// Renaming and removing files: the replace of a save file in one step.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/faults.h"
#include "support/test_env.h"
#include "win32/directories.h"

namespace {

class MoveFileTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetPlatform(); }
    void TearDown() override { faults::ClearAll(); }

    testenv::ScratchDir dir_;
};

TEST_F(MoveFileTest, ReplacingRenamesOverTheTargetOnlyWhenAsked) {
    dir_.Write("dat/new.tmp", "new");
    dir_.Write("dat/save.dat", "old");
    EXPECT_FALSE(MoveFileExA("dat/new.tmp", "dat/save.dat", 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(dir_.Read("dat/save.dat"), "old");

    EXPECT_TRUE(MoveFileExA("dat/new.tmp", "DAT/Save.dat", MOVEFILE_REPLACE_EXISTING))
        << "the target is matched without regard to case";
    EXPECT_EQ(dir_.Read("dat/save.dat"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "dat/new.tmp"));
}

TEST_F(MoveFileTest, FailuresLeaveBothFilesAsTheyWere) {
    dir_.Write("dat/new.tmp", "new");
    dir_.Write("dat/save.dat", "old");
    std::filesystem::create_directory(dir_.Path() / "dat/folder");
    EXPECT_FALSE(MoveFileExA("dat/missing.tmp", "dat/save.dat", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(MoveFileExA("dat/new.tmp", "dat/folder", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(MoveFileExA("dat/new.tmp", "dat/save.dat", 0x2));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << "other flags are refused";
    faults::FailCall("MoveFileExA");
    EXPECT_FALSE(MoveFileExA("dat/new.tmp", "dat/save.dat", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(dir_.Read("dat/save.dat"), "old");
    EXPECT_EQ(dir_.Read("dat/new.tmp"), "new");
}

TEST_F(MoveFileTest, WriteThroughAndFlushReachTheDiskOrFail) {
    dir_.Write("dat/new.tmp", "new");
    dir_.Write("dat/save.dat", "old");
    EXPECT_TRUE(MoveFileExA("dat/new.tmp", "dat/save.dat",
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(dir_.Read("dat/save.dat"), "new");

    HANDLE file = CreateFileA("dat/save.dat", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FlushFileBuffers(file));
    faults::FailCall("FlushFileBuffers");
    EXPECT_FALSE(FlushFileBuffers(file));
    EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
    CloseHandle(file);
    EXPECT_FALSE(FlushFileBuffers(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(MoveFileTest, DeleteRemovesFilesButNotFolders) {
    dir_.Write("dat/a.tmp", "x");
    std::filesystem::create_directory(dir_.Path() / "dat/folder");
    EXPECT_TRUE(DeleteFileA("dat/A.TMP"));
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "dat/a.tmp"));
    EXPECT_FALSE(DeleteFileA("dat/a.tmp"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA("dat/folder"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.Path() / "dat/folder"));
}

}  // namespace
