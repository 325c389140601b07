// The soak: the whole game on the headless test host for an hour of game time (by default) of
// seeded random play, roaming the world and fighting, the test clock running as fast as the
// machine allows. Every game minute it prints the resident memory and the live Retained Mode
// objects; at the end a verdict on both, and a non-zero exit when either grows.
//
//   bench_soak [--minutes=N] [--seed=N] [--screen=0-3] [--grow=N] [--threads=1-8]
//
// --threads sets the raster threads (default 1).
// --grow=N holds N more frames and N KiB more memory every game minute, a leak made on purpose:
// the check that the verdict sees growth.
//
// Play: a story run from the title, then random walks, slashes, charged commands (the moves and
// magic), the ring menu and the camera keys. The player is kept alive through its record, and a
// player held in one room for long (a locked guardian room, a wall) is sent through the room's
// exit by the game's own room entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "actors/actor.h"
#include "d3drm/d3drm.h"
#include "engine/graphics_device.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/ring_menu.h"
#include "field/world_grid.h"
#include "raster/raster.h"
#include "support/game_driver.h"
#include "support/story_start.h"

namespace {

using testenv::GameDriver;

constexpr uint32_t kMinuteMs = 60000;
// Game time in one room before the soak sends the player on.
constexpr uint32_t kStallMs = 40000;
// Game time outside play (an event, a door) before the soak presses on with X.
constexpr uint32_t kSceneStallMs = 20000;

struct Options {
    int minutes = 60;
    unsigned seed = 1;
    int screen = 0;
    int grow = 0;
    int threads = 1;
};

bool ParseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const char* value = eq == std::string::npos ? "" : argv[i] + eq + 1;
        int parsed = 0;
        if (name == "--minutes" && ParseInt(value, 1, 24 * 60, parsed)) {
            options.minutes = parsed;
        } else if (name == "--seed" && ParseInt(value, 0, 1 << 30, parsed)) {
            options.seed = static_cast<unsigned>(parsed);
        } else if (name == "--screen" && ParseInt(value, 0, 3, parsed)) {
            options.screen = parsed;
        } else if (name == "--grow" && ParseInt(value, 0, 100000, parsed)) {
            options.grow = parsed;
        } else if (name == "--threads" && ParseInt(value, 1, 8, parsed)) {
            options.threads = parsed;
        } else {
            std::fprintf(stderr, "bench_soak: bad option '%s'\n", argv[i]);
            std::fprintf(stderr,
                         "usage: bench_soak [--minutes=1-1440] [--seed=N] [--screen=0-3] "
                         "[--grow=N] [--threads=1-8]\n");
            return false;
        }
    }
    return true;
}

// Resident memory in KiB, from the second field of /proc/self/statm (in pages).
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    if (!(statm >> size >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Sample {
    int minute;
    long residentKb;
    int objects;
    int room;
    int scene;
    int subState;
};

bool InRingMenu() {
    return g_sceneIndex == kSceneField && g_gameSubState == kSubRingMenu;
}

bool InPlay() {
    return g_sceneIndex == kSceneField && g_gameSubState == kSubPlay && g_actors[0].active;
}

// The random player: one action after another, each a few keys held for a while.
class RandomPlayer {
public:
    RandomPlayer(GameDriver& game, unsigned seed) : game_(game), rng_(seed) {}

    void Act() {
        KeepAlive();
        if (!InPlay()) {
            PressOn();
            return;
        }
        stillOut_ = 0;
        if (RoomOfCell(g_currentCell) != room_) {
            room_ = RoomOfCell(g_currentCell);
            roomSince_ = game_.Now();
        } else if (game_.Now() - roomSince_ > kStallMs) {
            SendOn();
            return;
        }
        switch (Pick(10)) {
            case 0:
            case 1:
            case 2:
                Walk();
                break;
            case 3:
            case 4:
            case 5:
                Slash();
                break;
            case 6:
            case 7:
                Charge();
                break;
            case 8:
                RingMenu();
                break;
            default:
                TurnCamera();
                break;
        }
    }

private:
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }
    uint32_t Between(uint32_t low, uint32_t high) {
        return std::uniform_int_distribution<uint32_t>(low, high)(rng_);
    }
    BYTE Direction() {
        constexpr BYTE kKeys[] = {VK_UP, VK_UP, VK_LEFT, VK_RIGHT, VK_DOWN};
        return kKeys[Pick(5)];
    }
    BYTE Button() { return Pick(2) ? 'X' : 'Z'; }

    // Most held keys run in one jump of the clock (many steps, one frame); some step by step,
    // one frame a step.
    void Hold(uint32_t ms) {
        if (Pick(4) == 0) {
            game_.RunMs(ms);
            return;
        }
        game_.Host().Advance(ms);
        game_.RunMs(1);
    }
    // Runs until `done` or for `ms`, whichever comes first; a wait that may run out.
    void Await(const std::function<bool()>& done, uint32_t ms) {
        const uint32_t end = game_.Now() + ms;
        game_.RunUntil([&] { return done() || game_.Now() >= end; }, ms + 1, "the wait");
    }
    void Tap(BYTE key) {
        game_.Press(key);
        game_.RunSteps(2);
        game_.Release(key);
        game_.RunSteps(2);
    }

    void Walk() {
        const BYTE key = Direction();
        game_.Press(key);
        Hold(Between(300, 2500));
        game_.Release(key);
    }
    void Slash() {
        const int strikes = 1 + Pick(5);
        for (int i = 0; i < strikes; ++i) {
            Tap(Button());
            game_.RunMs(Between(50, 300));
        }
    }
    // A held button charges a command; the direction at its release chooses the move or magic.
    void Charge() {
        const BYTE button = Button();
        game_.Press(button);
        Hold(Between(600, 1800));
        const BYTE key = Direction();
        game_.Press(key);
        game_.RunSteps(3);
        game_.Release(button);
        game_.RunSteps(3);
        game_.Release(key);
        game_.RunMs(Between(500, 2500));
    }
    // C opens the ring; it turns a few entries and is closed again. C closes it only while it
    // takes input, and a C still held after it has closed would open it again.
    void RingMenu() {
        Tap('C');
        for (int i = Pick(4); i > 0; --i) {
            Await([] { return g_ringMenuState == kRingInput || !InRingMenu(); }, 2000);
            Tap(Pick(2) ? VK_LEFT : VK_RIGHT);
        }
        CloseRingMenu();
        game_.RunMs(500);
    }
    void CloseRingMenu() {
        Await([] { return g_ringMenuState == kRingInput || !InRingMenu(); }, 2000);
        if (!InRingMenu()) return;
        game_.Press('C');
        Await([] { return g_ringMenuState != kRingInput || !InRingMenu(); }, 2000);
        game_.Release('C');
        Await([] { return !InRingMenu(); }, 2000);
    }
    void TurnCamera() {
        const BYTE key = Pick(2) ? 'A' : 'D';
        game_.Press(key);
        Hold(Between(200, 1000));
        game_.Release(key);
    }

    void KeepAlive() {
        Actor& player = g_actors[0];
        if (player.active && player.hp < player.maxHp / 2) player.hp = player.maxHp;
    }

    // Outside play: the ring menu is closed, an event or door scene runs on and is skipped with X
    // when it takes long; the title (after an ending) leads into a new story run.
    void PressOn() {
        if (InRingMenu()) {
            CloseRingMenu();
            return;
        }
        if (g_sceneIndex == kSceneTitle) {
            testenv::PlayIntoField(game_);
            return;
        }
        stillOut_ += 500;
        if (stillOut_ > kSceneStallMs) Tap('X');
        game_.RunMs(500);
    }

    // Through an open side of the room, by the exit the game would take there.
    void SendOn() {
        Actor& player = g_actors[0];
        const float y = player.pos.y;
        const D3DVECTOR kBeyond[] = {{16, y, 0}, {-16, y, 0}, {0, y, 16}, {0, y, -16}};
        std::vector<std::pair<int, D3DVECTOR>> exits;
        for (const D3DVECTOR& at : kBeyond) {
            const int next = FindExitCell(g_worldGrid, g_currentCell, at.x, at.y, at.z);
            if (next >= 0) exits.push_back({next, at});
        }
        roomSince_ = game_.Now();
        if (exits.empty()) return;
        const auto& [next, at] = exits[static_cast<size_t>(Pick(static_cast<int>(exits.size())))];
        player.pos = at;
        player.frame->SetPosition(g_sceneFrame, at.x, at.y, at.z);
        RoomRecord& left = g_roomRecords[RoomOfCell(g_currentCell)];
        left.visits = std::min(left.visits + 1, kMaxVisits);
        g_previousCell = g_currentCell;
        g_currentCell = next;
        g_gameSubState = kSubFadeOut;
        game_.RunMs(200);
    }

    GameDriver& game_;
    std::mt19937 rng_;
    int room_ = -1;
    uint32_t roomSince_ = 0;
    uint32_t stillOut_ = 0;
};

// The leak made on purpose: frames and touched memory, kept until the game ends.
class Growth {
public:
    explicit Growth(int perMinute) : perMinute_(perMinute) {}
    ~Growth() { Release(); }
    void Grow() {
        for (int i = 0; i < perMinute_ && g_d3drm; ++i) {
            IDirect3DRMFrame2* frame = nullptr;
            if (SUCCEEDED(g_d3drm->CreateFrame(nullptr, &frame))) frames_.push_back(frame);
        }
        memory_.emplace_back(static_cast<size_t>(perMinute_) * 1024, '\x5a');
    }
    void Release() {
        for (IDirect3DRMFrame2* frame : frames_)
            frame->Release();
        frames_.clear();
        memory_.clear();
    }

private:
    int perMinute_;
    std::vector<IDirect3DRMFrame2*> frames_;
    std::vector<std::string> memory_;
};

Sample TakeSample(int minute) {
    return {minute,       ResidentKb(),  d3drm::LiveObjectCount(), RoomOfCell(g_currentCell),
            g_sceneIndex, g_gameSubState};
}

void PrintSample(const Sample& s) {
    std::printf("minute %3d  resident %7.1f MiB  live objects %6d  room %3d  scene %d.%d\n",
                s.minute, static_cast<double>(s.residentKb) / 1024.0, s.objects, s.room, s.scene,
                s.subState);
    std::fflush(stdout);
}

// Flat: after the warm-up (the first two minutes, or the first one of a shorter run), the highest
// figure of the last minutes (the last quarter, at least one) stays within a margin of the
// warm-up's highest. Memory gets 4 MiB or 5 %, objects 10 % of the warm-up's highest: they vary
// with the room and its enemies and effects, a leak grows without bound.
struct Verdict {
    bool residentFlat;
    bool objectsFlat;
};

template <typename Field>
bool Flat(const std::vector<Sample>& samples, int warmup, Field field, long margin, long percent,
          const char* what) {
    long warmMax = 0;
    long tailMax = 0;
    const int last = samples.back().minute;
    const int tailFrom = std::max(warmup + 1, last - std::max(1, (last - warmup) / 4) + 1);
    for (const Sample& s : samples) {
        if (s.minute <= warmup) warmMax = std::max(warmMax, field(s));
        if (s.minute >= tailFrom) tailMax = std::max(tailMax, field(s));
    }
    const long allowed = warmMax + std::max(margin, warmMax * percent / 100);
    const bool flat = tailMax <= allowed;
    std::printf(
        "%s: highest %ld in the warm-up (minutes 0-%d), %ld in minutes %d-%d, at most "
        "%ld allowed: %s\n",
        what, warmMax, warmup, tailMax, tailFrom, last, allowed, flat ? "flat" : "GROWS");
    return flat;
}

Verdict Judge(const std::vector<Sample>& samples) {
    const int minutes = samples.back().minute;
    const int warmup = minutes > 2 ? 2 : 1;
    return {Flat(
                samples, warmup, [](const Sample& s) { return s.residentKb; }, 4096, 5,
                "resident memory (KiB)"),
            Flat(
                samples, warmup, [](const Sample& s) { return static_cast<long>(s.objects); }, 0,
                10, "live objects")};
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    raster::SetThreadCount(options.threads);
    std::printf("soak: %d game minutes, seed %u, screen mode %d, raster threads %d\n",
                options.minutes, options.seed, options.screen, raster::ThreadCount());

    std::vector<Sample> samples;
    int exitCode = -1;
    {
        GameDriver game({.screen = options.screen, .lightmap = 1});
        // The driver's platform reset draws on one thread, as the tests do.
        raster::SetThreadCount(options.threads);
        if (!testenv::PlayIntoField(game)) {
            std::fprintf(stderr, "soak: the story run did not reach play\n");
            return 1;
        }
        RandomPlayer player(game, options.seed);
        Growth growth(options.grow);
        const uint32_t start = game.Now();
        samples.push_back(TakeSample(0));
        PrintSample(samples.back());
        while (!game.Ended()) {
            player.Act();
            const int minute = static_cast<int>((game.Now() - start) / kMinuteMs);
            if (minute > samples.back().minute) {
                growth.Grow();
                samples.push_back(TakeSample(minute));
                PrintSample(samples.back());
            }
            if (minute >= options.minutes) break;
        }
        if (game.Ended()) std::fprintf(stderr, "soak: the game ended during play\n");
        growth.Release();
        exitCode = game.Quit();
    }
    std::printf("after the game ended: live objects %d, WinMain returned %d\n",
                d3drm::LiveObjectCount(), exitCode);

    const Verdict verdict = Judge(samples);
    const bool driverFailed = ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed();
    if (driverFailed) std::fprintf(stderr, "soak: the game driver reported a failure\n");
    const bool ok = verdict.residentFlat && verdict.objectsFlat && exitCode == 0 &&
                    d3drm::LiveObjectCount() == 0 && !driverFailed;
    std::printf("verdict: %s\n", ok ? "flat" : "FAILED");
    return ok ? 0 : 1;
}
