#pragma once
// The graphics started on the headless host in a game folder holding the generated data set, as
// the game's start-up leaves them, for tests of the field's objects without the main loop.
#include <gtest/gtest.h>

#include "d3drm/d3drm.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "support/test_env.h"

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

    testenv::GameFolder folder_;
    host::TestHost* host_ = nullptr;
};
