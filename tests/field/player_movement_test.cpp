// Player movement, one call at a time: the turn each direction sets from where the camera stands,
// the moves of third and first person, the cursed sword's drain and the knockdown of the dead.
#include <cmath>

#include "actors/actor.h"
#include "engine/input.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "field/field_objects_fixture.h"
#include "field/player_movement.h"
#include "run/run_state.h"

namespace {

constexpr float kPi = 3.14159265f;

class PlayerMovementTest : public FieldObjectsTest {
protected:
    void SetUp() override {
        FieldObjectsTest::SetUp();
        StartStoryThroughTheTitle();
    }
    void TearDown() override {
        g_firstPersonView = 0;
        g_practiceMode = 0;
        g_liveRecord.leftSword = 0;
        FieldObjectsTest::TearDown();
    }

    // The player faces world -z (its frame's z axis along +z) at the origin, the camera at `v`
    // in the player's own axes, walking (or dashing) with `d` held since the step before.
    void Pose(D3DVECTOR v, int d, int action) {
        Actor& player = g_actors[0];
        player.frame->SetPosition(g_sceneFrame, 0, 0, 0);
        player.frame->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0);
        player.frame->SetRotation(player.frame, 0, 1, 0, 0);
        g_cameraFrame->SetPosition(player.frame, v.x, v.y, v.z);
        player.input = d;
        player.inputHistory[0] = d;
        player.action = action;
        player.hp = 100;
    }

    // One call, then the scene's move: the turn in degrees (positive carries +z toward +x) and
    // the move in the player's starting axes.
    void Step(float* degrees, D3DVECTOR* moved) {
        Actor& player = g_actors[0];
        ControlPlayerMovement();
        g_sceneFrame->Move(1.0f);
        D3DVECTOR direction, up, at;
        player.frame->GetOrientation(g_sceneFrame, &direction, &up);
        player.frame->GetPosition(g_sceneFrame, &at);
        *degrees = std::atan2(direction.x, direction.z) * 180 / kPi;
        *moved = at;
        player.frame->SetRotation(player.frame, 0, 1, 0, 0);
    }
};

TEST_F(PlayerMovementTest, EachDirectionTurnsByItsOffsetFromTheCamera) {
    struct Case {
        const char* what;
        D3DVECTOR v;
        int d;
        float degrees;
    };
    const Case cases[] = {
        {"up, camera straight behind", {0, 3, 6}, kInputUp, 0},
        {"up, camera a little right", {0.3f, 3, 6}, kInputUp, 0.3f},
        {"up, camera in front: the hard turn", {0, 3, -6}, kInputUp, -2},
        {"down, camera behind: the hard turn", {0, 3, 6}, kInputDown, -2},
        {"left", {0, 3, 6}, kInputLeft, -12},
        {"right", {0, 3, 6}, kInputRight, 12},
        {"right, camera on the right: the hard turn", {6, 3, 0.2f}, kInputRight, -1.6f},
        {"up and left", {0, 3, 6}, kInputUp | kInputLeft, -12},
        {"up and right: hard, unlike up and left", {0, 3, 6}, kInputUp | kInputRight, 10},
        {"down and left, hard", {0, 3, -6}, kInputDown | kInputLeft, 10},
        {"down and right", {0, 3, -6}, kInputDown | kInputRight, -12},
        {"up and down", {0.3f, 3, 6}, kInputUp | kInputDown, 0},
        {"left and right", {0.3f, 3, 6}, kInputLeft | kInputRight, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pose(c.v, c.d, kActWalk);
        float degrees;
        D3DVECTOR moved;
        Step(&degrees, &moved);
        EXPECT_NEAR(degrees, c.degrees, 1e-3f);
        EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.z * moved.z), 0.06f, 1e-5f)
            << "every held direction walks forward";
    }
}

TEST_F(PlayerMovementTest, FirstPersonTurnsWithLeftAndRightAndWalksBothWays) {
    g_firstPersonView = 1;
    struct Case {
        int d;
        int action;
        float degrees;
        float forward;  // along the player's facing, world -z here
    };
    const Case cases[] = {
        {kInputUp, kActWalk, 0, 0.06f},
        {kInputDown, kActWalk, 0, -0.03f},
        {kInputDown, kActDash, 0, -0.06f},
        {kInputUp, kActDash, 0, 0.12f},
        {kInputLeft, kActWalk, -1, 0},
        {kInputRight, kActDash, 2, 0},
        {kInputUp | kInputLeft, kActWalk, -1, 0.06f},
        {kInputDown | kInputRight, kActWalk, 1, -0.03f},
        {kInputUp | kInputDown, kActWalk, 0, 0},
        {kInputUp | kInputDown | kInputLeft, kActWalk, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " action " << c.action);
        Pose({0, 3, 6}, c.d, c.action);
        float degrees;
        D3DVECTOR moved;
        Step(&degrees, &moved);
        EXPECT_NEAR(degrees, c.degrees, 1e-3f);
        EXPECT_NEAR(-moved.z, c.forward, 1e-4f);
    }
}

TEST_F(PlayerMovementTest, TheCursedSwordDrainsOneHitPointEveryTwentyOneStepsOutsidePractice) {
    Actor& player = g_actors[0];
    g_liveRecord.leftSword = 14;
    Pose({0, 3, 6}, 0, kActIdle);
    int drops = 0;
    for (int step = 0; step < 63; ++step) {
        const int hp = player.hp;
        ControlPlayerMovement();
        drops += hp - player.hp;
    }
    EXPECT_EQ(drops, 3);
    g_practiceMode = 1;
    const int hp = player.hp;
    for (int step = 0; step < 63; ++step)
        ControlPlayerMovement();
    EXPECT_EQ(player.hp, hp) << "practice mode drains nothing";
}

TEST_F(PlayerMovementTest, AnActorOutOfHitPointsGoesDownAndThePlayerDoesNotMoveThatStep) {
    Actor& player = g_actors[0];
    Pose({0, 3, 6}, kInputUp, kActWalk);
    g_actors[2].hp = 0;  // an inactive slot is taken as it is
    g_actors[2].action = kActIdle;
    float degrees;
    D3DVECTOR moved;
    Step(&degrees, &moved);
    EXPECT_EQ(g_actors[2].action, kActKnockdown);
    EXPECT_FLOAT_EQ(g_actors[2].animTime, 32.0f);
    EXPECT_NEAR(moved.z, 0, 1e-6f) << "no movement in that call";
    Step(&degrees, &moved);
    EXPECT_GT(std::fabs(moved.z), 0.05f) << "the slot in knockdown is passed over next time";

    Pose({0, 3, 6}, kInputUp, kActWalk);
    player.hp = 0;
    Step(&degrees, &moved);
    EXPECT_EQ(player.action, kActKnockdown);
    EXPECT_NEAR(moved.z, 0, 1e-6f);
    g_actors[2].hp = 100;
    g_actors[2].action = kActIdle;
}

}  // namespace
