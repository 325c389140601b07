// Swords, magic, items, markers, stars and the compass: one mesh each, a material on every face,
// white emissive materials on the models the pickups fade, blades as long as the sword table says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "models/catalogue.h"
#include "models/model_checks.h"
#include "models/props.h"
#include "models/rooms.h"
#include "sword_table.h"
#include "xfile/xfile.h"

namespace {

using namespace models;

// Passes the built file through the writer and the reader, so the tests judge what a loader would
// get and not the structure in memory. The checks here are non-fatal: after a failure the caller
// still gets a mesh and goes on.
xfile::Mesh ReadMesh(const xfile::File& built) {
    xfile::File file;
    EXPECT_EQ(xfile::Read(xfile::Write(built), file), xfile::ReadResult::kOk);
    EXPECT_EQ(file.meshes.size(), 1u);
    // The empty mesh keeps a file without meshes from being indexed out of range.
    return file.meshes.empty() ? xfile::Mesh{} : file.meshes[0];
}

// A failed ASSERT leaves only this helper, so the calling test carries on with its next model;
// `what` names the model in the message.
void ExpectFadeable(const xfile::Mesh& mesh, const std::string& what) {
    ASSERT_EQ(mesh.faceMaterials.size(), mesh.faces.size()) << what;
    for (const xfile::Material& m : mesh.materials) {
        EXPECT_EQ(m.emissive.r, 1.0f) << what;
        EXPECT_EQ(m.emissive.g, 1.0f) << what;
        EXPECT_EQ(m.emissive.b, 1.0f) << what;
        EXPECT_FALSE(m.textureFile.empty()) << what;
    }
}

TEST(Props, SwordBladesEndAtTheTableLength) {
    for (int i = 0; i < datagen::kSwordCount; ++i) {
        const datagen::SwordRecord& s = datagen::kSwords[i];
        xfile::Mesh mesh = ReadMesh(BuildSword(i, s.bladeLength, s.element));
        // Both start at 0, the hand's position on the z axis. The blade runs toward -z and the
        // grip toward +z, so a blade of length 1.2 must give a tip of -1.2.
        float tip = 0, back = 0;
        for (const xfile::Vector3& v : mesh.vertices) {
            tip = std::min(tip, v.z);
            back = std::max(back, v.z);
        }
        EXPECT_NEAR(tip, -s.bladeLength, 1e-4f) << "sword " << i;
        EXPECT_GT(back, 0.1f) << "sword " << i << " has its grip behind the hand";
        ExpectFadeable(mesh, "sword " + std::to_string(i));
    }
}

TEST(Props, MagicAndItemsCanFade) {
    // Magic is numbered from 1 to 12, items from 0 to 12.
    for (int n = 1; n <= 12; ++n)
        ExpectFadeable(ReadMesh(BuildMagic(n)), "magic " + std::to_string(n));
    for (int i = 0; i < 13; ++i)
        ExpectFadeable(ReadMesh(BuildItem(i)), "item " + std::to_string(i));
}

// The radar's markers stand on the miniature (one room unit is kRadarScale there): upright
// solids a few units across, so that the slant view of the radar shows them; the enemies' red
// diamonds stand taller than the player's yellow arrow, which points where the player faces.
TEST(Props, MarkersStandOnTheMiniatureTheEnemiesRedAndTallerThanThePlayersYellowArrow) {
    // Reaches measured from the marker's origin: `front` is the lowest z and so never above 0, the
    // others never below 0.
    struct Extent {
        float top = 0, front = 0, back = 0, side = 0;
    };
    auto extentOf = [](const xfile::Mesh& mesh) {
        Extent e;
        for (const xfile::Vector3& v : mesh.vertices) {
            EXPECT_GE(v.y, 0.0f) << mesh.name << " stands on the miniature's floor";
            e.top = std::max(e.top, v.y);
            e.front = std::min(e.front, v.z);
            e.back = std::max(e.back, v.z);
            e.side = std::max(e.side, std::fabs(v.x));
        }
        return e;
    };
    // One matching material is enough, so a marker may carry other colours as well.
    auto hasColour = [](const xfile::Mesh& mesh, auto test) {
        return std::any_of(mesh.materials.begin(), mesh.materials.end(),
                           [&](const xfile::Material& m) { return test(m.emissive); });
    };
    const float unit = kRadarScale;
    const xfile::Mesh hero = ReadMesh(BuildHeroMarker()), enemy = ReadMesh(BuildEnemyMarker());
    const Extent h = extentOf(hero), e = extentOf(enemy);
    for (const Extent& x : {h, e}) {
        EXPECT_GT(x.top, unit) << "upright";
        // `side` is the reach from the middle, so a symmetric marker is between 3 and 6 units
        // wide.
        EXPECT_GT(x.side, 1.5f * unit) << "a few units across";
        EXPECT_LT(x.side, 3 * unit);
        EXPECT_LT(std::max(-x.front, x.back), 3 * unit);
    }
    EXPECT_GT(e.top, 2 * h.top) << "the enemies' markers stand taller";
    EXPECT_GT(e.side, h.side) << "and wider";
    EXPECT_LT(h.front, -2 * unit) << "the arrow points along the player's -z";
    // The point reaches further than the tail, which keeps the arrow's direction readable.
    EXPECT_GT(-h.front, h.back);
    EXPECT_TRUE(hasColour(hero, [](xfile::ColorRGB c) { return c.g > 0.7f && c.b < 0.4f; }))
        << "yellow";
    EXPECT_TRUE(hasColour(enemy, [](xfile::ColorRGB c) { return c.r > 0.8f && c.g < 0.3f; }))
        << "red";
}

TEST(Props, RingStarsAreSmallerThanTheIconsTheRingShrinks) {
    // The ring scales its icons by 0.15; the star frames hang outside it at their own size.
    const float ringScale = 0.15f;
    float smallestIcon = 1e9f;
    // Takes the lowest and highest coordinate over all three axes together, not per axis: x from
    // -1 to 1 with y from 0 to 3 gives 4.
    auto width = [](const xfile::Mesh& mesh) {
        float lo = 1e9f, hi = -1e9f;
        for (const xfile::Vector3& v : mesh.vertices)
            for (float c : {v.x, v.y, v.z})
                lo = std::min(lo, c), hi = std::max(hi, c);
        return hi - lo;
    };
    for (int n = 1; n <= 12; ++n)
        smallestIcon = std::min(smallestIcon, width(ReadMesh(BuildMagic(n))));
    for (int i = 0; i < 13; ++i)
        smallestIcon = std::min(smallestIcon, width(ReadMesh(BuildItem(i))));
    for (int star = 0; star < 3; ++star) {
        float w = width(ReadMesh(BuildStar(star)));
        EXPECT_LT(w, smallestIcon * ringScale) << "star " << star;
        // The lower bound keeps a star from vanishing beside the icons: if the smallest icon is 2
        // wide, it shrinks to 0.3 and a star must lie between 0.06 and 0.3.
        EXPECT_GT(w, 0.2f * smallestIcon * ringScale) << "star " << star;
    }
}

TEST(Catalogue, EveryFileTheGameLoadsIsThereOnceAndPassesItsCheck) {
    std::map<std::string, int> paths;
    std::map<std::string, std::string> texts;
    const std::vector<ModelFile> files = AllModelFiles();
    // The actors' texts are written before the main loop, since a model may be compared with an
    // actor that comes later in the list.
    for (const ModelFile& m : files)
        if (m.kind == kModelActor) texts[m.path] = xfile::Write(m.build());
    for (const ModelFile& m : files) {
        // Counted before the rooms are skipped, so a room path listed twice is caught too.
        ++paths[m.path];
        if (m.kind == kModelMap) continue;  // the rooms have their own test
        std::string text = xfile::Write(m.build());
        std::vector<std::string_view> related;
        // The views point into strings held by `texts`, which must not change while they are in
        // use. A related path that is no actor of the catalogue makes `at` throw, which fails the
        // test.
        for (const std::string& other : RelatedModels(m.path))
            related.push_back(texts.at(other));
        EXPECT_EQ(CheckModelText(m.path, text, related), "") << m.path;
        // Builds the model a second time, so state carried from one build to the next shows up as
        // a difference.
        EXPECT_EQ(text, xfile::Write(m.build())) << m.path << " is not deterministic";
    }
    for (const auto& [path, count] : paths)
        EXPECT_EQ(count, 1) << path;
    for (const char* path :
         {"obj/map/compass", "obj/chr/Icon_hero", "obj/chr/Icon_enemy", "obj/etc/Star",
          "obj/etc/star_R", "obj/etc/star_L", "obj/sword/sword_21", "obj/skill/skill12",
          "obj/item/diary_b", "obj/chr/prince4", "obj/map/p", "obj/map/p_j", "obj/map/06/81_n",
          "obj/map/06/01_n"})
        EXPECT_EQ(paths.count(path), 1u) << path;
    // The room at map index 78 has the base name obj/map/p, so nothing is filed under number 79.
    EXPECT_EQ(paths.count("obj/map/06/79"), 0u);
    EXPECT_EQ(paths.count("obj/map/06/26_n"), 0u);
}

}  // namespace
