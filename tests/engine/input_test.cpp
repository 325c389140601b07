// Keyboard and joystick polling into actor 0's button mask.
#include <gtest/gtest.h>

#include <cstring>

#include "actors/actor.h"
#include "engine/input.h"
#include "support/test_env.h"
#include "win32/keyboard.h"
#include "win32/window.h"

namespace {

// The actors are cleared for each test because PollInput shifts the old mask into the history, so
// earlier input would show up in later checks.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        win32::ResetKeyboard();
        std::memset(g_actors, 0, sizeof g_actors);
    }
    void TearDown() override { win32::ResetKeyboard(); }

    // The joystick must be connected before InitJoystick, which decides once whether one is
    // present.
    void StartWithJoystick(const host::JoystickState& state) {
        host_->ConnectJoystick(true);
        host_->SetJoystick(state);
        InitJoystick();
    }

    host::TestHost* host_ = nullptr;
};

TEST_F(InputTest, KeysSetTheirBitsInTableOrder) {
    InitJoystick();
    const struct {
        BYTE key;
        int bit;
    } cases[] = {
        {VK_UP, kInputUp}, {VK_DOWN, kInputDown}, {VK_LEFT, kInputLeft}, {VK_RIGHT, kInputRight},
        {'X', kInputX},    {'Z', kInputZ},        {'S', kInputS},        {'C', kInputC},
        {'A', kInputA},    {'D', kInputD},        {'V', kInputV},
    };
    for (const auto& c : cases) {
        // Releasing the previous key first lets the exact comparison prove that one key sets one
        // bit and no other.
        win32::ResetKeyboard();
        win32::SetKeyDown(c.key, true);
        PollInput();
        EXPECT_EQ(g_actors[0].input, c.bit) << "key " << int(c.key);
    }
    // Keys outside the table, here F and Escape, must leave the mask empty.
    win32::ResetKeyboard();
    win32::SetKeyDown('F', true);
    win32::SetKeyDown(VK_ESCAPE, true);
    PollInput();
    EXPECT_EQ(g_actors[0].input, 0);
}

// The limits themselves still count as rest: 10000 and 50000 give nothing, 9999 and 50001 give a
// direction. The axes are independent, so x 0 with y 65535 gives left and down together.
TEST_F(InputTest, JoystickThresholdsAreStrict) {
    const struct {
        uint32_t x, y;
        int mask;
    } cases[] = {
        {32767, 32767, 0},
        {10000, 50000, 0},
        {9999, 32767, kInputLeft},
        {50001, 32767, kInputRight},
        {32767, 9999, kInputUp},
        {32767, 50001, kInputDown},
        {0, 65535, kInputLeft | kInputDown},
    };
    StartWithJoystick({});
    ASSERT_EQ(g_joystickPresent, 1);
    for (const auto& c : cases) {
        // The state changes without another InitJoystick, so each poll has to read the stick
        // afresh.
        host_->SetJoystick({c.x, c.y, 0});
        PollInput();
        EXPECT_EQ(g_actors[0].input, c.mask) << c.x << "," << c.y;
    }
}

TEST_F(InputTest, JoystickButtonsMapAndThreeAndSixAreIgnored) {
    StartWithJoystick({});
    const struct {
        int button;
        int bit;
    } cases[] = {{1, kInputZ}, {2, kInputX}, {3, 0},       {4, kInputS}, {5, kInputC},
                 {6, 0},       {7, kInputA}, {8, kInputD}, {9, kInputV}, {10, 0}};
    for (const auto& c : cases) {
        // Button n is bit n - 1, so button 4 is 1 << 3 = 8. The axes stay at 32767, inside the
        // rest range, so no direction joins the mask.
        host_->SetJoystick({32767, 32767, 1u << (c.button - 1)});
        PollInput();
        EXPECT_EQ(g_actors[0].input, c.bit) << "button " << c.button;
    }
}

TEST_F(InputTest, KeyboardAndJoystickAreOred) {
    // A y of 60000 is above 50000 and means down. The up key does not cancel it: both opposite
    // bits stay set.
    StartWithJoystick({32767, 60000, 0});
    win32::SetKeyDown(VK_UP, true);
    win32::SetKeyDown('X', true);
    PollInput();
    EXPECT_EQ(g_actors[0].input, kInputUp | kInputDown | kInputX);
}

TEST_F(InputTest, JoystickAbsentAtStartIsNeverRead) {
    InitJoystick();
    EXPECT_EQ(g_joystickPresent, 0);
    host_->ConnectJoystick(true);
    // If this state were read, both axes at 0 would give left and up, and the buttons would add
    // more bits. An empty mask therefore shows that the late joystick is ignored.
    host_->SetJoystick({0, 0, 0xFFFF});
    PollInput();
    EXPECT_EQ(g_actors[0].input, 0);
}

TEST_F(InputTest, LostJoystickCountsAsAtRest) {
    // An x of 0 gives left and bit 0 is button 1, which gives Z. After the loss neither the last
    // state nor zeroed axes may count, as either would leave bits set.
    StartWithJoystick({0, 32767, 1});
    PollInput();
    EXPECT_EQ(g_actors[0].input, kInputLeft | kInputZ);
    host_->ConnectJoystick(false);
    PollInput();
    EXPECT_EQ(g_actors[0].input, 0);
}

TEST_F(InputTest, HistoryKeepsFourPreviousSteps) {
    InitJoystick();
    // Six polls fill the current mask and four history slots, newest first. Z is current, then
    // come X, right, left and down, and the first key, up, has dropped out.
    const BYTE keys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, 'X', 'Z'};
    for (BYTE key : keys) {
        win32::ResetKeyboard();
        win32::SetKeyDown(key, true);
        PollInput();
    }
    const Actor& player = g_actors[0];
    EXPECT_EQ(player.input, kInputZ);
    EXPECT_EQ(player.inputHistory[0], kInputX);
    EXPECT_EQ(player.inputHistory[1], kInputRight);
    EXPECT_EQ(player.inputHistory[2], kInputLeft);
    EXPECT_EQ(player.inputHistory[3], kInputDown);
    // Polling writes to actor 0 only, so the next three actors keep their cleared masks.
    for (int slot = 1; slot < 4; ++slot)
        EXPECT_EQ(g_actors[slot].input, 0);
}

TEST_F(InputTest, KeysReachTheMaskThroughTheMessageQueue) {
    InitJoystick();
    // The queued key messages have to be dispatched before PollInput, or the poll would not see
    // them.
    auto pump = [] {
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    };
    host_->PressKey('X');
    host_->PressKey(VK_LEFT);
    pump();
    PollInput();
    EXPECT_EQ(g_actors[0].input, kInputX | kInputLeft);
    host_->ReleaseKey('X');
    pump();
    PollInput();
    EXPECT_EQ(g_actors[0].input, kInputLeft);
    EXPECT_EQ(g_actors[0].inputHistory[0], kInputX | kInputLeft);
}

TEST_F(InputTest, HeldKeyShowsInHistoryFromTheSecondStep) {
    InitJoystick();
    win32::SetKeyDown('C', true);
    PollInput();
    EXPECT_EQ(g_actors[0].input, kInputC);
    // The old mask moves into the history before the new one is stored. The first poll therefore
    // records the empty mask, and the second records C.
    EXPECT_EQ(g_actors[0].inputHistory[0], 0);
    PollInput();
    EXPECT_EQ(g_actors[0].inputHistory[0], kInputC);
}

}  // namespace
