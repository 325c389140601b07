#include "actors/enemy_ai.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "actors/actor.h"
#include "actors/attack_input.h"
#include "actors/motion_dispatch.h"
#include "d3drm/d3drm.h"
#include "engine/options.h"
#include "run/run_state.h"

int32_t g_enemyAiTick[4] = {};
int32_t g_enemyAiWasHit[4] = {};
int32_t g_enemyAiAction[4] = {};

namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// A row written as its actions in ascending order, "action" or "action x count" each:
// "2x10 7x5 9x5". A row that does not fill exactly 20 draws does not compile.
consteval EnemyAiChoiceRow Row(std::string_view text) {
    EnemyAiChoiceRow row{};
    int filled = 0;
    size_t at = 0;
    const auto number = [&] {
        int value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            value = value * 10 + (text[at++] - '0');
        return value;
    };
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const int action = number();
        int count = 1;
        if (at < text.size() && text[at] == 'x') {
            ++at;
            count = number();
        }
        if (action >= kEnemyAiActionCount || filled + count > kEnemyAiDraws)
            throw "an action row holds actions 0-11 in 20 draws";
        for (int i = 0; i < count; ++i)
            row[static_cast<size_t>(filled++)] = action;
    }
    if (filled != kEnemyAiDraws) throw "an action row holds exactly 20 draws";
    return row;
}

using BandRows = std::array<EnemyAiChoiceRow, kEnemyAiBandCount>;

}  // namespace

// Bands: was hit; up to 3; above 3 up to 5; above 5; the player charging within 4.
constexpr std::array<std::array<BandRows, kEnemyAiTypeCount>, 3> g_enemyAiChoices = {{
    {{
        {Row("2x10 7x5 9x5"), Row("0x10 2x5 3 4 7x2 9"), Row("0x5 1x5 2x3 3x2 4x2 7 8 9"),
         Row("0x2 1x10 2x3 5 6 8x2 9"), Row("0x6 2x9 7x2 8 9x2")},
        {Row("2x10 7x5 9x5"), Row("0x5 2x9 3x2 4x2 7x2"), Row("0x6 2x5 3x3 4x3 8x2 9"),
         Row("0x2 1x6 2x2 5x3 6x3 8x2 9x2"), Row("0x6 2x9 7x2 8 9x2")},
        {Row("2x5 8x10 10x5"), Row("0x10 2x4 7x2 8x2 9x2"), Row("0x5 1x5 2x2 5 6 7x2 8x2 9x2"),
         Row("0x2 1x10 2x2 5 6 8x4"), Row("2x8 7x4 8x4 9x4")},
        {Row("2x5 7x5 9x5 10x5"), Row("0x8 2x2 3x2 4x2 7x2 8x2 9x2"),
         Row("0x5 1x5 2x2 5 6 7x2 8x2 9x2"), Row("0x2 1x10 2x2 5 6 8x2 9x2"),
         Row("2x8 7x4 8x4 9x4")},
        {Row("2x5 7x5 8x5 10x5"), Row("0x10 2x4 7x2 9x4"), Row("0x5 1x4 2x3 5 6 7 8x3 9x2"),
         Row("0x2 1x9 2x2 5 6 8x5"), Row("2x8 7x4 9x8")},
        {Row("2x5 7x5 8x5 10x5"), Row("0x10 2x3 7x3 9x4"), Row("0x5 1x4 2x3 5 6 7 8x3 9x2"),
         Row("0x2 1x9 2x2 5 6 8x3 9x2"), Row("2x8 7x4 9x7 10")},
    }},
    {{
        {Row("2x10 7x5 9x5"), Row("0x8 2x2 3x2 4x2 7x3 9x3"),
         Row("0x5 1x3 2x2 3x2 4x2 7x2 8x2 9x2"), Row("0x2 1x10 2x2 5 6 8x2 9x2"),
         Row("2x10 7x4 8x2 9x4")},
        {Row("2x10 7x5 9x5"), Row("0x2 2x6 3x4 4x4 7x4"), Row("0x4 2x2 3x4 4x4 8x3 9x3"),
         Row("0x2 1x4 2x2 5x3 6x3 8x3 9x3"), Row("2x10 7x4 8x2 9x4")},
        {Row("8x10 10x10"), Row("0x9 2x3 7x2 8x4 9x2"), Row("0x5 1x4 2x3 7x2 8x4 9x2"),
         Row("0x2 1x8 2x2 5 6 8x3 9x3"), Row("2x5 7x5 8x5 9x4 10")},
        {Row("7x10 10x10"), Row("0x5 2x2 3x3 4x3 7x2 8x3 9x2"), Row("0x7 2x2 3x2 4x2 7x2 8x3 9x2"),
         Row("0x2 1x8 2x2 5 6 8x3 9x3"), Row("2x5 7x5 8x5 9x4 10")},
        {Row("7x10 10x10"), Row("0x9 2x2 7x4 9x5"), Row("0x5 1x4 2x2 7x2 8x3 9x4"),
         Row("0x2 1x7 5 6 8x5 9x4"), Row("2x5 7x5 9x9 10")},
        {Row("2x5 7x8 10x7"), Row("0x9 2x2 7x4 9x4 10"), Row("0x5 1x3 2x2 5 6 7x2 8x2 9x3 10"),
         Row("0x2 1x7 2x2 5 6 8x3 9x3 10"), Row("2x8 7x4 9x6 10x2")},
    }},
    {{
        {Row("2x10 7x5 9x5"), Row("0x7 2x2 3x2 4x2 7x4 9x3"), Row("0x5 1x3 2 3x2 4x2 7x2 8x3 9x2"),
         Row("0x2 1x10 2x2 5 6 8x2 9x2"), Row("2x10 7x4 8x2 9x4")},
        {Row("2x10 7x5 9x5"), Row("0x2 2x6 3x4 4x4 7x4"), Row("0x4 2x2 3x4 4x3 8x4 9x3"),
         Row("0x2 1x4 2x2 5x3 6x2 8x4 9x3"), Row("2x10 7x4 8x2 9x4")},
        {Row("8x10 10x10"), Row("0x9 2x2 7x3 8x4 9x2"), Row("0x5 1x4 2x2 7x3 8x4 9x2"),
         Row("0x2 1x8 2x2 5 6 8x3 9x3"), Row("2x5 7x5 8x5 9x4 10")},
        {Row("7x10 10x10"), Row("0x5 2x2 3x3 4x2 7x3 8x3 9x2"), Row("0x7 2x2 3x2 4x2 7x2 8x3 9x2"),
         Row("0x2 1x8 2x2 5 6 8x3 9x3"), Row("2x5 7x5 8x5 9x4 10")},
        {Row("7x10 10x10"), Row("0x8 2x2 7x5 9x4 10"), Row("0x5 1x3 2x2 7x3 8x3 9x3 10"),
         Row("0x2 1x7 5 6 8x5 9x3 10"), Row("2x5 7x5 9x9 10")},
        {Row("7x10 10x10"), Row("0x4 2x2 5 6 7x4 9x7 10"), Row("0x2 1x2 2x2 5 6 7x3 8x4 9x4 10"),
         Row("0x2 1x3 5x2 6x2 8x7 9x2 10x2"), Row("2x5 7x5 9x5 10x5")},
    }},
}};

namespace {

Actor& Enemy(int slot) {
    return g_actors[slot];
}

// The player's position in the enemy's own frame: -z ahead of it, x to its side.
D3DVECTOR PlayerRelative(const Actor& enemy) {
    D3DVECTOR rel{};
    if (g_actors[0].frame && enemy.frame) g_actors[0].frame->GetPosition(enemy.frame, &rel);
    return rel;
}

// A turn of `degrees` per step, applied by the scene root's every later move.
void Turn(Actor& enemy, float degrees) {
    enemy.frame->SetRotation(enemy.frame, 0, 1, 0, degrees * kDegreesToRadians);
}

// Forwards by `distance` (models face their local -z); a negative distance steps back.
void Step(Actor& enemy, float distance) {
    enemy.frame->SetPosition(enemy.frame, 0, 0, -distance);
}

void Walk(Actor& enemy) {
    if (enemy.action == kActIdle) enemy.animTime = 10;
    enemy.action = kActWalk;
}

void WalkTurning(int slot, float degrees, float distance) {
    Actor& enemy = Enemy(slot);
    Walk(enemy);
    Turn(enemy, degrees);
    Step(enemy, distance);
}

// Starts attack motion `motion` when the player stands in front, else turns hard towards it;
// either way the next free step draws again.
void Attack(int slot, int motion, float start) {
    Actor& enemy = Enemy(slot);
    const D3DVECTOR rel = PlayerRelative(enemy);
    if (rel.z < 0 && rel.x > -0.8f && rel.x < 0.8f)
        StartMotion(&enemy, motion, start);
    else
        Turn(enemy, -10 * rel.x);
    g_enemyAiTick[slot] = 0;
}

float GroundDistance(const Actor& a, const Actor& b) {
    const float dx = b.pos.x - a.pos.x;
    const float dz = b.pos.z - a.pos.z;
    return std::sqrt(dx * dx + dz * dz);
}

float SightOf(const Actor& enemy) {
    if (g_difficulty == 0) return enemy.sightRange;
    if (g_difficulty == 1) return enemy.sightRange * 1.25f;
    return enemy.sightRange * 1.5f;
}

bool InHitReaction(int action) {
    return action >= kActFlinch && action <= kActStunned;
}

// The action the obvious cases force, or -1 when the table decides.
int ForcedAction(const Actor& player, float d, float sight) {
    if (player.invulnTimer > 0) return kAiBackOff;
    if (d > sight) return kAiFacePlayer;
    if (d > 7) return kAiDash;
    if (player.action == kActKnockdown || player.action == kActHeavyHit ||
        player.action == kActBlowback || (player.animTime > 38 && player.animTime < 45))
        return kAiBackOff;
    if (player.action == kActLaunched && player.animTime < 37.2f) return kAiFacePlayer;
    return -1;
}

int BandOf(int slot, float d) {
    if (g_enemyAiWasHit[slot] == 1) {
        g_enemyAiTick[slot] = 0;
        g_enemyAiWasHit[slot] = 0;
        return kBandWasHit;
    }
    if ((g_holdCounterX > 0 || g_holdCounterZ > 0) && d < 4) return kBandCharged;
    if (d > 5) return kBandFar;
    if (d > 3) return kBandMiddle;
    if (d > 0) return kBandNear;
    return kBandWasHit;
}

int ClampIndex(int value, int count) {
    return value < 0 ? 0 : value >= count ? count - 1 : value;
}

int DrawAction(const Actor& enemy, int band) {
    const int difficulty = ClampIndex(g_difficulty, 3);
    const int aiType = ClampIndex(enemy.aiType, kEnemyAiTypeCount);
    return g_enemyAiChoices[static_cast<size_t>(difficulty)][static_cast<size_t>(aiType)]
                           [static_cast<size_t>(band)][static_cast<size_t>(std::rand() % 20)];
}

}  // namespace

const EnemyAiActionHandler g_enemyAiActions[kEnemyAiActionCount] = {
    RunAiAction00FacePlayer, RunAiAction01Approach, RunAiAction02BackOff, RunAiAction03VeerA,
    RunAiAction04VeerB,      RunAiAction05CircleA,  RunAiAction06CircleB, RunAiAction07Attack0,
    RunAiAction08Attack1,    RunAiAction09Attack2,  RunAiAction10Guard,   RunAiAction11Dash,
};

void RunAiAction00FacePlayer(int slot) {
    Actor& enemy = Enemy(slot);
    enemy.action = kActIdle;
    Turn(enemy, -2 * PlayerRelative(enemy).x);
}

void RunAiAction01Approach(int slot) {
    Actor& enemy = Enemy(slot);
    WalkTurning(slot, -2 * PlayerRelative(enemy).x, enemy.speed);
}

void RunAiAction02BackOff(int slot) {
    Actor& enemy = Enemy(slot);
    WalkTurning(slot, -PlayerRelative(enemy).x, -enemy.speed * 0.5f);
}

void RunAiAction03VeerA(int slot) {
    Actor& enemy = Enemy(slot);
    WalkTurning(slot, PlayerRelative(enemy).z, enemy.speed);
}

void RunAiAction04VeerB(int slot) {
    Actor& enemy = Enemy(slot);
    WalkTurning(slot, -PlayerRelative(enemy).z, enemy.speed);
}

void RunAiAction05CircleA(int slot) {
    WalkTurning(slot, 0.5f, Enemy(slot).speed);
}

void RunAiAction06CircleB(int slot) {
    WalkTurning(slot, -0.5f, Enemy(slot).speed);
}

void RunAiAction07Attack0(int slot) {
    Attack(slot, 0, 80);
}

void RunAiAction08Attack1(int slot) {
    Attack(slot, 1, 90);
}

void RunAiAction09Attack2(int slot) {
    Attack(slot, 2, 100);
}

void RunAiAction10Guard(int slot) {
    g_enemyAiTick[slot] = 0;
    Enemy(slot).invulnTimer = 90;
}

void RunAiAction11Dash(int slot) {
    Actor& enemy = Enemy(slot);
    if (enemy.action == kActIdle) enemy.animTime = 22;
    enemy.action = enemy.kind == kEnemyDeath2 ? kActWalk : kActDash;
    Turn(enemy, -4 * PlayerRelative(enemy).x);
    Step(enemy, enemy.speed * 1.5f);
}

bool UpdateEnemyAi(int slot) {
    if (slot < 1 || slot > 3) return true;
    Actor& enemy = Enemy(slot);
    const Actor& player = g_actors[0];
    if (!enemy.frame || !player.frame) return true;
    if (InHitReaction(enemy.action)) g_enemyAiWasHit[slot] = 1;
    if (enemy.action > kActDash) return true;
    const float d = GroundDistance(enemy, player);
    const int forced = ForcedAction(player, d, SightOf(enemy));
    if (forced >= 0) {
        g_enemyAiAction[slot] = forced;
    } else {
        const int band = BandOf(slot, d);
        if (g_enemyAiTick[slot] == 0) g_enemyAiAction[slot] = DrawAction(enemy, band);
    }
    if (++g_enemyAiTick[slot] > 20) g_enemyAiTick[slot] = 0;
    if (g_practiceMode == 1 && g_freeBattle == 0)
        g_enemyAiAction[slot] = d > 2 ? kAiApproach : kAiFacePlayer;
    const int action = g_enemyAiAction[slot];
    if (action >= 0 && action < kEnemyAiActionCount) g_enemyAiActions[action](slot);
    return true;
}
