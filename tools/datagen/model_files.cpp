// The model files under obj/: rooms and their layers, radar compass and markers, ring stars,
// swords, magic, items, the playable characters and the enemies, the cut-scenes; and the
// textures they name.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

std::string_view TextOf(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

uint64_t Hash(const Bytes& bytes, uint64_t hash = 14695981039346656037ull) {
    for (uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    return hash ^ bytes.size();
}

// A file's verdict depends only on its path and bytes and those of the files it is compared
// with; verifying a tree again (as the tests do after each damage) reuses the verdicts of the
// files that did not change.
std::string CheckCached(const std::string& path, const Bytes& bytes,
                        const std::vector<Bytes>& related = {}) {
    static std::map<std::pair<std::string, uint64_t>, std::string> verdicts;
    uint64_t hash = Hash(bytes);
    for (const Bytes& other : related)
        hash = Hash(other, hash);
    auto key = std::make_pair(path, hash);
    auto found = verdicts.find(key);
    if (found != verdicts.end()) return found->second;
    std::vector<std::string_view> texts;
    for (const Bytes& other : related)
        texts.push_back(TextOf(other));
    std::string verdict = models::CheckModelText(path, TextOf(bytes), texts);
    verdicts.emplace(key, verdict);
    return verdict;
}

// Checks a model with the files it is compared with, read from the same tree.
std::string CheckWithOthers(const std::string& path, const Bytes& bytes, const TreeReader& read) {
    std::vector<Bytes> related;
    for (const std::string& other : models::RelatedModels(path)) {
        related.emplace_back();
        if (!read(other, related.back())) return "compared with " + other + ", which is missing";
    }
    return CheckCached(path, bytes, related);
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
        if (models::RelatedModels(path).empty())
            e.File(path, [path](const Bytes& bytes) { return CheckCached(path, bytes); });
        else
            e.FileWithOthers(path, [path](const Bytes& bytes, const TreeReader& read) {
                return CheckWithOthers(path, bytes, read);
            });
    }
}

}  // namespace

DATAGEN_WRITER(models, WriteModels, ExpectModels);

}  // namespace datagen
