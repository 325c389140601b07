// The field scene's fixed steps: how many steps one call runs for a clock advance, when it
// renders, and the view field's ease back to rest.
#include <algorithm>
#include <cmath>

#include "actors/actor.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_objects_fixture.h"
#include "field/field_scene.h"

namespace {

// Drives RunFieldScene with a clock set by hand and checks how many steps of 16.66 ms it runs.
// SetUp goes through the title, so the story's field is running before a test touches it. The
// tests then set g_nextTickTime and the host's clock: the gap between the two decides the number
// of steps, and PresentCount tells whether a frame was drawn after them.
class FieldStepTest : public FieldObjectsTest {
protected:
    void SetUp() override {
        FieldObjectsTest::SetUp();
        StartStoryThroughTheTitle();
    }

    // One call that runs exactly one step.
    void StepOnce() {
        // 17 ms hold one step and leave 0.34 ms. Setting the base anew on each call drops that
        // rest, which would otherwise add up to an extra step after about 49 calls.
        host_->Advance(17);
        g_nextTickTime = host_->Milliseconds() - 17;
        RunFieldScene();
    }
};

TEST_F(FieldStepTest, ACallRunsTheStepsTheClockHoldsAndRendersOnceAfterThem) {
    struct Case {
        const char* what;
        double base;     // g_nextTickTime before the call
        uint32_t clock;  // the clock during the call
        int steps;       // steps the call runs, then one frame when there was any
    };
    const Case cases[] = {
        {"no time passed", 1000, 1000, 0},
        {"16 ms", 1000, 1016, 0},
        {"exactly 16.66 ms (16 - 16.66 leaves exactly 16.66 to the clock)", 16 - 16.66, 16, 1},
        {"50 ms: the lag is tested after each step, 0.02 ms are left", 1000, 1050, 3},
        {"a whole second", 1000, 2000, 60},
        {"the clock set back", 5000, 1000, 0},
        {"the clock wrapped past 2^32", 4294967290.0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_sceneIndex = kSceneField;
        g_nextTickTime = c.base;
        host_->SetTime(c.clock);
        const int frames = host_->PresentCount();
        EXPECT_TRUE(RunFieldScene());
        if (c.steps == 0) {
            // Without a step the base stays, so short calls add up: 1000 is still 1000 at clock
            // 1016. A base of 5000 at clock 1000 becomes 1000.
            EXPECT_DOUBLE_EQ(g_nextTickTime, std::min<double>(c.base, c.clock))
                << "a base ahead of the clock is set to the clock";
        } else {
            EXPECT_NEAR(g_nextTickTime, c.base + c.steps * 16.66, 1e-6);
        }
        EXPECT_EQ(host_->PresentCount() - frames, c.steps > 0 ? 1 : 0);
    }
}

TEST_F(FieldStepTest, TheViewFieldEasesBackToRestAfterAZoom) {
    g_viewField = 0.3f;
    g_viewport->SetField(0.3f);
    int steps = 0;
    // The way from 0.3 to 0.825 is 0.525, or 21 steps of 0.025. The cap of 100 ends the loop if
    // the field stops short.
    while (g_viewport->GetField() < 0.8249f && steps < 100) {
        StepOnce();
        ++steps;
    }
    EXPECT_EQ(steps, 21) << "0.025 a step from 0.3";
    EXPECT_NEAR(g_viewport->GetField(), 0.825f, 1e-5f);
    for (int i = 0; i < 6; ++i) {
        StepOnce();
        EXPECT_NEAR(g_viewport->GetField(), 0.825f, 1e-5f) << "the viewport keeps 0.825 at rest";
        EXPECT_TRUE(std::fabs(g_viewField - 0.8f) < 1e-6f ||
                    std::fabs(g_viewField - 0.825f) < 1e-6f);
    }
}

TEST_F(FieldStepTest, AStepOfAnotherSceneRunsNoTickAndRendersNothing) {
    g_sceneIndex = kSceneEvent;
    const int frames = host_->PresentCount();
    const D3DVECTOR before = g_actors[0].pos;
    // The 40 ms that follow would hold two steps in the field scene, so an unchanged actor and
    // frame count come from the scene index alone.
    g_nextTickTime = host_->Milliseconds();
    host_->Advance(40);
    EXPECT_TRUE(RunFieldScene());
    EXPECT_EQ(host_->PresentCount(), frames);
    EXPECT_EQ(g_actors[0].pos.x, before.x);
    EXPECT_EQ(g_actors[0].pos.z, before.z);
}

}  // namespace
