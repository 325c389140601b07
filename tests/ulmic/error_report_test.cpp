// my_error's report text, the error log and the reporting boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <regex>
#include <string>

#include "class/my_error.h"
#include "class/transaction_error.h"
#include "encoding/cp932.h"
#include "host/faults.h"
#include "support/test_env.h"
#include "win32/files.h"
#include "win32/message_box.h"
#include "win32/module.h"

namespace {

constexpr uint32_t kErrorFlags = MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST;

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = &testenv::ResetPlatform();
        win32::SetModuleFileNameOverride("C:/game/patcher.exe");
    }
    void TearDown() override { win32::SetModuleFileNameOverride(std::nullopt); }

    // The box texts arrive as UTF-8; the literals here are code page 932.
    std::string BoxText(size_t i) const { return cp932::FromUtf8(host->Boxes().at(i).text); }

    host::TestHost* host = nullptr;
    testenv::ScratchDir dir;
};

TEST_F(ErrorReportTest, MyErrorFramesTheReasonInFiveLines) {
    my_error error("reason", "/src/ulmic/class/ini.cpp", 47);
    std::regex frame(
        "module : C:/game/patcher.exe\nfile : ini.cpp\nline : 47\n"
        "time : [0-9]{4}/[0-9]{1,2}/[0-9]{1,2} [0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}\nerror : reason\n");
    EXPECT_TRUE(std::regex_match(std::string(error.what()), frame)) << error.what();
    my_error copy(error);
    EXPECT_STREQ(copy.what(), error.what());
}

TEST_F(ErrorReportTest, MyErrorWithoutModulePathShowsItsInternalBoxAndStaysEmpty) {
    faults::FailCall("GetModuleFileNameA");
    my_error error("reason", "f.cpp", 1);
    EXPECT_STREQ(error.what(), "");
    ASSERT_EQ(host->Boxes().size(), 1u);
    EXPECT_EQ(BoxText(0), "my_error::my_error GetModuleFileName");
    EXPECT_EQ(host->Boxes()[0].caption, "my_error::my_error Internal Error");
    EXPECT_EQ(host->Boxes()[0].flags, kErrorFlags);
}

TEST_F(ErrorReportTest, TransactionErrorLogsWithCrLfAndShowsTheText) {
    my_error error("理由", "ini.cpp", 96);
    TransactionError(error, 3, 1024, "ErrorLog.txt");
    std::string expected = std::regex_replace(std::string(error.what()), std::regex("\n"), "\r\n");
    EXPECT_EQ(dir.Read("ErrorLog.txt"), expected + "\r\n");
    ASSERT_EQ(host->Boxes().size(), 1u);
    EXPECT_EQ(BoxText(0), error.what());
    EXPECT_EQ(host->Boxes()[0].caption, "TransactionError");
    EXPECT_EQ(host->Boxes()[0].flags, kErrorFlags);

    TransactionError(std::bad_alloc(), 2, 1024, "ErrorLog.txt");
    EXPECT_EQ(dir.Read("ErrorLog.txt"), expected + "\r\n" + std::bad_alloc().what() + "\r\n");
    EXPECT_EQ(host->Boxes().size(), 1u);  // mode 2: the log only
}

TEST_F(ErrorReportTest, LogIsEmptiedOnlyWhenOverItsLimit) {
    struct Case {
        size_t before;
        int limit;
        bool emptied;
    };
    for (const Case& c : {Case{1024, 1024, false}, Case{1025, 1024, true}, Case{5000, 0, false}}) {
        std::string old(c.before, 'x');
        dir.Write("ErrorLog.txt", old);
        TransactionError(std::bad_alloc(), 2, c.limit, "ErrorLog.txt");
        std::string entry = std::string(std::bad_alloc().what()) + "\r\n";
        EXPECT_EQ(dir.Read("ErrorLog.txt"), (c.emptied ? "" : old) + entry)
            << c.before << " bytes, limit " << c.limit;
    }
}

TEST_F(ErrorReportTest, UnwritableLogShowsOnlyTheInternalBox) {
    std::filesystem::create_directory(dir.Path() / "ErrorLog.txt");
    TransactionError(std::bad_alloc(), 3, 1024, "ErrorLog.txt");
    ASSERT_EQ(host->Boxes().size(), 1u);
    EXPECT_EQ(BoxText(0), "ErrorLogOut LogFile Open Faild");
    EXPECT_EQ(host->Boxes()[0].caption, "TransactionError Internal Error");
    EXPECT_EQ(host->Boxes()[0].flags, kErrorFlags);
}

TEST_F(ErrorReportTest, UnknownErrorReportsTheSystemTextOfTheLastError) {
    SetLastError(ERROR_ACCESS_DENIED);
    TransactionUnkownError(3, 1024, "ErrorLog.txt");
    ASSERT_EQ(host->Boxes().size(), 1u);
    std::string text = BoxText(0);
    EXPECT_NE(text.find("file : From TransactionUnkownError\nline : 0\n"), std::string::npos);
    EXPECT_NE(text.find("error : Access is denied.\r\n\n"), std::string::npos) << text;
    EXPECT_EQ(host->Boxes()[0].caption, "TransactionError");
    EXPECT_FALSE(dir.Read("ErrorLog.txt").empty());
}

TEST_F(ErrorReportTest, UnknownErrorWithoutSystemTextShowsItsInternalBox) {
    faults::FailCall("FormatMessageA");
    TransactionUnkownError(3, 1024, "ErrorLog.txt");
    ASSERT_EQ(host->Boxes().size(), 1u);
    EXPECT_EQ(BoxText(0), "Faild TransactionUnkownError::FormatMessage");
    EXPECT_EQ(host->Boxes()[0].caption, "TransactionUnkownError Internal Error");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ErrorLog.txt"));
}

}  // namespace
