// The span player the event scripts are built from, called step by step as the scripts call it.
#include <gtest/gtest.h>

#include "scenes/event_scene.h"

namespace {

struct SpanCase {
    const char* name;
    float from, to, speed;
    int frames, line, loops;
    float startTime;
    int firstLineStep;  // 0: the line never shows
    int lastLineStep;
    int endStep;  // the call that returns false
    int plays;    // how often the time went back to `from`
    int slack;    // steps the sums of single-precision speeds may shift the end by
};

const SpanCase kSpans[] = {
    {"a still hold", 5, 5, 0.04f, 140, 153, 0, 0, 21, 159, 181, 1, 0},
    {"five plays of 7..9", 7, 9, 0.04f, 140, 7, 4, 0, 21, 159, 256, 5, 5},
    {"frames 0 show no line", 39, 40, 0.01f, 0, 0, 0, 0, 0, 0, 102, 1, 2},
    {"a heart-beat hold", 86, 86, 0.04f, 10, 0, 0, 44, 0, 0, 51, 1, 0},
    {"a short line", 18, 18, 0.08f, 60, 149, 0, 0, 21, 79, 101, 1, 0},
};

TEST(SpanPlayer, EachSpanShowsItsLineInItsWindowAndEndsWhenBothTimeAndStepsAreDone) {
    for (const SpanCase& c : kSpans) {
        SCOPED_TRACE(c.name);
        ResetEventScene();
        g_cutAnimTime = c.startTime;
        int firstLine = 0, lastLine = 0, plays = 0, step = 0;
        float previous = c.startTime;
        bool running = true;
        while (running && step < 10000) {
            ++step;
            g_eventLine = 0;
            running = PlayEventSpan(c.from, c.to, c.speed, c.frames, c.line, c.loops);
            if (g_cutAnimTime == c.from && (step == 1 || previous != c.from)) ++plays;
            previous = g_cutAnimTime;
            if (g_eventLine != 0) {
                EXPECT_EQ(g_eventLine, c.line);
                if (firstLine == 0) firstLine = step;
                lastLine = step;
            }
            EXPECT_GE(g_cutAnimTime, c.from);
            EXPECT_LE(g_cutAnimTime, c.to);
        }
        EXPECT_NEAR(step, c.endStep, c.slack);
        EXPECT_EQ(firstLine, c.firstLineStep);
        EXPECT_EQ(lastLine, c.lastLineStep);
        EXPECT_EQ(plays, c.plays);
        EXPECT_FLOAT_EQ(g_cutAnimTime, c.to) << "a span ends on its last time";
        // The next span starts afresh.
        EXPECT_TRUE(PlayEventSpan(1, 2, 0.04f, 140, 0, 0));
        EXPECT_FLOAT_EQ(g_cutAnimTime, 1.0f);
    }
    ResetEventScene();
}

}  // namespace
