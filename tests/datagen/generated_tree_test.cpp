// A fresh generation passes its own check, every file it writes is one the check knows, two
// generations are byte-identical, and damaged trees fail.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "registry.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Keys are paths relative to the root with forward slashes. A folder gets a trailing "/" and empty
// contents, so empty folders are compared too and a folder never equals an empty file of the same
// name.
std::map<std::string, std::string> ReadTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            files[relative + "/"] = "";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[relative] = bytes.str();
    }
    return files;
}

void Generate(const fs::path& root, const datagen::WriterNames& only = {}) {
    std::ostringstream log;
    // A fatal assertion needs a void function and leaves only this helper, so the calling test
    // runs on after a failure.
    ASSERT_TRUE(datagen::Generate(root, log, only)) << log.str();
}

// The writers whose files the damage cases below touch.
const datagen::WriterNames kDamagedWriters = {"pictures", "textures", "waves", "music", "tables"};

TEST(GeneratedTree, PassesVerifyAndHoldsOnlyExpectedFiles) {
    testenv::ScratchDir scratch;
    Generate(scratch.Path());
    std::ostringstream log;
    EXPECT_EQ(datagen::Verify(scratch.Path(), log), 0) << log.str();

    // Keys take the form ReadTree gives them, folders ending in "/". The loop below looks only for
    // surplus entries; absent ones are left to Verify above.
    std::map<std::string, bool> expected;
    const datagen::Expectations expectations = datagen::AllExpectations();
    for (const datagen::Expected& item : expectations.Items())
        expected[item.IsFolder() ? item.path + "/" : item.path] = true;
    for (const auto& [path, bytes] : ReadTree(scratch.Path()))
        EXPECT_TRUE(expected.count(path)) << path << " is written but never checked";
}

TEST(GeneratedTree, TwoGenerationsAreIdentical) {
    testenv::ScratchDir scratch;
    Generate(scratch.Path() / "a");
    Generate(scratch.Path() / "b");
    auto a = ReadTree(scratch.Path() / "a");
    auto b = ReadTree(scratch.Path() / "b");
    // Equal sizes plus every entry of a found in b make the trees equal. Testing count first keeps
    // b[path] from inserting a missing key.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a)
        EXPECT_TRUE(b.count(path) && b[path] == bytes) << path;
}

TEST(GeneratedTree, AnUnwritableFolderFailsWithAMessage) {
    testenv::ScratchDir scratch;
    // A plain file takes the path that Generate needs as its root folder.
    scratch.Write("data", "a file where the folder should be");
    std::ostringstream log;
    EXPECT_FALSE(datagen::Generate(scratch.Path() / "data", log));
    EXPECT_NE(log.str().find("datagen: "), std::string::npos) << log.str();
}

// The path is relative to the tree's root and is also the text that Verify's log must contain.
struct Damage {
    const char* name;
    const char* path;
    void (*apply)(const fs::path& file);
};

// Also serves the folder case, "combo", which a plain remove would refuse if it held files.
void Remove(const fs::path& file) {
    fs::remove_all(file);
}
// Needs a file of at least one byte, since the size is unsigned and 0 - 1 would wrap.
void Truncate(const fs::path& file) {
    fs::resize_file(file, fs::file_size(file) - 1);
}
void Halve(const fs::path& file) {
    fs::resize_file(file, fs::file_size(file) / 2);
}
void Grow(const fs::path& file) {
    std::ofstream(file, std::ios::binary | std::ios::app) << '\0';
}
// Opening with trunc is the whole effect: the file stays, with length zero.
void Empty(const fs::path& file) {
    std::ofstream(file, std::ios::binary | std::ios::trunc);
}
// Rewrites bytes at an offset of the file.
template <size_t Offset, uint8_t... Values>
void Poke(const fs::path& file) {
    // With in and out together the existing bytes survive the opening; out alone would empty the
    // file.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(Offset);
    for (uint8_t v : {Values...})
        f.put(static_cast<char>(v));
}

// Offsets count from the start of the file. Sword records are 80 bytes, so 80 + 0x1C = 108 is the
// element of sword 1, and four bytes of 255 read as -1. In the screen case sizeof counts the
// terminator, so 32 - 1 = 31 is the byte just after "screen=". Pixel offsets skip 54 header bytes,
// then go by row and by 3 bytes a pixel: 54 + 15 * 256 * 3 + 2 * 3 = 11580.
const Damage kDamages[] = {
    {"missing picture", "pic/title", Remove},
    {"missing texture", "pic/figure", Remove},
    {"missing wave", "wave/swing.wav", Remove},
    {"missing music", "midi/boss1.mid", Remove},
    {"missing sword table", "dat/swd.dat", Remove},
    {"missing options", "dat/opt.dat", Remove},
    {"missing combo folder", "combo", Remove},
    {"truncated picture", "pic/gameover", Truncate},
    {"truncated texture", "pic/shadow", Truncate},
    {"truncated wave", "wave/heal.wav", Truncate},
    {"truncated music", "midi/staff.mid", Halve},
    {"short sword table", "dat/swd.dat", Truncate},
    {"long sword table", "dat/swd.dat", Grow},
    {"empty picture", "pic/gauge", Empty},
    {"empty options", "dat/opt.dat", Empty},
    {"picture of the wrong width", "pic/words", Poke<18, 100>},
    {"picture of the wrong height", "pic/title_word", Poke<22, 41>},
    {"16-bit picture", "pic/thanks2", Poke<28, 16>},
    {"shadow corner not white", "pic/shadow", Poke<54 + 63 * 64 * 3, 0, 0, 0>},
    {"wave channels disagree with its block size", "wave/cursor.wav", Poke<22, 2>},
    {"wave bits disagree with its block size", "wave/cursor.wav", Poke<34, 8>},
    {"wave fmt chunk too big", "wave/bird.wav", Poke<16, 40>},
    {"format 0 music", "midi/event1.mid", Poke<9, 0>},
    {"screen option 4", "dat/opt.dat", Poke<sizeof "[option]\r\ndifficulty=1\r\nscreen=" - 1, '4'>},
    {"sword 1 of element 5", "dat/swd.dat", Poke<80 + 0x1C, 5>},
    {"sword 2 without a blade", "dat/swd.dat", Poke<160 + 0x18, 0, 0, 0, 0>},
    {"sword 3 starting motion 37", "dat/swd.dat", Poke<240 + 0x24, 37, 0, 0, 0>},
    {"sword 4 starting motion -1", "dat/swd.dat", Poke<320 + 0x20, 255, 255, 255, 255>},
    {"compressed wave", "wave/step.wav", Poke<20, 2>},
    {"blank digit column lit", "pic/figure",
     Poke<54 + (32 / 2 - 1) * 256 * 3 + 2 * 3, 255, 255, 255>},
    {"texture of 100 pixels", "pic/attack", Poke<18, 100>},
};

TEST(GeneratedTree, VerifyFailsOnEachDamage) {
    testenv::ScratchDir scratch;
    fs::path root = scratch.Path() / "data";
    Generate(root, kDamagedWriters);
    for (const Damage& damage : kDamages) {
        // Kept beside the root, not inside it, so Verify never meets the copy.
        fs::path pristine = scratch.Path() / "pristine";
        fs::copy(root / damage.path, pristine, fs::copy_options::recursive);
        damage.apply(root / damage.path);
        std::ostringstream log;
        // The same writer names as in Generate, so files of writers that did not run are not asked
        // for.
        EXPECT_GT(datagen::Verify(root, log, kDamagedWriters), 0) << damage.name;
        // Ties the failure to the damaged file, not to some other fault in the tree.
        EXPECT_NE(log.str().find(damage.path), std::string::npos)
            << damage.name << ": " << log.str();
        // Clears whatever the damage left, which may be nothing. The rename then restores the
        // original and frees the pristine name for the next round's copy.
        fs::remove_all(root / damage.path);
        fs::rename(pristine, root / damage.path);
    }
    // The restored tree passes again, so no damage leaked into a later case.
    std::ostringstream log;
    EXPECT_EQ(datagen::Verify(root, log, kDamagedWriters), 0) << log.str();
}

}  // namespace
