/*
 * Turns the player's input into idle, walk and dash states and into turns and steps of the
 * player's frame. A call of ControlPlayerMovement first advances the counters, then looks for
 * actors whose HP has run out, and reaches the steering if nobody went down and the player's
 * action permits it. The walk state is settled before steering because both steering modes read
 * the action to pick their speed. Forward is the frame's own negative z axis.
 */
#include "field/player_movement.h"

#include "actors/actor.h"
#include "engine/input.h"
#include "engine/scene_root.h"
#include "run/run_state.h"

namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
constexpr int kCursedSword = 14;

// Steps since the last walk began, capped at 100. Starting at 100 makes the first press a walk and
// not a dash.
int g_tapCounter = 100;
int g_drainCounter = 0;

// The cursed sword drains 1 HP every 21 steps outside practice mode.
void DrainCursedSword(Actor& player) {
    if (g_liveRecord.leftSword != kCursedSword && g_liveRecord.rightSword != kCursedSword) return;
    if (g_practiceMode != 0) return;
    g_drainCounter += 1;
    if (g_drainCounter <= 20) return;
    g_drainCounter = 0;
    player.hp -= 1;
    if (player.hp < 0) player.hp = 0;
}

// The first actor whose HP has run out goes down; true when one did. Slots are taken as they
// are, active or not.
bool KnockDownTheDead() {
    for (Actor& actor : g_actors) {
        if (actor.hp <= 0 && actor.action != kActKnockdown) {
            actor.animTime = 32.0f;
            actor.action = kActKnockdown;
            return true;
        }
    }
    return false;
}

// A press fewer than 20 steps after a walk began becomes a dash: at counter 12 it dashes, at 25 it
// walks and restarts the count. Changing direction without letting go keeps the current action.
void UpdateWalkState(Actor& player, int d, int p) {
    if (d != 0 && p == 0) {
        if (g_tapCounter < 20) {
            player.action = kActDash;
            player.animTime = 20.0f;
        } else {
            player.animTime = 10.0f;
            player.action = kActWalk;
            g_tapCounter = 0;
        }
    } else if (d == 0 && p != 0) {
        player.action = kActIdle;
    }
}

// SetRotation gives the frame a spin that Direct3D Retained Mode applies at Tick or Move, while
// the SetPosition in MoveForward takes effect at once.
void Turn(Actor& player, float degrees) {
    player.frame->SetRotation(player.frame, 0, 1, 0, degrees * kDegreesToRadians);
}

void MoveForward(Actor& player, float z) {
    player.frame->SetPosition(player.frame, 0, 0, z);
}

// The turn in degrees toward the camera-relative direction d, from v, the camera seen from the
// player; false for the combinations that set no turn.
bool ThirdPersonTurn(int d, const D3DVECTOR& v, float* degrees) {
    // s is also zero when the camera is exactly opposite its goal, so the hard case forces a turn
    // there: for up with v = (0, 0, -3), s is 0 and the result is 2 * (0 - 1) = -2 degrees. With v
    // = (0, 0, 3) the player already walks away from the camera and the turn is 0.
    float s = 0;
    bool hard = false;
    float gain = 2;
    switch (d) {
        case kInputUp:
            s = v.x, hard = v.z < -0.5f, gain = 1;
            break;
        case kInputDown:
            s = -v.x, hard = v.z > 0.5f, gain = 1;
            break;
        case kInputLeft:
            s = -v.z, hard = v.x < -0.5f;
            break;
        case kInputRight:
            s = v.z, hard = v.x > 0.5f;
            break;
        case kInputUp | kInputLeft:
            s = v.x - v.z, hard = v.z - v.x < -0.5f;
            break;
        case kInputUp | kInputRight:
            s = v.x + v.z, hard = -v.z - v.x < -0.5f;
            break;
        case kInputDown | kInputLeft:
            s = -v.x - v.z, hard = v.x + v.z < -0.5f;
            break;
        case kInputDown | kInputRight:
            s = v.z - v.x, hard = v.x - v.z < -0.5f;
            break;
        default:
            return false;
    }
    *degrees = hard ? 2 * (s - 1) : gain * s;
    return true;
}

void SteerThirdPerson(Actor& player, int d, const D3DVECTOR& v) {
    float degrees = 0;
    if (ThirdPersonTurn(d, v, &degrees)) Turn(player, degrees);
    MoveForward(player, player.action == kActDash ? -2 * player.speed : -player.speed);
}

void SteerFirstPerson(Actor& player, int d) {
    const bool dash = player.action == kActDash;
    const bool left = d & kInputLeft, right = d & kInputRight;
    const bool up = d & kInputUp, down = d & kInputDown;
    if ((left && right) || (up && down)) return;
    if (left) Turn(player, dash ? -2.0f : -1.0f);
    if (right) Turn(player, dash ? 2.0f : 1.0f);
    if (up) MoveForward(player, dash ? -2 * player.speed : -player.speed);
    if (down) MoveForward(player, dash ? player.speed : 0.5f * player.speed);
}

}  // namespace

void ControlPlayerMovement() {
    Actor& player = g_actors[0];
    g_tapCounter += 1;
    if (g_tapCounter > 100) g_tapCounter = 100;
    DrainCursedSword(player);
    // A knockdown ends this step for the player even when another actor fell; a second actor
    // without HP has to wait for a later call.
    if (KnockDownTheDead()) return;
    if (player.action > kActDash) return;
    const int d = player.input & 0xF;
    const int p = player.inputHistory[0] & 0xF;
    UpdateWalkState(player, d, p);
    D3DVECTOR v = {};
    g_cameraFrame->GetPosition(player.frame, &v);
    if (d == 0) return;
    if (g_firstPersonView == 0)
        SteerThirdPerson(player, d, v);
    else
        SteerFirstPerson(player, d);
}
