// Recorded combos on the records: the three files written and read back, hostile files and the
// playback each gives, writes and reads that fail, the rules of playback (its end, its cut-off,
// the escape move) and of recording (the wait, the idle end, the full input area).
#include "actors/combo_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "encoding/cp932.h"
#include "engine/input.h"
#include "engine/text_font.h"
#include "host/faults.h"
#include "run/run_state.h"
#include "support/child_process.h"
#include "support/test_env.h"
#include "win32/files.h"

namespace {

using Words = std::vector<int32_t>;

std::string FileBytesOf(const std::string& name, const Words& words) {
    std::string bytes = name;
    bytes.resize(kComboNameBytes, '\0');
    for (int32_t word : words) {
        for (int b = 0; b < 4; ++b)
            bytes += static_cast<char>(static_cast<uint32_t>(word) >> (8 * b) & 0xFF);
    }
    return bytes;
}

Words InputOf(const ComboRecord& combo) {
    return Words(std::begin(combo.input), std::end(combo.input));
}

class ComboFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        std::filesystem::create_directory(folder_.Path() / "combo");
        ResetState();
    }
    void TearDown() override {
        faults::ClearAll();
        EXPECT_EQ(win32::OpenFileCount(), 0) << "every file opened is closed";
        ResetState();
    }
    static void ResetState() {
        for (ComboRecord& combo : g_combos)
            combo = {};
        g_comboPlayState = g_comboRecordState = 0;
        g_selectedCombo = 0;
        g_playerCharacter = 0;
        g_actors[0] = Actor{};
    }

    std::string FileBytes(int slot) const { return folder_.Read(g_comboFilePaths[slot]); }
    void WriteFile(int slot, const std::string& bytes) const {
        folder_.Write(g_comboFilePaths[slot], bytes);
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host_->Boxes())
            texts.push_back(box.text);
        return texts;
    }
    std::vector<std::string> FilesInComboFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path() / "combo"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // One field step of playback with `polled` as the polled input: the word the player gets.
    static int32_t PlayStep(int32_t polled = 0) {
        Actor& player = g_actors[0];
        player.inputHistory[0] = player.input;
        player.input = polled;
        PlayComboInput();
        return player.input;
    }
    // Requests a playback of the selected combo and plays it to its end, at most `limit` steps:
    // the words played.
    static Words PlayBack(int limit = kComboInputCount + 10) {
        Words played;
        g_comboPlayState = 1;
        for (int step = 0; step < limit && g_comboPlayState != 0; ++step) {
            const int32_t word = PlayStep();
            played.push_back(word);
        }
        EXPECT_EQ(g_comboPlayState, 0) << "the playback ends by itself";
        return played;
    }
    // One field step of recording in practice mode with `polled` as the polled input.
    static void RecordStep(int32_t polled) {
        Actor& player = g_actors[0];
        player.inputHistory[0] = player.input;
        player.input = polled;
        PlayComboInput();
        RecordComboInput();
    }

    host::TestHost* host_ = nullptr;
    testenv::ScratchDir folder_;
};

TEST_F(ComboFilesTest, EverySlotComesBackFromItsFileAsItWasWritten) {
    const char* names[] = {"ONE", "TWO\x82\xa0", "three"};
    for (int slot = 0; slot < kComboSlotCount; ++slot) {
        ComboRecord& combo = g_combos[slot];
        std::strncpy(combo.name, names[slot], kComboNameBytes);
        for (int i = 0; i < kComboInputCount; ++i)
            combo.input[i] = (i * 7 + slot) & 0x3F;
        combo.input[kComboInputCount - 1] = static_cast<int32_t>(0x80000800u + slot);
        g_selectedCombo = slot;
        ASSERT_TRUE(SaveComboFile());
    }
    EXPECT_TRUE(host_->Boxes().empty());
    ComboRecord written[kComboSlotCount];
    std::memcpy(written, g_combos, sizeof written);
    for (int slot = 0; slot < kComboSlotCount; ++slot) {
        EXPECT_EQ(FileBytes(slot), FileBytesOf(names[slot], InputOf(written[slot])))
            << "slot " << slot << ": the name, then 600 little-endian words";
    }
    EXPECT_EQ(FilesInComboFolder().size(), 3u) << "no temporary file stays";

    for (ComboRecord& combo : g_combos)
        combo = {};
    ASSERT_TRUE(LoadComboFiles());
    EXPECT_EQ(std::memcmp(g_combos, written, sizeof written), 0);
}

// A hostile file in slot 0 over a record that held an older combo: what a read leaves and what
// the playback then plays.
TEST_F(ComboFilesTest, HostileFilesGiveABoundedPlayback) {
    const Words older(kComboInputCount, kInputLeft);
    Words everyEnd(kComboInputCount, kInputComboEnd | kInputX);
    Words noEnd(kComboInputCount, kInputUp | kInputZ);
    noEnd[0] = kInputComboEnd;  // word 0 is played whatever it holds
    const std::string fullName(kComboNameBytes, 'N');
    struct Case {
        const char* what;
        std::string bytes;
        Words played;
        int nameLength;
    };
    Words shortPlayed = older;
    shortPlayed[0] = kInputRight;
    shortPlayed[1] = kInputDown;
    std::string shortFile = FileBytesOf("AB", {kInputRight, kInputDown});
    shortFile += '\x01';  // a word cut off after its first byte
    shortPlayed[2] = (older[2] & ~0xFF) | 1;
    const Case cases[] = {
        {"empty: the older combo stays", "", older, 3},
        {"short: its bytes over the older combo", shortFile, shortPlayed, 2},
        {"no NUL in the name", FileBytesOf(fullName, Words(kComboInputCount, 0)),
         Words(kComboInputCount, 0), kComboNameBytes},
        {"every word with the end bit: only word 0", FileBytesOf("E", everyEnd),
         Words{kInputComboEnd | kInputX}, 1},
        {"no end bit: all 600 words and no further", FileBytesOf("F", noEnd), noEnd, 1},
        {"longer than a record: the rest is not read",
         FileBytesOf("G", everyEnd) + std::string(5000, '\xff'), Words{kInputComboEnd | kInputX},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComboRecord& combo = g_combos[0];
        combo = {};
        std::strcpy(combo.name, "OLD");
        std::copy(older.begin(), older.end(), combo.input);
        WriteFile(0, c.bytes);
        ASSERT_TRUE(LoadComboFiles());
        EXPECT_EQ(TextLength(combo.name, kComboNameBytes), c.nameLength)
            << "a name is drawn within its 20 bytes";
        EXPECT_EQ(PlayBack(), c.played);
    }
    EXPECT_TRUE(host_->Boxes().empty());
}

TEST_F(ComboFilesTest, AMissingFileIsCreatedEmptyAndKeepsTheRecord) {
    std::strcpy(g_combos[1].name, "KEPT");
    g_combos[1].input[5] = kInputZ;
    ASSERT_TRUE(LoadComboFiles());
    for (int slot = 0; slot < kComboSlotCount; ++slot)
        EXPECT_EQ(FileBytes(slot), "") << "slot " << slot;
    EXPECT_STREQ(g_combos[1].name, "KEPT");
    EXPECT_EQ(g_combos[1].input[5], kInputZ);
}

TEST_F(ComboFilesTest, AReadFailureStopsAtItsSlotWithItsBox) {
    for (int slot = 0; slot < kComboSlotCount; ++slot)
        WriteFile(slot, FileBytesOf("NEW", Words(kComboInputCount, kInputX)));
    for (ComboRecord& combo : g_combos)
        std::strcpy(combo.name, "OLD");
    faults::FailCall("ReadFile", 1, 1);
    EXPECT_FALSE(LoadComboFiles());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8("読み込み失敗")});
    EXPECT_STREQ(g_combos[0].name, "NEW");
    EXPECT_STREQ(g_combos[1].name, "OLD") << "the failed slot";
    EXPECT_STREQ(g_combos[2].name, "OLD") << "not read after the failure";
}

TEST_F(ComboFilesTest, WithoutTheComboFolderReadsAndWritesFailWithTheirBoxes) {
    std::filesystem::remove_all(folder_.Path() / "combo");
    std::strcpy(g_combos[0].name, "MEMORY");
    EXPECT_FALSE(LoadComboFiles());
    EXPECT_FALSE(SaveComboFile());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{cp932::ToUtf8("読み込み失敗"),
                                                    cp932::ToUtf8("書き込み失敗")}));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "combo")) << "the game makes no folder";
    g_combos[0].input[0] = kInputUp;
    g_combos[0].input[1] = kInputComboEnd;
    EXPECT_EQ(PlayBack(), Words{kInputUp}) << "playback works from the record in memory";
}

TEST_F(ComboFilesTest, AWriteFailingHalfWayLeavesThePreviousFileWhole) {
    g_selectedCombo = 2;
    std::strcpy(g_combos[2].name, "PREVIOUS");
    g_combos[2].input[0] = kInputX;
    ASSERT_TRUE(SaveComboFile());
    const std::string previous = FileBytes(2);
    struct Case {
        const char* call;
        int skip;
    };
    const Case cases[] = {
        {"CreateFileA", 0}, {"WriteFile", 0}, {"FlushFileBuffers", 0}, {"MoveFileExA", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        host_ = &testenv::ResetPlatform();
        std::strcpy(g_combos[2].name, "NEWER");
        g_combos[2].input[0] = kInputZ;
        faults::FailCall(c.call, c.skip, 1);
        EXPECT_FALSE(SaveComboFile());
        faults::ClearAll();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8("書き込み失敗")});
        EXPECT_EQ(FileBytes(2), previous) << "the old combo is whole";
        EXPECT_EQ(FilesInComboFolder(), std::vector<std::string>{"combo3.dat"})
            << "the temporary file is removed";
        EXPECT_STREQ(g_combos[2].name, "NEWER") << "the record in memory stays";
    }
}

TEST_F(ComboFilesTest, AWriteBeyondTheFileSizeLimitFailsAsOnAFullDisk) {
    g_selectedCombo = 1;
    std::strcpy(g_combos[1].name, "PREVIOUS");
    ASSERT_TRUE(SaveComboFile());
    const std::string previous = FileBytes(1);
    std::strcpy(g_combos[1].name, "NEWER");
    // In a child: the limit (ulimit -f) must not reach the test's own files.
    testenv::ChildOutcome outcome = testenv::RunInChild([&](const auto& report) {
        const struct rlimit limit = {1000, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        report(SaveComboFile() ? "saved" : "refused");
        for (const std::string& text : BoxTexts())
            report(" " + text);
        return 0;
    });
    ASSERT_FALSE(outcome.killed) << "no SIGXFSZ";
    EXPECT_EQ(outcome.output, "refused " + cp932::ToUtf8("書き込み失敗"));
    EXPECT_EQ(FileBytes(1), previous);
    EXPECT_EQ(FilesInComboFolder(), std::vector<std::string>{"combo2.dat"});
}

TEST_F(ComboFilesTest, ASaveKilledAtAnyFileCallLeavesTheOldFileAndNothingAfterTheNext) {
    g_selectedCombo = 0;
    std::strcpy(g_combos[0].name, "PREVIOUS");
    ASSERT_TRUE(SaveComboFile());
    const std::string previous = FileBytes(0);
    std::strcpy(g_combos[0].name, "NEWER");
    ASSERT_TRUE(SaveComboFile());
    const std::string next = FileBytes(0);
    testenv::KillAtEachCall(
        {"CreateFileA", "WriteFile", "FlushFileBuffers", "MoveFileExA", "DeleteFileA"},
        [&] { WriteFile(0, previous); }, [] { SaveComboFile(); },
        [&](const std::string&, int) {
            EXPECT_EQ(FileBytes(0), previous) << "only the rename replaces it, and it never ran";
            // The next save, even without a start of the game before it, removes what the kill
            // left; so does the next start.
            std::strcpy(g_combos[0].name, "NEWER");
            EXPECT_TRUE(SaveComboFile());
            EXPECT_EQ(FileBytes(0), next);
            EXPECT_EQ(FilesInComboFolder(), std::vector<std::string>{"combo1.dat"});
        });
}

TEST_F(ComboFilesTest, ANeverRecordedComboPlaysSixHundredEmptySteps) {
    EXPECT_EQ(PlayBack(), Words(kComboInputCount, 0));
}

TEST_F(ComboFilesTest, PlaybackReplacesThePolledInputUpToTheNextEndBit) {
    ComboRecord& combo = g_combos[1];
    g_selectedCombo = 1;
    const Words words = {kInputComboEnd, kInputX, kInputUp | kInputZ, 0, kInputComboEnd, kInputX};
    std::copy(words.begin(), words.end(), combo.input);
    EXPECT_EQ(PlayBack(), Words(words.begin(), words.begin() + 4));
    EXPECT_EQ(PlayStep(kInputDown), kInputDown) << "afterwards the polled input is the player's";
}

TEST_F(ComboFilesTest, XZOrAHitCutsThePlaybackOffAfterItsStep) {
    const struct {
        const char* what;
        int32_t polled;
        int32_t action;
    } cases[] = {
        {"X pressed", kInputX, kActIdle},
        {"Z pressed", kInputZ, kActWalk},
        {"flinching", 0, kActFlinch},
        {"stunned", 0, kActStunned},
        {"directions do not cut off", kInputUp, -1},
        {"using an item does not", 0, kActUseItem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < kComboInputCount; ++i)
            g_combos[0].input[i] = kInputLeft;
        g_comboPlayState = 1;
        PlayStep();
        PlayStep();
        ASSERT_EQ(g_comboPlayState, 2);
        g_actors[0].action = c.action < 0 ? kActIdle : c.action;
        EXPECT_EQ(PlayStep(c.polled), kInputLeft) << "the step is still played";
        EXPECT_EQ(g_comboPlayState, c.action < 0 || c.action == kActUseItem ? 2 : 0);
        g_comboPlayState = 0;
        g_actors[0] = Actor{};
    }
}

TEST_F(ComboFilesTest, APlaybackAskedForWhileBeingHitStartsTheEscapeMoveInstead) {
    const struct {
        int32_t action;
        float animTime;
        bool escapes;
    } states[] = {
        {kActFlinch, 10.0f, true},     {kActStagger, 50.0f, true},  {kActKnockdown, 33.9f, true},
        {kActKnockdown, 34.0f, false}, {kActHeavyHit, 48.0f, true}, {kActHeavyHit, 49.0f, false},
        {kActBlowback, 1.0f, false},   {kActIdle, 1.0f, false},
    };
    const struct {
        int32_t motion;
        float animTime;
    } moves[] = {{19, 205.0f}, {26, 60.0f}, {8, 160.0f}, {11, 170.0f}};
    for (const auto& s : states) {
        for (int character = 0; character < 4; ++character) {
            SCOPED_TRACE("action " + std::to_string(s.action) + " at " +
                         std::to_string(s.animTime) + ", character " + std::to_string(character));
            g_playerCharacter = character;
            Actor& player = g_actors[0];
            player = Actor{};
            player.action = s.action;
            player.animTime = s.animTime;
            player.motion = 3;
            g_combos[0].input[0] = kInputUp;
            g_comboPlayState = 1;
            const int32_t played = PlayStep();
            if (s.escapes) {
                EXPECT_EQ(g_comboPlayState, 0) << "no playback follows";
                EXPECT_EQ(player.action, kActMotion);
                EXPECT_EQ(player.motion, moves[character].motion);
                EXPECT_EQ(player.animTime, moves[character].animTime);
                EXPECT_EQ(player.invulnTimer, 90);
                EXPECT_EQ(played, 0) << "the polled input stays";
            } else {
                EXPECT_EQ(player.action, s.action);
                EXPECT_EQ(played, kInputUp) << "word 0 is played";
            }
            g_comboPlayState = 0;
        }
    }
}

TEST_F(ComboFilesTest, NoPlaybackWhileARecordingIsPrepared) {
    g_combos[0].input[0] = kInputUp;
    g_comboRecordState = 2;
    g_comboPlayState = 1;
    EXPECT_EQ(PlayStep(kInputDown), kInputDown);
    EXPECT_EQ(g_comboPlayState, 1) << "the request waits";
}

TEST_F(ComboFilesTest, ARecordingClearsTheSlotWaitsForXOrZAndEndsAfterOneHundredTwentyIdleSteps) {
    g_selectedCombo = 1;
    ComboRecord& combo = g_combos[1];
    std::strcpy(combo.name, "NAME");
    for (int32_t& word : combo.input)
        word = kInputLeft;
    g_comboRecordState = 1;
    RecordStep(kInputS | kInputUp);
    EXPECT_EQ(g_comboRecordState, 2);
    EXPECT_EQ(g_actors[0].input, kInputUp) << "only directions, X and Z remain";
    EXPECT_STREQ(combo.name, "NAME") << "the name is not changed";
    Words cleared(kComboInputCount, 0);
    cleared[0] = cleared[1] = kInputComboEnd;
    EXPECT_EQ(InputOf(combo), cleared);

    RecordStep(kInputUp | kInputC);  // directions do not start it
    RecordStep(kInputX | kInputA);
    EXPECT_EQ(g_comboRecordState, 3) << "a new press of X starts the recording";
    EXPECT_EQ(FileBytes(1), FileBytesOf("NAME", cleared)) << "saved when the recording starts";
    const Words pressed = {kInputX, kInputX, kInputX | kInputRight, kInputRight, 0, kInputZ};
    for (size_t i = 1; i < pressed.size(); ++i)
        RecordStep(pressed[i]);
    int idle = 0;
    while (g_comboRecordState == 3 && idle < 200) {
        RecordStep(kInputV);  // reduced to nothing
        ++idle;
    }
    EXPECT_EQ(g_comboRecordState, 0);
    EXPECT_EQ(idle, 121) << "ends on the step after 120 idle words";
    Words expected(kComboInputCount, 0);
    expected[0] = kInputComboEnd;
    std::copy(pressed.begin(), pressed.end(), expected.begin() + 1);
    expected[pressed.size() + 1] = kInputComboEnd;
    EXPECT_EQ(InputOf(combo), expected);
    EXPECT_EQ(FileBytes(1), FileBytesOf("NAME", expected)) << "saved when it ends";

    Words played = {kInputComboEnd};
    played.insert(played.end(), pressed.begin(), pressed.end());
    EXPECT_EQ(PlayBack(), played);
}

TEST_F(ComboFilesTest, ARecordingWithoutAKeyGivesUpAfterSixHundredSteps) {
    g_comboRecordState = 1;
    RecordStep(kInputX);  // held from before: no new press
    int steps = 0;
    while (g_comboRecordState == 2 && steps < 700) {
        RecordStep(kInputX);
        ++steps;
    }
    EXPECT_EQ(steps, 601);
    EXPECT_EQ(g_comboRecordState, 0);
    EXPECT_EQ(PlayBack(), Words{kInputComboEnd}) << "word 0, then the end bit of word 1";
}

TEST_F(ComboFilesTest, ARecordingThatFillsTheInputAreaHasNoEndBitAndPlaysWhole) {
    g_comboRecordState = 1;
    RecordStep(0);
    RecordStep(kInputZ);
    int steps = 1;
    while (g_comboRecordState == 3 && steps < 700) {
        RecordStep(steps % 2 ? kInputUp : kInputDown);
        ++steps;
    }
    EXPECT_EQ(steps, 600) << "599 words recorded, then the step that finds the area full";
    const Words words = InputOf(g_combos[0]);
    EXPECT_EQ(words[0], kInputComboEnd);
    EXPECT_EQ(words[1], kInputZ);
    for (int i = 1; i < kComboInputCount; ++i)
        ASSERT_EQ(words[i] & kInputComboEnd, 0) << "word " << i;
    EXPECT_EQ(PlayBack(), words);
}

}  // namespace
