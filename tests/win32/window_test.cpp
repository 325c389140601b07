#include <gtest/gtest.h>

#include <vector>

#include "support/test_env.h"
#include "win32/win32.h"

namespace {

std::vector<UINT> g_seen;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back(message);
    if (message == WM_DESTROY) PostQuitMessage(7);
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        g_seen.clear();
        WNDCLASSA cls{};
        cls.lpfnWndProc = RecordingProc;
        cls.lpszClassName = "Probe";
        ASSERT_NE(RegisterClassA(&cls), 0);
        window_ = CreateWindowExA(0, "Probe", "title", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }

    // Dispatches every waiting message; returns the quit code once WM_QUIT comes out.
    int Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            DispatchMessageA(&msg);
        }
        return -1;
    }

    host::TestHost* host_ = nullptr;
    HWND window_ = nullptr;
};

TEST_F(WindowTest, ClassNamesAreUniqueWithoutCaseAndFoundByFindWindow) {
    WNDCLASSA again{};
    again.lpfnWndProc = RecordingProc;
    again.lpszClassName = "PROBE";
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_EQ(FindWindowA("probe", nullptr), window_);
    EXPECT_EQ(FindWindowA("Other", nullptr), nullptr);
    host_->SimulateOtherInstance("Other");
    EXPECT_NE(FindWindowA("Other", nullptr), nullptr);
}

TEST_F(WindowTest, ClosingTheWindowDestroysItAndQuits) {
    host_->RequestClose();
    EXPECT_EQ(Pump(), 7);
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(host_->WindowOpen());
}

TEST_F(WindowTest, KeysBecomeMessagesAndKeyState) {
    host_->PressKey(VK_LEFT);
    host_->RepeatKey(VK_LEFT);
    host_->PressKey('X');
    host_->ReleaseKey('X');
    MSG msg;
    std::vector<MSG> messages;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        messages.push_back(msg);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, WM_KEYDOWN);
    EXPECT_EQ(messages[0].wParam, VK_LEFT);
    EXPECT_EQ(messages[0].lParam & (LPARAM{1} << 30), 0) << "a first press";
    EXPECT_NE(messages[1].lParam & (LPARAM{1} << 30), 0) << "an auto-repeat";
    EXPECT_EQ(messages[3].message, WM_KEYUP);
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    EXPECT_EQ(keys[VK_LEFT] & 0x80, 0x80);
    EXPECT_EQ(keys['X'] & 0x80, 0);
}

TEST_F(WindowTest, PostedMessagesComeOutInOrder) {
    PostMessageA(window_, WM_USER, 1, 0);
    PostMessageA(window_, WM_QUIT, 3, 0);
    PostMessageA(window_, WM_USER, 2, 0);
    EXPECT_EQ(Pump(), 3);
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_USER}));
}

TEST_F(WindowTest, MessageBoxesReachTheHostAsUtf8) {
    EXPECT_EQ(MessageBoxA(nullptr, "読み込み失敗", "", MB_TOPMOST), IDOK);
    host_->QueueAnswer(host::MessageBoxAnswer::kYes);
    EXPECT_EQ(MessageBoxA(nullptr, "Update?", "Patch", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "Update?", "Patch", MB_YESNO), IDNO);
    ASSERT_EQ(host_->Boxes().size(), 3u);
    EXPECT_EQ(host_->Boxes()[0].text,
              "\xE8\xAA\xAD\xE3\x81\xBF\xE8\xBE\xBC\xE3\x81\xBF\xE5\xA4"
              "\xB1\xE6\x95\x97");
    EXPECT_EQ(host_->Boxes()[0].caption, "");
    EXPECT_EQ(host_->Boxes()[1].flags, MB_YESNO | MB_ICONQUESTION);
}

TEST(Timer, WrapsAtThirtyTwoBits) {
    host::TestHost& testHost = testenv::ResetPlatform();
    testHost.SetTime(0xFFFFFFF0u);
    DWORD before = timeGetTime();
    Sleep(0x20);
    DWORD after = timeGetTime();
    EXPECT_EQ(after, 0x10u);
    EXPECT_EQ(static_cast<DWORD>(after - before), 0x20u);
}

}  // namespace
