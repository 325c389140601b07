#pragma once
// The graphics started on the headless host in a game folder holding the generated data set, as
// the game's start-up leaves them, for tests of the field's objects without the main loop.
#include <gtest/gtest.h>

#include "d3drm/d3drm.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "scenes/new_game.h"
#include "support/test_env.h"
#include "win32/keyboard.h"
#include "win32/timer.h"

class FieldObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        folder_.LinkGeneratedData();
        LoadOptions();
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
    }
    void TearDown() override {
        ShutdownGraphics();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0) << "every Retained Mode object is released";
    }

    // Runs the scenes as the main loop does, story chosen in the title's menu with X held and the
    // first character confirmed, until the field is entered (with its fade-in to come). The
    // picture scenes wait for their frame time on the clock.
    void StartStoryThroughTheTitle() {
        ResetPictureScenes();
        g_sceneIndex = kSceneTitle;  // as the start-up leaves it
        host_->busyWaitReads = 1000;
        win32::SetKeyDown('X', true);
        for (int turn = 0; turn < 60000 && g_sceneIndex != kSceneField; ++turn) {
            ASSERT_TRUE(g_sceneTable[g_sceneIndex]());
            Sleep(1);
        }
        win32::SetKeyDown('X', false);
        host_->busyWaitReads = 0;
        ASSERT_TRUE(host_->Boxes().empty());
        ASSERT_EQ(g_sceneIndex, kSceneField);
    }

    testenv::GameFolder folder_;
    host::TestHost* host_ = nullptr;
};
