// The model files under obj/: rooms and their layers, radar compass and markers, ring stars,
// swords, magic, items, the playable characters and the enemies, the cut-scenes; and the
// textures they name.
#include <cstdint>
#include <map>
#include <string>

#include "bmp_file.h"
#include "checks.h"
#include "models/catalogue.h"
#include "models/model_checks.h"
#include "models/textures.h"
#include "registry.h"
#include "xfile/xfile.h"

namespace datagen {
namespace {

Bytes EncodeTexture(const models::TexturePicture& t) {
    RgbPicture picture{t.width, t.height, {}};
    picture.pixels.reserve(t.rgb.size() / 3);
    for (size_t i = 0; i + 2 < t.rgb.size(); i += 3)
        picture.pixels.push_back({t.rgb[i], t.rgb[i + 1], t.rgb[i + 2]});
    return EncodeBmp24(picture);
}

// A file's verdict depends only on its path and bytes; verifying a tree again (as the tests do
// after each damage) reuses the verdicts of the files that did not change.
std::string CheckCached(const std::string& path, const Bytes& bytes) {
    static std::map<std::pair<std::string, uint64_t>, std::string> verdicts;
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    hash ^= bytes.size();
    auto key = std::make_pair(path, hash);
    auto found = verdicts.find(key);
    if (found != verdicts.end()) return found->second;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string verdict = models::CheckModelText(path, text);
    verdicts.emplace(key, verdict);
    return verdict;
}

void WriteModels(const Tree& tree) {
    for (const models::TexturePicture& t : models::AllTextures())
        tree.File(t.path, EncodeTexture(t));
    for (const models::ModelFile& m : models::AllModelFiles())
        tree.File(m.path, xfile::Write(m.build()));
}

void ExpectModels(Expectations& e) {
    for (const char* folder : {"obj", "obj/map", "obj/map/06", "obj/chr", "obj/etc", "obj/sword",
                               "obj/skill", "obj/item", "obj/tex", "obj/event", "obj/event/06"})
        e.Folder(folder);
    for (const models::TexturePicture& t : models::AllTextures())
        e.File(t.path, TextureCheck());
    for (const models::ModelFile& m : models::AllModelFiles()) {
        std::string path = m.path;
        e.File(path, [path](const Bytes& bytes) { return CheckCached(path, bytes); });
    }
}

}  // namespace

DATAGEN_WRITER(models, WriteModels, ExpectModels);

}  // namespace datagen
