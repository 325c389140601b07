#pragma once
// Helpers of the story's scenarios: a story run brought into the field, and a recorder of what a
// running cut-scene shows step by step (its subtitle lines, its animation time, the letterbox).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/winmain.h"
#include "field/field_scene.h"
#include "scenes/event_scene.h"
#include "support/game_driver.h"

namespace story {

constexpr uint32_t kLongLimitMs = 400000;

inline bool InPlay() {
    return g_sceneIndex == kSceneField && g_gameSubState == kSubPlay;
}

// Story from the title with X held: the opening is skipped to its fade-out, the first character
// confirmed, and play begins in room 1.
inline bool StartStoryInField(testenv::GameDriver& game) {
    game.Press('X');
    const bool field = game.RunUntil([] { return g_sceneIndex == kSceneField; }, 120000,
                                     "the field after the opening");
    game.Release('X');
    return field && game.RunUntil(InPlay, 10000, "play");
}

// The name of a Retained Mode frame.
inline std::string FrameName(IDirect3DRMFrame* frame) {
    if (!frame) return "";
    char name[64] = {};
    DWORD size = sizeof name;
    if (FAILED(frame->GetName(&size, name))) return "";
    return name;
}

// What one cut-scene showed.
struct CutTrace {
    int event = -1;
    std::vector<int> lines;  // the subtitle lines shown, each once per appearance
    float maxTime = 0;
    bool barsBlack = true;   // the letterbox bars of every frame were black where no text is
    bool textInBar = false;  // some frame drew a subtitle into the lower bar
    int frames = 0;
};

// The rows of the top bar, and whether a frame's top bar is black.
inline bool TopBarBlack(const host::CapturedFrame& frame) {
    const int rows = 5 * frame.height / 60;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.pixels[static_cast<size_t>(y * frame.width + x)] != 0) return false;
    return true;
}

inline bool BottomBarHasText(const host::CapturedFrame& frame) {
    for (int y = 55 * frame.height / 60; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.pixels[static_cast<size_t>(y * frame.width + x)] != 0) return true;
    return false;
}

// Runs the cut-scene `scene` of number `index` (g_cutIndex) until it has given way, recording it.
inline CutTrace RecordCutScene(testenv::GameDriver& game, int scene, int index) {
    CutTrace trace;
    trace.event = index;
    int lastPresent = game.Host().PresentCount();
    const int64_t startSteps = game.StepsRun();
    game.RunUntil(
        [&] {
            if (g_sceneIndex != scene || g_cutIndex != index) return true;
            // The line of the scene before stays until the first step clears it.
            if (game.StepsRun() == startSteps) return false;
            if (g_eventLine != 0 && (trace.lines.empty() || trace.lines.back() != g_eventLine))
                trace.lines.push_back(g_eventLine);
            if (g_eventLine == 0 && !trace.lines.empty() && trace.lines.back() != 0)
                trace.lines.push_back(0);
            if (g_cutAnimTime > trace.maxTime) trace.maxTime = g_cutAnimTime;
            if (game.Host().PresentCount() != lastPresent) {
                lastPresent = game.Host().PresentCount();
                trace.frames += 1;
                const host::CapturedFrame& frame = game.LastFrame();
                trace.barsBlack = trace.barsBlack && TopBarBlack(frame);
                trace.textInBar = trace.textInBar || BottomBarHasText(frame);
            }
            return false;
        },
        kLongLimitMs, "the end of cut-scene " + std::to_string(index));
    // Only the shown lines count: the gaps between them are dropped.
    std::vector<int> shown;
    for (int line : trace.lines)
        if (line != 0) shown.push_back(line);
    trace.lines = shown;
    return trace;
}

}  // namespace story
