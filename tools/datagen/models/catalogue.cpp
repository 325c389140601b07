/*
 * Lists every model file to produce, pairing a path and a kind with a callback that builds the
 * model. Nothing is built while the list is made, so a caller can walk the paths cheaply and call
 * build only when it needs the contents.
 */
#include "models/catalogue.h"

#include <cstdio>

#include "models/actors.h"
#include "models/cut_scenes.h"
#include "models/props.h"
#include "models/rooms.h"
#include "models/world.h"
#include "sword_table.h"

namespace models {

std::vector<ModelFile> AllModelFiles() {
    std::vector<ModelFile> files;
    // The callbacks keep a reference to the room, so the designs must outlive the returned list.
    // The layer is copied, because the loop variable is gone by then.
    for (const RoomDesign& room : AllRooms())
        for (Layer layer : LayersOf(room))
            files.push_back({room.baseName + LayerSuffix(layer), kModelMap,
                             [&room, layer] { return BuildLayer(room, layer); }});
    files.push_back({"obj/map/compass", kModelMesh, BuildCompass});
    files.push_back({"obj/chr/Icon_hero", kModelMesh, BuildHeroMarker});
    files.push_back({"obj/chr/Icon_enemy", kModelMesh, BuildEnemyMarker});
    static const char* const kStars[3] = {"obj/etc/Star", "obj/etc/star_R", "obj/etc/star_L"};
    for (int i = 0; i < 3; ++i)
        files.push_back({kStars[i], kModelMesh, [i] { return BuildStar(i); }});
    for (int i = 0; i < datagen::kSwordCount; ++i) {
        const datagen::SwordRecord& s = datagen::kSwords[i];
        // The index and the record are captured by value. A sword's path uses its table index
        // without padding, starting at sword_0.
        files.push_back({"obj/sword/sword_" + std::to_string(i), kModelMesh,
                         [i, s] { return BuildSword(i, s.bladeLength, s.element); }});
    }
    for (int n = 1; n <= 12; ++n) {
        char path[32];
        // Numbers start at 1 and are padded to two digits, from skill01 to skill12.
        std::snprintf(path, sizeof path, "obj/skill/skill%02d", n);
        files.push_back({path, kModelMesh, [n] { return BuildMagic(n); }});
    }
    // The position of a name is the number given to BuildItem, so reordering names would put
    // models under the wrong paths.
    static const char* const kItems[13] = {"dia",     "leaf",    "leaf2",  "crystal", "nomi",
                                           "se",      "book",    "book2",  "sword1",  "spear",
                                           "diary_r", "diary_g", "diary_b"};
    for (int i = 0; i < 13; ++i)
        files.push_back(
            {std::string("obj/item/") + kItems[i], kModelMesh, [i] { return BuildItem(i); }});
    // Capturing specs by reference works because these lists are static and live until exit.
    for (const ActorSpec& spec : PlayableCharacters())
        files.push_back({spec.path, kModelActor, [&spec] { return BuildActorFile(spec); }});
    for (const ActorSpec& spec : Enemies())
        files.push_back({spec.path, kModelActor, [&spec] { return BuildActorFile(spec); }});
    for (const CutSceneSpec& spec : CutScenes())
        files.push_back({spec.path, kModelCutScene, [&spec] { return BuildCutScene(spec); }});
    return files;
}

}  // namespace models
