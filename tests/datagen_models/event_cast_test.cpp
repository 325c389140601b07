// The events of the guardians, the bosses and the last boss's forms: each holds the models of the
// enemies its room spawns, frame for frame as their own files have them, and the check tells a
// set that shows another enemy, a recoloured one or one left unposed; their cameras stay above
// the room's floor and inside its walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/actors.h"
#include "models/cut_scenes.h"
#include "models/event_cast.h"
#include "models/model_checks.h"
#include "models/world.h"
#include "xfile/xfile.h"

namespace {

using namespace models;

xfile::File ReadBack(const xfile::File& built) {
    xfile::File file;
    EXPECT_EQ(xfile::Read(xfile::Write(built), file), xfile::ReadResult::kOk);
    return file;
}

const CutSceneSpec& Event(int number) {
    return CutScenes().at(static_cast<size_t>(number));
}

// The enemy models the check of `spec` compares the set with, as the generator writes them.
std::vector<xfile::File> RelatedOf(const CutSceneSpec& spec) {
    std::vector<xfile::File> related;
    for (const std::string& path : RelatedModels(spec.path))
        for (const ActorSpec& enemy : Enemies())
            if (enemy.path == path) related.push_back(ReadBack(BuildActorFile(enemy)));
    return related;
}

bool IsGuardianEvent(const CutSceneSpec& spec) {
    return spec.kind == kCutGuardianMet || spec.kind == kCutGuardianBeaten;
}

TEST(EventCast, EveryGuardianEventHoldsTheEnemiesItsRoomSpawnsAndPassesItsCheck) {
    int guardians = 0;
    for (const CutSceneSpec& spec : CutScenes()) {
        if (!IsGuardianEvent(spec)) {
            EXPECT_TRUE(RelatedModels(spec.path).empty()) << spec.path;
            continue;
        }
        ++guardians;
        const EventCast* cast = CastOfEvent(spec.number);
        ASSERT_NE(cast, nullptr) << spec.path;
        const std::vector<int> spawned = SpawnedKinds(cast->room);
        for (int kind : cast->kinds)
            EXPECT_NE(std::find(spawned.begin(), spawned.end(), kind), spawned.end())
                << spec.path << " shows kind " << kind;
        EXPECT_EQ(RelatedModels(spec.path).size(), cast->kinds.size()) << spec.path;
        EXPECT_EQ(CheckModel(spec.path, ReadBack(BuildCutScene(spec)), RelatedOf(spec)), "")
            << spec.path;
    }
    EXPECT_EQ(guardians, 23);
    // The guardian of room 8 and the changes of the last boss's forms.
    EXPECT_EQ(CastOfEvent(10)->kinds, std::vector<int>({16}));
    EXPECT_EQ(CastOfEvent(11)->kinds, std::vector<int>({16}));
    EXPECT_EQ(CastOfEvent(21)->kinds, std::vector<int>({20, 21}));
    EXPECT_EQ(CastOfEvent(23)->kinds, std::vector<int>({22, 23}));
    EXPECT_EQ(CastOfEvent(26)->kinds, std::vector<int>({23}));
}

TEST(EventCast, TheCheckTellsAnotherEnemyARecolouredOneAndOneLeftUnposed) {
    const CutSceneSpec& room8 = Event(10);
    const std::vector<xfile::File> holy = RelatedOf(room8);

    // The set of room 45's guardian in place of room 8's.
    const xfile::File other = ReadBack(BuildCutScene(Event(8)));
    EXPECT_EQ(CheckModel(room8.path, other, holy),
              "frame Frame0_holy_pants of obj/chr/holy missing");

    xfile::File recoloured = ReadBack(BuildCutScene(room8));
    std::vector<xfile::Frame*> frames = {&recoloured.frames[0]};
    bool changed = false;
    while (!frames.empty() && !changed) {
        xfile::Frame* f = frames.back();
        frames.pop_back();
        if (f->name == "Frame2_holy_head" && !f->meshes.empty()) {
            f->meshes[0].materials.at(0).emissive.r *= 0.5f;
            changed = true;
        }
        for (xfile::Frame& c : f->children)
            frames.push_back(&c);
    }
    ASSERT_TRUE(changed);
    EXPECT_EQ(CheckModel(room8.path, recoloured, holy),
              "a mesh of frame Frame2_holy_head differs from the one of obj/chr/holy");

    xfile::File unposed = ReadBack(BuildCutScene(room8));
    auto& animations = unposed.animationSets.at(0).animations;
    animations.erase(
        std::remove_if(animations.begin(), animations.end(),
                       [](const xfile::Animation& a) { return a.frameName == "Frame2_holy_head"; }),
        animations.end());
    EXPECT_EQ(CheckModel(room8.path, unposed, holy),
              "frame Frame2_holy_head of obj/chr/holy is not posed");

    EXPECT_EQ(CheckModel(room8.path, ReadBack(BuildCutScene(room8))),
              "not compared with the enemy models it shows");
}

// The camera of every guardian event looks from above the room's floor, inside its walls: the
// last boss's room lies 28 up.
TEST(EventCast, TheCamerasStayAboveTheFloorInsideTheRoom) {
    for (const CutSceneSpec& spec : CutScenes()) {
        const EventCast* cast = CastOfEvent(spec.number);
        if (!IsGuardianEvent(spec) || !cast) continue;
        const xfile::File file = BuildCutScene(spec);
        for (const xfile::Animation& a : file.animationSets.at(0).animations) {
            if (a.frameName != spec.cameraFrame) continue;
            for (const xfile::AnimationKey& k : a.keys) {
                if (k.type != xfile::KeyType::kPosition) continue;
                for (const xfile::TimedKey& key : k.keys) {
                    const float x = key.values[0], y = key.values[1], z = key.values[2];
                    EXPECT_GT(y, FloorHeight(cast->room, x, z) + 1.0f) << spec.path;
                    EXPECT_LT(std::max(std::fabs(x), std::fabs(z)), kRoomHalf - 1.0f) << spec.path;
                }
            }
        }
    }
}

}  // namespace
