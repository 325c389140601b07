// What failed, on standard error in our terms: the line after each failure box, and the one
// line of each load failure the game plays on from. The real game on the generated data set,
// with one file or folder taken away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/cp932.h"
#include "engine/graphics_device.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "host/log.h"
#include "support/game_driver.h"
#include "support/story_start.h"

namespace {

namespace fs = std::filesystem;

// Standard error, caught from the start to Take (or to the end of the scope).
class StderrCapture {
public:
    StderrCapture() { ::testing::internal::CaptureStderr(); }
    ~StderrCapture() { Take(); }
    std::string Take() {
        if (!taken_) text_ = ::testing::internal::GetCapturedStderr();
        taken_ = true;
        return text_;
    }

private:
    bool taken_ = false;
    std::string text_;
};

// The program's own lines on standard error, without the program's name.
std::vector<std::string> ProgramLines(const std::string& captured) {
    const std::string prefix = std::string(host::ProgramName()) + ": ";
    std::vector<std::string> lines;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

int CountNaming(const std::vector<std::string>& lines, const std::string& file) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(file + ":") != std::string::npos;
    }));
}

struct FailureCase {
    const char* name;
    const char* file;          // taken from the data folder before the start, or replaced
    std::string_view content;  // what replaces it; none takes it away
    const char* box;           // the box the game shows for it (code page 932), or null for none
    const char* line;          // the start of the line that names the failure
    bool playsIntoField;       // the game plays on into the first room
    int reads;                 // how often the game reads the file on its way there
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// A sword table of one whole record and no more.
constexpr char kOneSwordBytes[80] = {};
constexpr std::string_view kOneSword(kOneSwordBytes, sizeof kOneSwordBytes);

const FailureCase kCases[] = {
    // Outside its data folder the game finds no dat/ at all.
    {"SwordTableWithoutItsFolder",
     "dat",
     {},
     "読み込み失敗",
     "dat/swd.dat: No such file or directory",
     false,
     1},
    {"TitlePicture",
     "pic/title",
     {},
     "Failed to ReadBmp",
     "pic/title: cannot be read (there was no such file; an empty one was made in its place)",
     false,
     1},
    {"SwordTable",
     "dat/swd.dat",
     {},
     nullptr,
     "dat/swd.dat: holds 0 of its 1760 bytes; the swords it lacks have no power; dat/swd.dat: "
     "cannot be read (there was no such file; an empty one was made in its place)",
     true,
     1},
    {"ShortSwordTable", "dat/swd.dat", kOneSword, nullptr,
     "dat/swd.dat: holds 80 of its 1760 bytes; the swords it lacks have no power; dat/swd.dat: "
     "ends after 80 bytes",
     true, 1},
    // The player's model is built at the title, then again for the new game and the character.
    {"PlayerModel", "obj/chr/KDA", {}, nullptr, "obj/chr/KDA: No such file or directory", true, 3},
    {"Texture",
     "pic/fire",
     {},
     nullptr,
     "pic/fire: not loaded as a texture; what it covers is plain; pic/fire: cannot be read (there "
     "was no such file; an empty one was made in its place)",
     true,
     1},
    {"MapLayer",
     "obj/map/06/01_j",
     {},
     nullptr,
     "obj/map/06/01_j: No such file or directory",
     true,
     1},
    {"BrokenMapLayer", "obj/map/06/01_j", "xof 0302txt 0032\nMesh {\n", nullptr,
     "obj/map/06/01_j: line ", true, 1},
};

class FailureLinesTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureLinesTest, NameTheFileAndTheReason) {
    const FailureCase& c = GetParam();
    const std::string file = std::string(c.file) == "dat" ? "dat/swd.dat" : c.file;
    StderrCapture capture;
    std::string captured;
    {
        testenv::GameDriver game(
            {.beforeStart = [&](const testenv::ScratchDir& data, host::TestHost&) {
                if (c.content.data()) {
                    data.Write(c.file, std::string(c.content));
                } else {
                    ASSERT_GT(fs::remove_all(data.Path() / c.file), 0u) << c.file;
                }
            }});
        if (c.playsIntoField) {
            EXPECT_TRUE(testenv::PlayIntoField(game));
            EXPECT_GE(game.RunSteps(120), 120) << "the game plays on";
        } else {
            game.RunUntil([&] { return !game.Host().Boxes().empty(); }, 20000, "the box");
        }
        const auto& boxes = game.Host().Boxes();
        if (c.box) {
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.front().text, cp932::ToUtf8(c.box));
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front().text;
        }
        captured = capture.Take();
    }
    // A failed picture ends the game without the common shutdown, which is the test's then.
    ShutdownGraphics();
    const std::vector<std::string> lines = ProgramLines(captured);
    SCOPED_TRACE(captured);
    if (c.box) {
        // The box's text, and then what failed on the line after it.
        const auto at = std::find(lines.begin(), lines.end(), cp932::ToUtf8(c.box));
        ASSERT_NE(at, lines.end());
        ASSERT_NE(at + 1, lines.end());
        EXPECT_TRUE(at[1].starts_with(c.line)) << at[1];
    } else {
        EXPECT_EQ(CountNaming(lines, file), c.reads) << "one line for each failed read";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.starts_with(c.line); }),
                  c.reads);
    }
}

INSTANTIATE_TEST_SUITE_P(MissingOrBroken, FailureLinesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FailureLines, TheWholeDataSetPlaysWithoutALine) {
    StderrCapture capture;
    std::string captured;
    {
        testenv::GameDriver game;
        EXPECT_TRUE(testenv::PlayIntoField(game));
        EXPECT_GE(game.RunSteps(60), 60);
        captured = capture.Take();
    }
    EXPECT_EQ(ProgramLines(captured), std::vector<std::string>{}) << captured;
}

// The real program, started without a display so that it ends at once: its first line says
// whether it was started in a data folder.
struct StartFolderCase {
    const char* name;
    bool inDataFolder;
};

class StartFolderTest : public ::testing::TestWithParam<StartFolderCase> {};

TEST_P(StartFolderTest, TheFirstLineSaysWhereToStartTheGame) {
    testenv::ScratchDir elsewhere;
    const fs::path folder = GetParam().inDataFolder ? fs::path(TOLLAN_DATA_DIR) : elsewhere.Path();
    const fs::path game = fs::path(TOLLAN_BINARY_DIR) / "tollan";
    ASSERT_TRUE(fs::exists(game)) << game;
    const std::string command = "cd '" + folder.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                "ASAN_OPTIONS=detect_leaks=0 timeout 30 '" +
                                game.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char first[512] = {};
    const bool read = std::fgets(first, sizeof first, pipe) != nullptr;
    while (std::fgetc(pipe) != EOF) {
    }
    EXPECT_NE(pclose(pipe), 0) << "no display: the game ends with a failure";
    ASSERT_TRUE(read);
    const std::string line = first;
    const std::string expected =
        "tollan: no data folder found in the current directory " + fs::canonical(folder).string() +
        " (it holds no dat/, obj/ and pic/): start the game with "
        "scripts/play, or run build/release/tollan in build/release/data\n";
    if (GetParam().inDataFolder) {
        EXPECT_EQ(line.find("no data folder"), std::string::npos) << line;
    } else {
        EXPECT_EQ(line, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(StartedIn, StartFolderTest,
                         ::testing::Values(StartFolderCase{"AnEmptyFolder", false},
                                           StartFolderCase{"TheDataFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
