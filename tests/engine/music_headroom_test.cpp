// The loudness budget of the sound: every piece of the default data set, with all of the game's
// waves playing over it at once, stays below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "dmusic/synth.h"
#include "engine/music.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "support/test_env.h"

namespace {

TEST(MusicHeadroom, NoPieceClipsWithEveryWavePlayingOverIt) {
    if (dmusic::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI soundfont";
    const std::filesystem::path data = TOLLAN_DATA_DIR;
    if (!std::filesystem::exists(data / "midi")) GTEST_SKIP() << "no generated data set";
    host::TestHost& host = testenv::ResetPlatform();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(data);
    g_soundOption = 1;
    ASSERT_TRUE(InitDirectSound(nullptr));
    ASSERT_TRUE(InitDirectMusic());
    ASSERT_TRUE(LoadWaves());
    ASSERT_TRUE(LoadMidis());

    constexpr size_t kBlock = 1024;
    constexpr size_t kTenth = host::kAudioRate / 10;
    // Eight seconds of each piece with every wave restarted ten times a second.
    constexpr size_t kFrames = host::kAudioRate * 8;
    for (int piece = 0; piece < static_cast<int>(std::size(g_midiPaths)); ++piece) {
        PlayMusic(piece, 0);
        size_t clipped = 0;
        int peak = 0;
        for (size_t done = 0; done < kFrames; done += kBlock) {
            if (done % kTenth < kBlock) {
                for (int wave = 0; wave < static_cast<int>(std::size(g_wavePaths)); ++wave)
                    PlayWave(wave);
            }
            for (int16_t sample : host.RenderAudio(kBlock)) {
                const int magnitude = std::abs(static_cast<int>(sample));
                peak = std::max(peak, magnitude);
                if (magnitude >= 32767) ++clipped;
            }
        }
        EXPECT_EQ(clipped, 0u) << "piece " << piece << ": " << clipped << " of " << kFrames * 2
                               << " samples at full scale";
        EXPECT_GT(peak, 16384) << "piece " << piece << " is squeezed to a whisper";
    }
    ShutdownDirectMusic();
    ShutdownDirectSound();
    g_soundOption = 0;
    std::filesystem::current_path(previous);
}

}  // namespace
