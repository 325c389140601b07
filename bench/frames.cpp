// Real frames of play: the story runs of the whole-game tests (every difficulty with the first
// two characters) played through the real program at 800 x 600 with the default options, the
// field's play at the game's own pace, so that every field call runs one step and draws the
// frame a player sees. The events, fades and picture scenes run fast, as in the tests.
//
// Prints per run and over all runs the median, the 99th percentile and the slowest of those
// field frames, each timed as the game thread's processor time of its call (the wall time
// beside it), and the heaviest frames with what they hold. Then the kept scenes: frames of the
// runs, each drawn again --repeat times once its run has reached it, with the fastest and the
// median render (RenderFieldFrame alone, without the step).
//
//   bench_frames [--threads=N] [--runs=all|scenes|D:C,...] [--repeat=N] [--top=N] [--csv=FILE]
//
// --threads sets the raster threads (default 1: pin the program with taskset for one-core
// figures); --runs plays every story (all, the default), only the runs of the kept scenes
// (scenes), or the listed difficulty:character pairs; --csv writes every frame's figures and
// what it held.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "effects/effect_pool.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_render.h"
#include "field/world_grid.h"
#include "raster/raster.h"
#include "threads_flag.h"
#include "whole_game/story_run.h"

namespace {

using testenv::GameDriver;

struct Run {
    int difficulty;
    int character;
};

// Frames closer than this to a heavier one belong to its stretch in the list of heaviest frames.
constexpr int kStretchFrames = 300;

constexpr Run kStoryRuns[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};

constexpr const char* kKindNames[] = {
    "free",        "shadow",       "hand trail",     "flash",     "burst",     "burst up",
    "burst ahead", "burst back",   "rise",           "whirlwind", "aura",      "shot",
    "sword trail", "lightning",    "lightning walk", "sparks",    "arc shot",  "bomb",
    "meteor",      "ice crystals", "gather",         "ring shot", "dust ring", "blast",
    "stun bolt",   "ice crystal",
};

double Ms(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// What a frame held: the room, the enemies standing, the effects alive (beyond the seven stage
// effects) by kind, and how near the camera the nearest of them was.
struct Content {
    int room = 0;
    int enemies = 0;
    int effects = 0;
    float nearest = 0;
    int count[26] = {};  // live effects by kind
    std::string kinds;
};

Content ContentNow() {
    Content c;
    c.room = RoomOfCell(g_currentCell);
    for (int slot = 1; slot <= 3; ++slot)
        c.enemies += g_actors[slot].active ? 1 : 0;
    std::map<int, int> kinds;
    c.nearest = 1e9f;
    for (int slot = kStageEffectSlots; slot < kEffectSlotCount; ++slot) {
        const EffectSlot& e = g_effects[slot];
        if (e.state == kEffectFree || !e.frame) continue;
        ++c.effects;
        ++kinds[e.kind];
        if (e.kind >= 0 && e.kind <= 25) ++c.count[e.kind];
        D3DVECTOR at{};
        if (e.frame->GetPosition(g_cameraFrame, &at) == D3DRM_OK)
            c.nearest = std::min(c.nearest, std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z));
    }
    for (const auto& [kind, count] : kinds) {
        if (!c.kinds.empty()) c.kinds += ", ";
        c.kinds += kind >= 0 && kind <= 25 ? kKindNames[kind] : "?";
        if (count > 1) c.kinds += " x" + std::to_string(count);
    }
    if (c.effects == 0) c.nearest = 0;
    return c;
}

struct Frame {
    int number;  // field frames of the run drawn before it
    double cpuMs, wallMs;
    Content content;
};

// The benchmark scenes: in a story run, the heaviest field frame (by its call's processor time)
// of those that hold what the scene names, drawn again --repeat times when the run reaches it.
// Chosen from the heaviest frames of the six runs; named by what they hold rather than by their
// number, so that a scene stays what it is when the game's steps change.
struct Scene {
    const char* name;
    Run run;
    bool (*holds)(const Content& c);
};

constexpr Scene kScenes[] = {
    {"last boss: bursts and ice",
     {0, 0},
     [](const Content& c) {
         return c.room == 78 && c.count[kEffectBurst] > 0 && c.count[kEffectIceCrystals] > 0;
     }},
    {"last boss: bombs",
     {2, 1},
     [](const Content& c) { return c.room == 78 && c.count[kEffectBomb] > 0; }},
    {"last boss: lightning",
     {1, 1},
     [](const Content& c) { return c.room == 78 && c.count[kEffectLightning] > 0; }},
    {"guardian's bombs",
     {0, 1},
     [](const Content& c) { return c.room == 52 && c.count[kEffectBomb] > 0; }},
    {"last boss: walking bolts",
     {0, 1},
     [](const Content& c) { return c.room == 78 && c.count[kEffectLightningMoving] > 0; }},
    {"burst near the camera",
     {2, 1},
     [](const Content& c) {
         return c.room != 78 && c.room != 52 && c.count[kEffectBurst] > 0 && c.nearest < 7;
     }},
    // Every character standing keeps its aura.
    {"a room without effects",
     {0, 1},
     [](const Content& c) { return c.effects == c.count[kEffectChargeAura]; }},
};

struct Timing {
    double fastest, median;
};

// A scene's frame drawn again: how long a render took, and what the frame held.
struct SceneResult {
    bool found = false;
    Frame frame{};
    Timing cpu{}, wall{};
};

Timing Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

// The field frames of one run: watched at every Sleep of the game, where the call before has
// just ended.
class FrameWatch {
public:
    FrameWatch(GameDriver& game, const Run& run, int repeat) : run_(run), repeat_(repeat) {
        game.Host().EverySleep([this](host::TestHost& host) {
            Watch(host);
            return true;
        });
    }
    const std::vector<Frame>& Frames() const { return frames_; }
    const SceneResult& Result(size_t scene) const { return scenes_[scene]; }

private:
    static constexpr double kStepMs = 16.66;

    void Watch(host::TestHost& host) {
        const double cpu = Ms(CLOCK_THREAD_CPUTIME_ID) - callCpu_;
        const double wall = Ms(CLOCK_MONOTONIC) - callWall_;
        const double steps = (g_nextTickTime - lastTick_) / kStepMs;
        const bool drew = host.PresentCount() == lastPresent_ + 1;
        if (drew && g_sceneIndex == kSceneField && started_ && std::fabs(steps - 1.0) < 0.01) {
            frames_.push_back({static_cast<int>(frames_.size()), cpu, wall, ContentNow()});
            for (size_t i = 0; i < std::size(kScenes); ++i) {
                const Scene& scene = kScenes[i];
                SceneResult& best = scenes_[i];
                if (scene.run.difficulty != run_.difficulty ||
                    scene.run.character != run_.character || !scene.holds(frames_.back().content) ||
                    (best.found && best.frame.cpuMs >= frames_.back().cpuMs)) {
                    continue;
                }
                DrawAgain(best, frames_.back());
            }
        }
        started_ = true;
        lastTick_ = g_nextTickTime;
        lastPresent_ = host.PresentCount();
        callCpu_ = Ms(CLOCK_THREAD_CPUTIME_ID);
        callWall_ = Ms(CLOCK_MONOTONIC);
    }

    // The frame just drawn, drawn again: the render alone, without the step.
    void DrawAgain(SceneResult& result, const Frame& frame) {
        std::vector<double> cpu, wall;
        for (int i = 0; i < repeat_; ++i) {
            const double c = Ms(CLOCK_THREAD_CPUTIME_ID), w = Ms(CLOCK_MONOTONIC);
            RenderFieldFrame();
            cpu.push_back(Ms(CLOCK_THREAD_CPUTIME_ID) - c);
            wall.push_back(Ms(CLOCK_MONOTONIC) - w);
        }
        result = {true, frame, Summarise(cpu), Summarise(wall)};
    }

    Run run_;
    int repeat_;
    std::vector<Frame> frames_;
    SceneResult scenes_[std::size(kScenes)];
    bool started_ = false;
    double lastTick_ = 0;
    int lastPresent_ = 0;
    double callCpu_ = 0, callWall_ = 0;
};

struct Played {
    std::vector<Frame> frames;
    std::vector<SceneResult> scenes;  // by kScenes
};

// The story of `run` from the title to its ending, drawn with `threads` raster threads, the
// field frames of its play watched.
Played PlayStory(const Run& run, int repeat, int threads) {
    GameDriver game({.difficulty = run.difficulty, .screen = 3});
    // The driver's platform reset draws on one thread, as the tests do.
    raster::SetThreadCount(threads);
    storyrun::Clock clock(game);
    clock.Pace(storyrun::kPictureMs);
    storyrun::StartStoryFromTitle(game);
    storyrun::ChooseCharacter(game, run.character);
    if (!game.RunUntil(world::InPlay, storyrun::kLimitMs, "play in room 1")) return {};
    clock.Pace(storyrun::kFastMs);
    clock.KeepOwnPaceInPlay();
    FrameWatch watch(game, run, repeat);
    storyrun::Fighter fighter(game, run.character);
    storyrun::PlayRoute(game, clock, fighter, run.character);
    if (g_sceneIndex != kSceneEnding) {
        std::fprintf(stderr, "run %d:%d did not reach the ending\n", run.difficulty, run.character);
    }
    game.Quit();
    Played played{watch.Frames(), {}};
    for (size_t i = 0; i < std::size(kScenes); ++i)
        played.scenes.push_back(watch.Result(i));
    return played;
}

double Percentile(std::vector<double> ms, double p) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    const size_t at =
        std::min(ms.size() - 1, static_cast<size_t>(p * static_cast<double>(ms.size())));
    return ms[at];
}

void PrintFigures(const char* label, const std::vector<Frame>& frames) {
    std::vector<double> cpu, wall;
    for (const Frame& f : frames) {
        cpu.push_back(f.cpuMs);
        wall.push_back(f.wallMs);
    }
    std::printf(
        "%-10s %7zu frames  cpu p50 %6.3f  p99 %6.3f  max %7.3f ms   wall p50 %6.3f  p99 %6.3f  "
        "max %7.3f ms\n",
        label, frames.size(), Percentile(cpu, 0.5), Percentile(cpu, 0.99), Percentile(cpu, 1),
        Percentile(wall, 0.5), Percentile(wall, 0.99), Percentile(wall, 1));
}

struct Options {
    int threads = 1;
    int repeat = 50;
    int top = 15;
    std::string csv;  // every frame's figures and content, when named
    std::vector<Run> runs;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    std::string runs = "all";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* flag) -> const char* {
            const size_t n = std::strlen(flag);
            return arg.compare(0, n, flag) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("--repeat=")) {
            options.repeat = std::max(1, std::atoi(v));
        } else if (const char* v = value("--top=")) {
            options.top = std::max(0, std::atoi(v));
        } else if (const char* v = value("--runs=")) {
            runs = v;
        } else if (const char* v = value("--csv=")) {
            options.csv = v;
        } else {
            std::fprintf(stderr,
                         "usage: bench_frames [--threads=N] [--runs=all|scenes|D:C,...] "
                         "[--repeat=N] [--top=N] [--csv=FILE]\n");
            return false;
        }
    }
    for (const Run& run : kStoryRuns) {
        bool wanted = runs == "all";
        if (runs == "scenes") {
            for (const Scene& scene : kScenes)
                wanted |=
                    scene.run.difficulty == run.difficulty && scene.run.character == run.character;
        }
        const std::string pair =
            std::to_string(run.difficulty) + ":" + std::to_string(run.character);
        for (size_t at = runs.find(pair); at != std::string::npos; at = runs.find(pair, at + 1))
            wanted |= (at == 0 || runs[at - 1] == ',') &&
                      (at + pair.size() == runs.size() || runs[at + pair.size()] == ',');
        if (wanted) options.runs.push_back(run);
    }
    if (options.runs.empty()) {
        std::fprintf(stderr, "bench_frames: no story run chosen by --runs=%s\n", runs.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!TakeThreadsFlag(argc, argv, 1, options.threads) || !ParseOptions(argc, argv, options))
        return 2;
    raster::SetThreadCount(options.threads);
    std::printf("bench_frames: 800 x 600, raster threads %d, %zu story runs\n",
                raster::ThreadCount(), options.runs.size());
    std::fflush(stdout);

    std::vector<Frame> all;
    std::vector<std::pair<Run, Frame>> heaviest;
    std::vector<std::pair<Run, std::vector<Frame>>> perRun;
    std::vector<SceneResult> scenes(std::size(kScenes));
    FILE* csv = options.csv.empty() ? nullptr : std::fopen(options.csv.c_str(), "w");
    if (csv) std::fprintf(csv, "run,frame,cpu_ms,wall_ms,room,enemies,effects,nearest,kinds\n");
    for (const Run& run : options.runs) {
        Played played = PlayStory(run, options.repeat, options.threads);
        for (const Frame& f : played.frames) {
            all.push_back(f);
            heaviest.emplace_back(run, f);
            if (csv) {
                std::fprintf(csv, "%d:%d,%d,%.4f,%.4f,%d,%d,%d,%.2f,\"%s\"\n", run.difficulty,
                             run.character, f.number, f.cpuMs, f.wallMs, f.content.room,
                             f.content.enemies, f.content.effects, f.content.nearest,
                             f.content.kinds.c_str());
            }
        }
        for (size_t i = 0; i < scenes.size(); ++i)
            if (played.scenes[i].found) scenes[i] = played.scenes[i];
        perRun.emplace_back(run, std::move(played.frames));
    }
    if (csv) std::fclose(csv);
    std::printf("field frames (one step and its frame per call):\n");
    for (const auto& [run, frames] : perRun) {
        const std::string label =
            "run " + std::to_string(run.difficulty) + ":" + std::to_string(run.character);
        PrintFigures(label.c_str(), frames);
    }
    PrintFigures("all runs", all);

    // The heaviest frame of each stretch of heavy frames: those within a few seconds of a
    // heavier one listed are left out.
    std::sort(heaviest.begin(), heaviest.end(),
              [](const auto& a, const auto& b) { return a.second.cpuMs > b.second.cpuMs; });
    std::vector<std::pair<Run, Frame>> listed;
    for (const auto& candidate : heaviest) {
        if (listed.size() >= static_cast<size_t>(options.top)) break;
        const bool near = std::any_of(listed.begin(), listed.end(), [&](const auto& l) {
            return l.first.difficulty == candidate.first.difficulty &&
                   l.first.character == candidate.first.character &&
                   std::abs(l.second.number - candidate.second.number) < kStretchFrames;
        });
        if (!near) listed.push_back(candidate);
    }
    heaviest = listed;
    std::printf("heaviest frames (one per stretch of %d frames):\n", kStretchFrames);
    for (const auto& [run, f] : heaviest) {
        std::printf(
            "  run %d:%d frame %6d  cpu %7.3f ms  wall %7.3f ms  room %2d  %d enemies  "
            "%2d effects (nearest %4.1f): %s\n",
            run.difficulty, run.character, f.number, f.cpuMs, f.wallMs, f.content.room,
            f.content.enemies, f.content.effects, f.content.nearest, f.content.kinds.c_str());
    }
    std::printf("scenes (each frame drawn again %d times: the render alone, without the step):\n",
                options.repeat);
    for (size_t i = 0; i < scenes.size(); ++i) {
        const SceneResult& r = scenes[i];
        const Run& run = kScenes[i].run;
        const bool played =
            std::any_of(options.runs.begin(), options.runs.end(), [&](const Run& p) {
                return p.difficulty == run.difficulty && p.character == run.character;
            });
        if (!played) continue;
        if (!r.found) {
            // The run no longer holds what the scene names: its test is out of date.
            std::printf("  %-26s run %d:%d  not found: no field frame of the run holds it\n",
                        kScenes[i].name, run.difficulty, run.character);
            continue;
        }
        std::printf(
            "  %-26s run %d:%d frame %6d  render cpu %7.3f ms (median %7.3f)  wall "
            "%7.3f ms (median %7.3f)  its call %7.3f ms\n",
            kScenes[i].name, kScenes[i].run.difficulty, kScenes[i].run.character, r.frame.number,
            r.cpu.fastest, r.cpu.median, r.wall.fastest, r.wall.median, r.frame.cpuMs);
        std::printf("  %26s room %d, %d enemies, %d effects (nearest %.1f): %s\n", "",
                    r.frame.content.room, r.frame.content.enemies, r.frame.content.effects,
                    r.frame.content.nearest, r.frame.content.kinds.c_str());
    }
    const bool failed = ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed();
    if (failed) std::fprintf(stderr, "bench_frames: the game driver reported a failure\n");
    return failed ? 1 : 0;
}
