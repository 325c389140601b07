#include "models/props.h"

#include <cmath>
#include <vector>

#include "models/geometry.h"
#include "models/rooms.h"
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
    Ball(mb, {0, 0, length + 0.05f}, 0.07f, 0.07f, 0.07f, 6, pommel);
}

// A slab of the outline `points` (x and z, in order round it) from height y0 to y1: its top and
// its sides, each facing out.
void Slab(MeshBuilder& mb, const std::vector<Vector3>& points, float y0, float y1,
          const Paint& paint) {
    std::vector<Vector3> top;
    for (const Vector3& p : points)
        top.push_back({p.x, y1, p.z});
    Flat(mb, top, {0, 1, 0}, paint);
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3& a = points[i];
        const Vector3& b = points[(i + 1) % points.size()];
        area += a.x * b.z - b.x * a.z;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3& a = points[i];
        const Vector3& b = points[(i + 1) % points.size()];
        const Vector3 d = b - a;
        const Vector3 out = area > 0 ? Vector3{d.z, 0, -d.x} : Vector3{-d.z, 0, d.x};
        mb.QuadFacing({a.x, y0, a.z}, {a.x, y1, a.z}, {b.x, y1, b.z}, {b.x, y0, b.z}, out, paint);
    }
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
        mb.Box({-0.26f, -0.15f, -length}, {0.26f, 0.15f, -length + 0.32f}, dark, true);
        mb.Box({-0.3f, -0.17f, -length + 0.08f}, {0.3f, 0.17f, -length + 0.24f}, gold, true);
        return OneMesh(std::move(mb));
    }
    bool katana = index == 11 || index == 17 || index == 20;
    float width = 0.09f, thickness = 0.02f, tip = 0.2f;
    if (index == 2) width = 0.05f, tip = 0.3f;                // rapier
    if (index == 8) width = 0.15f, tip = 0.14f;               // broad blade
    if (index == 14) width = 0.13f, blade = Swatch(kPurple);  // soul eater
    if (index == 21) width = 0.08f, tip = 0.25f;
    if (katana) width = 0.06f, tip = 0.22f;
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
        // A wide gold guard: the cross that tells a sword from afar.
        float guard = index == 8 || index == 14 ? 0.3f : 0.25f;
        mb.Box({-guard, -0.05f, -0.12f}, {guard, 0.05f, -0.04f}, gold, true);
        Grip(mb, 0.24f, leather, gold);
    }
    return OneMesh(std::move(mb));
}

// A spell: its gem before a disc of its colour with a gold rim, the whole facing the model's -z,
// which the pickup turns to the camera and the ring to the front. Its centre lies 0.15 above the
// model's origin, so that the pickup, raised by 0.5, floats clear of the floor.
xfile::File BuildMagic(int number) {
    static const int kColours[12] = {kOrange, kYellow, kIce,   kWhite, kGreen, kPink,
                                     kPurple, kBlue,   kBlack, kRed,   kGold,  kPaper};
    char name[16];
    std::snprintf(name, sizeof name, "skill%02d", number);
    MeshBuilder mb(name);
    const Vector3 centre{0, 0.15f, 0};
    Paint core = Swatch(kColours[(number - 1) % 12]);
    Paint disc = Swatch(kColours[(number + 5) % 12]);
    Paint gold = Swatch(kGold);
    Gem(mb, centre + Vector3{0, 0, -0.12f}, 0.3f, 0.5f, 0.5f, 6, core);
    Loft(mb, centre + Vector3{0, 0, 0.02f}, {0, 0, 1}, {1, 0, 0},
         {{0, 0.58f, 0.58f}, {0.06f, 0.58f, 0.58f}}, 16, disc);
    Loft(mb, centre + Vector3{0, 0, 0.04f}, {0, 0, 1}, {1, 0, 0},
         {{0, 0.66f, 0.66f}, {0.08f, 0.66f, 0.66f}}, 16, gold);
    // An orbit of small gems round the disc, as many as tell the spells apart at a glance.
    int satellites = 2 + (number - 1) % 4;
    for (int k = 0; k < satellites; ++k) {
        float a = kTwoPi * static_cast<float>(k) / static_cast<float>(satellites);
        Gem(mb, centre + Vector3{0.78f * std::sin(a), 0.78f * std::cos(a), -0.05f}, 0.1f, 0.15f,
            0.15f, 4, gold);
    }
    return OneMesh(std::move(mb));
}

namespace {

// A book standing on its lower edge with its covers opened into a V towards the model's -z, so
// that from every side it shows a cover or its pages.
void StandingBook(MeshBuilder& mb, int cover, float width, float height) {
    const Vector3 spine{0, 0, 0.15f};
    const float open = 1.05f;  // radians each cover turns from -z
    Vector3 edges[2];
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const Vector3 out{side * std::sin(open), 0, -std::cos(open)};
        const Vector3 across = Vector3{out.z, 0, -out.x} * 0.06f;
        edges[i] = spine + out * width;
        Slab(mb, {spine, edges[i], edges[i] + across, spine + across}, 0.02f, height,
             Swatch(cover));
    }
    Slab(mb, {spine, spine + (edges[0] - spine) * 0.92f, spine + (edges[1] - spine) * 0.92f}, 0.06f,
         height - 0.04f, Swatch(kPaper));
    mb.Box({-0.07f, 0, 0.12f}, {0.07f, height + 0.02f, 0.24f}, Swatch(cover));
    mb.Box({-0.08f, height * 0.45f, 0.11f}, {0.08f, height * 0.55f, 0.25f}, Swatch(kGold));
}

// A closed book standing on its lower edge, its front to -z, with a gold spine and clasp.
void ClosedBook(MeshBuilder& mb, int cover, float width, float height, float thick) {
    const float h = width * 0.5f, t = thick * 0.5f;
    mb.Box({-h, 0, -t}, {h, height, t}, Swatch(cover));
    mb.Box({h - 0.02f, 0.03f, -t + 0.03f}, {h + 0.01f, height - 0.03f, t - 0.03f}, Swatch(kPaper));
    mb.Box({-h - 0.03f, height * 0.1f, -t - 0.01f}, {-h + 0.05f, height * 0.9f, t + 0.01f},
           Swatch(kGold));
    mb.Box({h - 0.05f, height * 0.45f, -t - 0.03f}, {h + 0.04f, height * 0.6f, t + 0.03f},
           Swatch(kGold));
    Gem(mb, {0, height * 0.6f, -t - 0.02f}, 0.09f, 0.1f, 0.1f, 4, Swatch(kGold));
}

// A herb: five leaves fanned up from a dark green stem.
void Herb(MeshBuilder& mb, int colour) {
    const Vector3 base{0, 0.35f, 0};
    Limb(mb, {0, 0, 0}, base + Vector3{0, 0.1f, 0}, 0.06f, 0.05f, Swatch(kDarkGreen), 5);
    struct Spray {
        float tilt, turn, length;
    };
    const Spray sprays[5] = {
        {0.0f, 0.0f, 1.25f}, {0.65f, 0.0f, 1.05f}, {-0.65f, 0.0f, 1.05f},
        {0.6f, 1.57f, 1.0f}, {-0.6f, 1.57f, 1.0f},
    };
    for (const Spray& s : sprays) {
        // The leaf's axis leans from upright by `tilt` towards x turned by `turn` about y; its
        // blade lies across that lean.
        const Vector3 lean{std::cos(s.turn), 0, std::sin(s.turn)};
        const Vector3 axis = Vector3{0, std::cos(s.tilt), 0} + lean * std::sin(s.tilt);
        const Vector3 across{-lean.z, 0, lean.x};
        Loft(mb, base, axis, across,
             {{0, 0, 0},
              {0.25f * s.length, 0.24f, 0.05f},
              {0.6f * s.length, 0.2f, 0.05f},
              {s.length, 0, 0}},
             4, Swatch(colour));
    }
}

}  // namespace

// Items stand 0.9 to 1.6 tall, upright, in strong colours with a dark or gold part, so that each
// shows its outline against the floor from across the room.
xfile::File BuildItem(int index) {
    static const char* const kNames[13] = {"dia",     "leaf",    "leaf2",  "crystal", "nomi",
                                           "se",      "book",    "book2",  "sword1",  "spear",
                                           "diary_r", "diary_g", "diary_b"};
    MeshBuilder mb(kNames[index % 13]);
    switch (index) {
        case 0:
            Gem(mb, {0, 0.62f, 0}, 0.42f, 0.75f, 0.55f, 8, Swatch(kBlue));
            Loft(mb, {0, 0.58f, 0}, {0, 1, 0}, {1, 0, 0},
                 {{0, 0.45f, 0.45f}, {0.08f, 0.45f, 0.45f}}, 8, Swatch(kGold));
            break;
        case 1:
            Herb(mb, kGreen);
            break;
        case 2:
            Herb(mb, kRed);
            break;
        case 3:
            Gem(mb, {0, 0.35f, 0}, 0.28f, 1.0f, 0.3f, 6, Swatch(kPink));
            Gem(mb, {0.3f, 0.3f, 0.05f}, 0.16f, 0.6f, 0.25f, 5, Swatch(kPink));
            Gem(mb, {-0.26f, 0.25f, -0.1f}, 0.14f, 0.5f, 0.2f, 5, Swatch(kWhite));
            Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {{0, 0.45f, 0.45f}, {0.12f, 0.38f, 0.38f}}, 8,
                 Swatch(kDarkSteel));
            break;
        case 4:
            // A little doll: body with a gold sash, head and arms.
            Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {{0, 0.36f, 0.3f}, {0.75f, 0.22f, 0.2f}}, 8,
                 Swatch(kRed));
            Loft(mb, {0, 0.25f, 0}, {0, 1, 0}, {1, 0, 0}, {{0, 0.34f, 0.29f}, {0.1f, 0.32f, 0.28f}},
                 8, Swatch(kGold));
            Ball(mb, {0, 0.98f, 0}, 0.24f, 0.24f, 0.24f, 8, Swatch(kPaper));
            Limb(mb, {-0.24f, 0.62f, 0}, {-0.48f, 0.32f, 0}, 0.07f, 0.06f, Swatch(kPaper), 4);
            Limb(mb, {0.24f, 0.62f, 0}, {0.48f, 0.32f, 0}, 0.07f, 0.06f, Swatch(kPaper), 4);
            break;
        case 5:
            // A wooden practice sword standing on its point.
            Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
                 {{0.12f, 0, 0}, {0.3f, 0.1f, 0.035f}, {1.05f, 0.1f, 0.035f}}, 4, Swatch(kLeather));
            mb.Box({-0.26f, 1.05f, -0.05f}, {0.26f, 1.13f, 0.05f}, Swatch(kBlack), true);
            Limb(mb, {0, 1.13f, 0}, {0, 1.42f, 0}, 0.045f, 0.045f, Swatch(kBlack), 5);
            break;
        case 6:
            StandingBook(mb, kIce, 0.6f, 0.9f);
            break;
        case 7:
            StandingBook(mb, kYellow, 0.6f, 0.9f);
            break;
        case 8:
            // The great sword, standing.
            Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
                 {{0.05f, 0, 0}, {0.3f, 0.2f, 0.04f}, {1.1f, 0.21f, 0.04f}}, 4, Swatch(kSteel));
            mb.Box({-0.42f, 1.1f, -0.07f}, {0.42f, 1.2f, 0.07f}, Swatch(kGold), true);
            Limb(mb, {0, 1.2f, 0}, {0, 1.5f, 0}, 0.05f, 0.05f, Swatch(kLeather), 5);
            Ball(mb, {0, 1.55f, 0}, 0.08f, 0.08f, 0.08f, 6, Swatch(kGold));
            break;
        case 9:
            // The spear, standing, with a red pennant under its head.
            Limb(mb, {0, 0, 0}, {0, 1.3f, 0}, 0.045f, 0.045f, Swatch(kLeather), 5);
            Loft(mb, {0, 1.3f, 0}, {0, 1, 0}, {1, 0, 0},
                 {{0, 0.14f, 0.03f}, {0.1f, 0.14f, 0.03f}, {0.5f, 0, 0}}, 4, Swatch(kSteel));
            Slab(mb, {{0.04f, 0, -0.02f}, {0.45f, 0, -0.02f}, {0.45f, 0, 0.02f}, {0.04f, 0, 0.02f}},
                 1.02f, 1.28f, Swatch(kRed));
            break;
        case 10:
            ClosedBook(mb, kRed, 0.6f, 0.85f, 0.24f);
            break;
        case 11:
            ClosedBook(mb, kGreen, 0.6f, 0.85f, 0.24f);
            break;
        default:
            ClosedBook(mb, kBlue, 0.6f, 0.85f, 0.24f);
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

namespace {

// One room unit in the radar's miniature.
constexpr float kMiniUnit = kRadarScale;

// A dark disc under a marker, so that it reads against any floor or wall of the miniature.
void MarkerBase(MeshBuilder& mb, float radius) {
    Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
         {{0.05f * kMiniUnit, radius, radius}, {0.35f * kMiniUnit, radius, radius}}, 10,
         Paint({0.05f, 0.05f, 0.07f}, "", 1, false));
}

}  // namespace

xfile::File BuildHeroMarker() {
    MeshBuilder mb("Icon_hero");
    // A thick yellow arrowhead pointing where the player faces (its -z), 4 room units long.
    const float u = kMiniUnit;
    MarkerBase(mb, 1.9f * u);
    Slab(mb,
         {{0, 0, -2.6f * u}, {1.6f * u, 0, 1.4f * u}, {0, 0, 0.5f * u}, {-1.6f * u, 0, 1.4f * u}},
         0.35f * u, 1.3f * u, Paint({1.0f, 0.92f, 0.2f}));
    return OneMesh(std::move(mb));
}

xfile::File BuildEnemyMarker() {
    MeshBuilder mb("Icon_enemy");
    // A red diamond standing on its point, taller and wider than the player's arrow, so that it
    // shows from the radar's slant view however the miniature lies.
    const float u = kMiniUnit;
    MarkerBase(mb, 2.1f * u);
    Gem(mb, {0, 2.0f * u, 0}, 1.7f * u, 1.8f * u, 1.6f * u, 6, Paint({1.0f, 0.16f, 0.1f}));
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
