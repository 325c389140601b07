#include "models/props.h"

#include <cmath>

#include "models/geometry.h"
#include "models/shapes.h"

namespace models {
namespace {

constexpr float kTwoPi = 6.2831853f;

enum Swatch {
    kSteel,
    kDarkSteel,
    kGold,
    kLeather,
    kRed,
    kOrange,
    kYellow,
    kIce,
    kWhite,
    kGreen,
    kDarkGreen,
    kBlue,
    kPurple,
    kPink,
    kBlack,
    kPaper,
};

Paint Swatch(int s) {
    Paint p;
    p.swatch = s;
    return p;
}

xfile::File OneMesh(MeshBuilder&& mb) {
    xfile::File f;
    f.meshes.push_back(mb.Take());
    return f;
}

int ElementSwatch(int element) {
    switch (element) {
        case 1:
            return kOrange;
        case 2:
            return kYellow;
        case 3:
            return kIce;
        case 4:
            return kWhite;
        default:
            return kSteel;
    }
}

// A blade along -z from `from` to the tip at `length`.
void Blade(MeshBuilder& mb, float from, float length, float width, float thickness, float tip,
           const Paint& paint) {
    Loft(mb, {0, 0, 0}, {0, 0, -1}, {1, 0, 0},
         {{from, width, thickness}, {length - tip, width * 0.92f, thickness}, {length, 0, 0}}, 4,
         paint);
}

void Grip(MeshBuilder& mb, float length, const Paint& grip, const Paint& pommel) {
    Loft(mb, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {{-0.06f, 0.035f, 0.035f}, {length, 0.032f, 0.032f}},
         6, grip);
    Ball(mb, {0, 0, length + 0.03f}, 0.05f, 0.05f, 0.05f, 6, pommel);
}

}  // namespace

xfile::File BuildSword(int index, float length, int element) {
    MeshBuilder mb("sword_" + std::to_string(index));
    Paint blade = Swatch(ElementSwatch(element));
    Paint gold = Swatch(kGold), leather = Swatch(kLeather), dark = Swatch(kDarkSteel);
    if (index == 7) {
        // The binding hammer: a long haft and a heavy head at the far end.
        Loft(mb, {0, 0, 0}, {0, 0, -1}, {1, 0, 0},
             {{-0.25f, 0.04f, 0.04f}, {length - 0.3f, 0.04f, 0.04f}}, 6, leather);
        mb.Box({-0.26f, -0.15f, -length}, {0.26f, 0.15f, -length + 0.32f}, dark);
        mb.Box({-0.3f, -0.17f, -length + 0.08f}, {0.3f, 0.17f, -length + 0.24f}, gold);
        return OneMesh(std::move(mb));
    }
    bool katana = index == 11 || index == 17 || index == 20;
    float width = 0.07f, thickness = 0.018f, tip = 0.18f;
    if (index == 2) width = 0.035f, tip = 0.3f;               // rapier
    if (index == 8) width = 0.13f, tip = 0.12f;               // broad blade
    if (index == 14) width = 0.11f, blade = Swatch(kPurple);  // soul eater
    if (index == 21) width = 0.06f, tip = 0.25f;
    if (katana) width = 0.045f, tip = 0.22f;
    Blade(mb, 0.1f, length, width, thickness, tip, blade);
    if (index == 14)
        for (int k = 1; k <= 3; ++k) {
            float t = 0.15f + static_cast<float>(k) * (length - 0.4f) / 4.0f;
            Loft(mb, {0, 0, -t}, {1, 0, 0}, {0, 0, 1}, {{0, 0.05f, 0.012f}, {width + 0.08f, 0, 0}},
                 4, Swatch(kBlack));
        }
    if (katana) {
        Loft(mb, {0, 0, -0.07f}, {0, 0, -1}, {1, 0, 0}, {{0, 0.09f, 0.09f}, {0.03f, 0.09f, 0.09f}},
             8, dark);
        Grip(mb, 0.32f, Swatch(kBlack), dark);
    } else if (index == 2) {
        Ball(mb, {0, 0, -0.06f}, 0.1f, 0.1f, 0.05f, 8, gold);
        Grip(mb, 0.22f, leather, gold);
    } else {
        float guard = index == 8 || index == 14 ? 0.24f : 0.18f;
        mb.Box({-guard, -0.035f, -0.1f}, {guard, 0.035f, -0.05f}, element == 4 ? gold : dark);
        Grip(mb, 0.24f, leather, gold);
    }
    return OneMesh(std::move(mb));
}

xfile::File BuildMagic(int number) {
    static const int kColours[12] = {kOrange, kYellow, kIce,   kWhite, kGreen, kPink,
                                     kPurple, kBlue,   kBlack, kRed,   kGold,  kPaper};
    char name[16];
    std::snprintf(name, sizeof name, "skill%02d", number);
    MeshBuilder mb(name);
    Paint core = Swatch(kColours[(number - 1) % 12]);
    Paint gold = Swatch(kGold);
    Gem(mb, {0, 0, 0}, 0.3f, 0.5f, 0.5f, 6, core);
    // An orbit of small gems, as many as tell the spells apart at a glance.
    int satellites = 2 + (number - 1) % 4;
    for (int k = 0; k < satellites; ++k) {
        float a = kTwoPi * static_cast<float>(k) / static_cast<float>(satellites);
        Gem(mb, {0.55f * std::cos(a), 0, 0.55f * std::sin(a)}, 0.09f, 0.14f, 0.14f, 4, gold);
    }
    Loft(mb, {0, -0.05f, 0}, {0, 1, 0}, {1, 0, 0}, {{0, 0.62f, 0.62f}, {0.05f, 0.62f, 0.62f}}, 16,
         Swatch(kColours[(number + 5) % 12]));
    return OneMesh(std::move(mb));
}

namespace {

void Book(MeshBuilder& mb, int cover, float thick) {
    mb.Box({-0.35f, 0, -0.45f}, {0.35f, thick, 0.45f}, Swatch(cover));
    mb.Box({-0.31f, thick, -0.41f}, {0.33f, thick + 0.01f, 0.41f}, Swatch(kPaper));
    mb.Box({-0.38f, -0.01f, -0.47f}, {-0.3f, thick + 0.02f, 0.47f}, Swatch(kGold));
}

void Leaf(MeshBuilder& mb, int colour) {
    Loft(mb, {0, 0.1f, 0.4f}, {0, 0, -1}, {1, 0, 0},
         {{0, 0, 0}, {0.25f, 0.28f, 0.03f}, {0.55f, 0.22f, 0.03f}, {0.8f, 0, 0}}, 4,
         Swatch(colour));
    Limb(mb, {0, 0.1f, -0.4f}, {0, 0.05f, -0.6f}, 0.025f, 0.02f, Swatch(kDarkGreen), 4);
}

}  // namespace

xfile::File BuildItem(int index) {
    static const char* const kNames[13] = {"dia",     "leaf",    "leaf2",  "crystal", "nomi",
                                           "se",      "book",    "book2",  "sword1",  "spear",
                                           "diary_r", "diary_g", "diary_b"};
    MeshBuilder mb(kNames[index % 13]);
    switch (index) {
        case 0:
            Gem(mb, {0, 0.5f, 0}, 0.35f, 0.5f, 0.5f, 8, Swatch(kBlue));
            break;
        case 1:
            Leaf(mb, kGreen);
            break;
        case 2:
            Leaf(mb, kRed);
            break;
        case 3:
            Gem(mb, {0, 0.5f, 0}, 0.2f, 0.5f, 0.3f, 6, Swatch(kPink));
            Gem(mb, {0.22f, 0.35f, 0.05f}, 0.12f, 0.3f, 0.2f, 5, Swatch(kPink));
            Gem(mb, {-0.18f, 0.3f, -0.1f}, 0.1f, 0.25f, 0.15f, 5, Swatch(kWhite));
            break;
        case 4:
            // A little doll: body, head and arms.
            Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {{0, 0.22f, 0.18f}, {0.45f, 0.14f, 0.12f}}, 8,
                 Swatch(kRed));
            Ball(mb, {0, 0.6f, 0}, 0.15f, 0.15f, 0.15f, 8, Swatch(kPaper));
            Limb(mb, {-0.15f, 0.38f, 0}, {-0.3f, 0.2f, 0}, 0.04f, 0.035f, Swatch(kPaper), 4);
            Limb(mb, {0.15f, 0.38f, 0}, {0.3f, 0.2f, 0}, 0.04f, 0.035f, Swatch(kPaper), 4);
            break;
        case 5: {
            // A wooden practice sword standing on its point.
            Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
                 {{0.1f, 0, 0}, {0.2f, 0.06f, 0.02f}, {0.85f, 0.06f, 0.02f}}, 4, Swatch(kLeather));
            mb.Box({-0.14f, 0.85f, -0.03f}, {0.14f, 0.9f, 0.03f}, Swatch(kDarkSteel));
            Limb(mb, {0, 0.9f, 0}, {0, 1.1f, 0}, 0.03f, 0.03f, Swatch(kLeather), 4);
            break;
        }
        case 6:
            Book(mb, kIce, 0.16f);
            break;
        case 7:
            Book(mb, kYellow, 0.16f);
            break;
        case 8:
            // The great sword, standing.
            Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
                 {{0.05f, 0, 0}, {0.25f, 0.14f, 0.03f}, {0.95f, 0.15f, 0.03f}}, 4, Swatch(kSteel));
            mb.Box({-0.3f, 0.95f, -0.05f}, {0.3f, 1.02f, 0.05f}, Swatch(kGold));
            Limb(mb, {0, 1.02f, 0}, {0, 1.3f, 0}, 0.04f, 0.04f, Swatch(kLeather), 5);
            break;
        case 9:
            Limb(mb, {0, 0, 0}, {0, 1.1f, 0}, 0.03f, 0.03f, Swatch(kLeather), 5);
            Loft(mb, {0, 1.1f, 0}, {0, 1, 0}, {1, 0, 0}, {{0, 0.08f, 0.02f}, {0.35f, 0, 0}}, 4,
                 Swatch(kSteel));
            break;
        case 10:
            Book(mb, kRed, 0.1f);
            break;
        case 11:
            Book(mb, kGreen, 0.1f);
            break;
        default:
            Book(mb, kBlue, 0.1f);
            break;
    }
    return OneMesh(std::move(mb));
}

xfile::File BuildCompass() {
    MeshBuilder mb("compass");
    Paint ring{{0.85f, 0.85f, 0.8f}, "", 1, false};
    Paint north{{1.0f, 0.25f, 0.2f}, "", 1, false};
    const float r0 = 0.235f, r1 = 0.245f;
    for (int k = 0; k < 24; ++k) {
        float a0 = kTwoPi * static_cast<float>(k) / 24.0f,
              a1 = kTwoPi * static_cast<float>(k + 1) / 24.0f;
        mb.QuadFacing({r0 * std::cos(a0), 0, r0 * std::sin(a0)},
                      {r1 * std::cos(a0), 0, r1 * std::sin(a0)},
                      {r1 * std::cos(a1), 0, r1 * std::sin(a1)},
                      {r0 * std::cos(a1), 0, r0 * std::sin(a1)}, {0, 1, 0}, ring);
    }
    // The arrow points along the map's +z.
    Flat(mb, {{-0.02f, 0.001f, r1}, {0, 0.001f, r1 + 0.04f}, {0.02f, 0.001f, r1}}, {0, 1, 0},
         north);
    return OneMesh(std::move(mb));
}

xfile::File BuildHeroMarker() {
    MeshBuilder mb("Icon_hero");
    Paint p{{1.0f, 0.9f, 0.2f}, "", 1, false};
    // An arrowhead pointing where the player faces (its -z), a little above the miniature.
    const float y = 0.004f;
    Flat(mb, {{0, y, -0.012f}, {0.008f, y, 0.008f}, {0, y, 0.003f}, {-0.008f, y, 0.008f}},
         {0, 1, 0}, p);
    return OneMesh(std::move(mb));
}

xfile::File BuildEnemyMarker() {
    MeshBuilder mb("Icon_enemy");
    Paint p{{1.0f, 0.2f, 0.15f}, "", 1, false};
    const float y = 0.004f;
    Flat(mb, {{0, y, -0.008f}, {0.008f, y, 0}, {0, y, 0.008f}, {-0.008f, y, 0}}, {0, 1, 0}, p);
    return OneMesh(std::move(mb));
}

xfile::File BuildStar(int which) {
    static const char* const kNames[3] = {"Star", "star_R", "star_L"};
    static const Colour kColours[3] = {
        {1.0f, 0.9f, 0.3f}, {1.0f, 0.35f, 0.3f}, {0.35f, 0.6f, 1.0f}};
    MeshBuilder mb(kNames[which % 3]);
    Paint p{kColours[which % 3], "", 1, true};
    // The star frames are not under the ring's 0.15 scale, so a star is built at the size it
    // shows beside an icon the ring has shrunk: about half an icon across. Thick enough to read
    // from every side as it spins.
    Star(mb, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.035f, 0.015f, 0.012f, p);
    Star(mb, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.035f, 0.015f, 0.012f, p);
    return OneMesh(std::move(mb));
}

}  // namespace models
