#include "strike_check.h"

#include <algorithm>
#include <cstdio>

#include "actors/action_states.h"
#include "actors/hit_resolution.h"
#include "actors/move_set_char0.h"
#include "actors/move_set_char1.h"
#include "d3drm/d3drm.h"
#include "effects/effect_pool.h"
#include "engine/scene_root.h"
#include "field/field_scene.h"
#include "field/map_collision.h"

namespace strikecheck {
namespace {

// The attacker stands on the middle line of the room, well inside it, facing -z with the room's
// length in front of it.
constexpr float kSpotX = 0;
constexpr float kSpotZ = 10;
// A target this large is within reach of every hit source anywhere near the attacker.
constexpr float kEverywhere = 10000;
constexpr float kDistanceStep = 0.1f;
// Beyond the farthest place a hit source reaches: the longest reach a strike gives, and more.
constexpr float kReachMargin = 2.5f;
constexpr float kFarthestTried = 14;
// A motion longer than this has run away.
constexpr int kStepLimit = 6000;

struct Place {
    float x, y, z;
};

void PutAt(Actor& actor, Place at, float facingZ) {
    actor.frame->SetPosition(g_sceneFrame, at.x, at.y, at.z);
    // Models face their local -z: the frame's z axis points away from where it looks.
    actor.frame->SetOrientation(g_sceneFrame, 0, 0, -facingZ, 0, 1, 0);
    actor.frame->SetRotation(g_sceneFrame, 0, 1, 0, 0);
    actor.pos = actor.prevPos = {at.x, at.y, at.z};
    actor.baseHeight = actor.groundHeight = at.y;
    actor.fallTime = actor.riseSpeed = 0;
}

// Idle and unhurt where it was put: a target that neither reacts nor moves.
void Stand(Actor& actor, Place at, float facingZ) {
    PutAt(actor, at, facingZ);
    actor.action = kActIdle;
    actor.animTime = 1.0f;
    actor.invulnTimer = 0;
    actor.stunTimer = 0;
    actor.knockSpeed = 0;
    actor.hp = actor.maxHp;
    if (actor.animSet) actor.animSet->SetTime(1.0f);
}

void ClearLatches(Actor& actor) {
    actor.hitLatch = 0;
    std::fill(std::begin(g_char1HitFlags), std::end(g_char1HitFlags), 0);
}

// The globals the move sets keep between their steps, at their start values.
void ResetMotionState(Actor& actor) {
    actor.effectLatch = 0;
    ClearLatches(actor);
    actor.command = 0;
    for (int32_t& press : actor.pressQueue)
        press = 0;
    g_skillStage = 0;
    g_char1RepeatDone24 = g_char1RepeatDone28 = 0;
    g_char1RushStage = g_char1RushPasses = 0;
    g_char1ShotCount = g_char1AimHold = 0;
    g_char1StanceTimer = 0;
}

void ClearEffects() {
    for (int slot = kStageEffectSlots; slot < kEffectSlotCount; ++slot)
        ReleaseEffect(slot);
}

// The hit sources a motion of `actor` can strike from.
std::vector<IDirect3DRMFrame*> SourcesOf(const Actor& actor) {
    std::vector<IDirect3DRMFrame*> sources;
    for (IDirect3DRMFrame* frame : actor.hitFrames)
        if (frame) sources.push_back(frame);
    if (actor.slot == 0) {
        if (g_playerLeftFootFrame) sources.push_back(g_playerLeftFootFrame);
        if (g_playerRightFootFrame) sources.push_back(g_playerRightFootFrame);
    }
    return sources;
}

std::vector<SourcePlace> PlacesOf(const Actor& actor) {
    std::vector<SourcePlace> places;
    for (IDirect3DRMFrame* source : SourcesOf(actor)) {
        D3DVECTOR p{};
        source->GetPosition(actor.frame, &p);
        places.push_back({p.x, p.y, -p.z});
    }
    return places;
}

// How far in front of the attacker's starting place its farthest hit source is.
float FarthestSourceAhead(const Actor& actor) {
    float farthest = 0;
    for (IDirect3DRMFrame* source : SourcesOf(actor)) {
        D3DVECTOR p{};
        source->GetPosition(g_sceneFrame, &p);
        farthest = std::max(farthest, kSpotZ - p.z);
    }
    return farthest;
}

// The field step's positions for the probing pass: without the push-apart, which a target of
// that size would turn into a throw across the room.
void SyncWithoutPushing(Actor& attacker, Actor& target) {
    for (Actor* actor : {&attacker, &target}) {
        actor->prevPos = actor->pos;
        actor->frame->GetPosition(g_sceneFrame, &actor->pos);
        MoveActor(actor, &g_actorFaces);
    }
}

struct PlayedStep {
    float poseTime;
    bool hit;
    std::vector<SourcePlace> places;
};

struct Played {
    std::vector<PlayedStep> steps;
    float farthest = 0;
};

// Plays the motion against the target standing `distance` in front of the attacker's place.
// Probing, the target is everywhere and the hit latches are opened after every step, so that
// every step on which the handler tests a hit hits.
Played Play(const StrikeCase& c, float distance, bool probing) {
    Actor& attacker = g_actors[c.attacker];
    Actor& target = g_actors[c.target];
    const float ground = attacker.groundHeight;
    const Place home{kSpotX, ground, kSpotZ};
    const Place spot{kSpotX, ground, kSpotZ - distance};
    const float radius = target.radius;
    if (probing) target.radius = kEverywhere;

    ClearEffects();
    Stand(attacker, home, -1);
    ResetMotionState(attacker);
    Stand(target, spot, 1);
    c.start(&attacker);
    const int motion = attacker.motion;

    Played played;
    for (int i = 0; i < kStepLimit; ++i) {
        if (attacker.action != kActMotion || attacker.motion != motion) break;
        Stand(target, spot, 1);
        g_comboHits = 0;
        const float poseTime = attacker.animTime;
        RunActionState(&attacker);
        if (probing) {
            SyncWithoutPushing(attacker, target);
            ClearLatches(attacker);
        } else {
            SyncActorPositions();
        }
        g_sceneFrame->Move(1.0f);
        const bool hit = g_comboHits > 0;
        played.steps.push_back(
            {poseTime, hit, probing ? PlacesOf(attacker) : std::vector<SourcePlace>{}});
        if (probing && hit)
            played.farthest = std::max(played.farthest, FarthestSourceAhead(attacker));
    }

    target.radius = radius;
    g_comboHits = 0;
    ClearEffects();
    Stand(target, spot, 1);
    Stand(attacker, home, -1);
    ResetMotionState(attacker);
    return played;
}

std::vector<HitWindow> WindowsOf(const Played& probe) {
    std::vector<HitWindow> windows;
    for (size_t i = 0; i < probe.steps.size(); ++i) {
        const PlayedStep& step = probe.steps[i];
        if (!step.hit) continue;
        if (windows.empty() || windows.back().last + 1 != i)
            windows.push_back({i, i, step.poseTime, step.poseTime, {}});
        HitWindow& window = windows.back();
        window.last = i;
        window.to = step.poseTime;
        window.places.push_back(step.places);
    }
    return windows;
}

}  // namespace

StrikeOutcome CheckStrike(const StrikeCase& c, bool fullSweep) {
    StrikeOutcome outcome;
    const Played probe = Play(c, 0, true);
    outcome.windows = WindowsOf(probe);
    outcome.landed.assign(outcome.windows.size(), false);
    outcome.landedAt.resize(outcome.windows.size());
    if (outcome.windows.empty()) return outcome;

    const Actor& attacker = g_actors[c.attacker];
    const Actor& target = g_actors[c.target];
    outcome.nearest = attacker.radius + target.radius;
    outcome.farthest = std::min(
        kFarthestTried, std::max(outcome.nearest, probe.farthest + target.radius) + kReachMargin);
    for (float distance = outcome.nearest; distance <= outcome.farthest + 0.001f;
         distance += kDistanceStep) {
        const Played run = Play(c, distance, false);
        for (size_t i = 0; i < run.steps.size(); ++i) {
            if (!run.steps[i].hit) continue;
            // A hit belongs to the last window opened before it: a latch of its own that the
            // first pass could not open again ends a window there after its first step.
            const auto after = std::find_if(outcome.windows.begin(), outcome.windows.end(),
                                            [i](const HitWindow& w) { return w.first > i; });
            if (after == outcome.windows.begin()) {
                ++outcome.strayHits;
                continue;
            }
            const auto w = static_cast<size_t>(after - outcome.windows.begin()) - 1;
            outcome.landed[w] = true;
            if (outcome.landedAt[w].empty() || outcome.landedAt[w].back() != distance)
                outcome.landedAt[w].push_back(distance);
        }
        if (!fullSweep &&
            std::all_of(outcome.landed.begin(), outcome.landed.end(), [](bool b) { return b; }))
            break;
    }
    return outcome;
}

std::string DescribeWindows(const StrikeCase& c, const StrikeOutcome& outcome) {
    std::string text = c.name + ":";
    char line[200];
    for (size_t w = 0; w < outcome.windows.size(); ++w) {
        const HitWindow& window = outcome.windows[w];
        const std::vector<float>& at = outcome.landedAt[w];
        if (at.empty())
            std::snprintf(line, sizeof line, " [%.2f %.2f] never;", window.from, window.to);
        else
            std::snprintf(line, sizeof line, " [%.2f %.2f] %.1f-%.1f (%zu);", window.from,
                          window.to, at.front(), at.back(), at.size());
        text += line;
    }
    return text + "\n";
}

std::string DescribeMisses(const StrikeCase& c, const StrikeOutcome& outcome) {
    std::string text;
    char line[200];
    for (size_t w = 0; w < outcome.windows.size(); ++w) {
        if (outcome.landed[w]) continue;
        const HitWindow& window = outcome.windows[w];
        std::snprintf(line, sizeof line,
                      "%s: the hit window at pose times %.2f-%.2f lands at no distance from %.1f "
                      "to %.1f\n",
                      c.name.c_str(), window.from, window.to, outcome.nearest, outcome.farthest);
        text += line;
        for (size_t s = 0; s < window.places.size(); ++s) {
            std::snprintf(line, sizeof line, "    step %zu:", s);
            text += line;
            for (const SourcePlace& place : window.places[s]) {
                std::snprintf(line, sizeof line, " (side %.2f, up %.2f, ahead %.2f)", place.side,
                              place.up, place.ahead);
                text += line;
            }
            text += "\n";
        }
    }
    if (outcome.strayHits > 0) {
        std::snprintf(line, sizeof line,
                      "%s: %d hits before the first window the first pass found\n", c.name.c_str(),
                      outcome.strayHits);
        text += line;
    }
    return text;
}

}  // namespace strikecheck
