#pragma once
// The textures the models name: small procedural pictures under obj/tex/.
#include <cstdint>
#include <string>
#include <vector>

namespace models {

struct TexturePicture {
    std::string path;  // relative to the data folder, as the models name it
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // top-down rows, three bytes a pixel
};

inline constexpr const char* kTexFloor[3] = {"obj/tex/floor_a.bmp", "obj/tex/floor_b.bmp",
                                             "obj/tex/floor_c.bmp"};
inline constexpr const char* kTexWall[3] = {"obj/tex/wall_a.bmp", "obj/tex/wall_b.bmp",
                                            "obj/tex/wall_c.bmp"};
inline constexpr const char* kTexStairs = "obj/tex/stairs.bmp";
inline constexpr const char* kTexPillar = "obj/tex/pillar.bmp";
// Drawn with black as the transparent colour (the overlay layers).
inline constexpr const char* kTexEmblem = "obj/tex/emblem.bmp";
inline constexpr const char* kTexBanner = "obj/tex/banner.bmp";

std::vector<TexturePicture> AllTextures();

}  // namespace models
