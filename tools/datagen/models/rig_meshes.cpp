// The meshes of the rig's joints: body parts, clothing, armour and weapons.
#include "models/rig_parts.h"

namespace models::rig {
namespace {

Paint Coloured(Colour c) {
    return Paint{c};
}

void AddWeapon(MeshBuilder& mb, int kind, float length, const Body& b) {
    Paint steel{{0.8f, 0.82f, 0.88f}}, dark{{0.35f, 0.3f, 0.28f}}, gold{b.accent};
    switch (kind) {
        case 1:  // sword
            Loft(mb, {0, 0, 0}, {0, 0, -1}, {1, 0, 0},
                 {{0.1f, 0.06f, 0.016f}, {length - 0.18f, 0.055f, 0.016f}, {length, 0, 0}}, 4,
                 steel);
            mb.Box({-0.16f, -0.03f, -0.1f}, {0.16f, 0.03f, -0.05f}, gold);
            Limb(mb, {0, 0, -0.05f}, {0, 0, 0.22f}, 0.03f, 0.03f, dark, 5);
            break;
        case 2:  // great sword
            Loft(mb, {0, 0, 0}, {0, 0, -1}, {1, 0, 0},
                 {{0.12f, 0.13f, 0.03f}, {length - 0.3f, 0.12f, 0.03f}, {length, 0, 0}}, 4, steel);
            mb.Box({-0.3f, -0.05f, -0.13f}, {0.3f, 0.05f, -0.06f}, gold);
            Limb(mb, {0, 0, -0.06f}, {0, 0, 0.45f}, 0.04f, 0.04f, dark, 5);
            break;
        case 3:  // spear: the head at the far end of a long shaft
            Limb(mb, {0, 0, 0.9f}, {0, 0, -(length - 0.35f)}, 0.03f, 0.03f, dark, 5);
            Loft(mb, {0, 0, -(length - 0.4f)}, {0, 0, -1}, {1, 0, 0},
                 {{0, 0.05f, 0.05f}, {0.1f, 0.07f, 0.02f}, {0.4f, 0, 0}}, 4, steel);
            break;
        case 4:  // scythe: a curved blade across the end of the haft
            Limb(mb, {0, 0, 0.6f}, {0, 0, -length}, 0.03f, 0.03f, dark, 5);
            Loft(mb, {0, 0, -length}, {-1, 0, 0.2f}, {0, 1, 0},
                 {{0, 0.02f, 0.12f}, {0.5f, 0.02f, 0.08f}, {0.9f, 0, 0}}, 4, steel);
            break;
        case 5:  // club
            Loft(mb, {0, 0, 0.15f}, {0, 0, -1}, {1, 0, 0},
                 {{0, 0.05f, 0.05f}, {length * 0.6f, 0.1f, 0.1f}, {length, 0.16f, 0.16f}}, 6, dark);
            break;
        case 6:  // axe
            Limb(mb, {0, 0, 0.3f}, {0, 0, -length}, 0.035f, 0.035f, dark, 5);
            mb.Box({-0.03f, -0.35f, -length}, {0.03f, 0.05f, -length + 0.35f}, steel);
            break;
        case 7:  // staff with an orb
            Limb(mb, {0, 0, 0.5f}, {0, 0, -length}, 0.03f, 0.03f, dark, 5);
            Gem(mb, {0, 0, -length - 0.1f}, 0.1f, 0.15f, 0.15f, 6, gold);
            break;
        case 8:  // claws
            for (float x : {-0.05f, 0.0f, 0.05f})
                Loft(mb, {x, 0, 0}, {0, 0, -1}, {1, 0, 0}, {{0, 0.015f, 0.015f}, {length, 0, 0}}, 3,
                     steel);
            break;
        default:
            break;
    }
}

}  // namespace

void AddJointMesh(MeshBuilder& mb, const Body& b, Joint j) {
    Paint skin = Coloured(b.skin), top = Coloured(b.top), bottom = Coloured(b.bottom),
          accent = Coloured(b.accent);
    const float k = b.bulk;
    switch (j) {
        case kJointBody:
            mb.Box({-0.17f * k, -0.12f, -0.11f * k}, {0.17f * k, 0.08f, 0.11f * k}, bottom);
            mb.Box({-0.18f * k, 0.0f, -0.12f * k}, {0.18f * k, 0.06f, 0.12f * k}, accent);
            if (b.robe)
                Loft(mb, {0, 0.02f, 0}, {0, -1, 0}, {1, 0, 0},
                     {{0, 0.2f * k, 0.15f * k}, {1.0f, 0.42f * k, 0.36f * k}}, 8, top);
            if (b.tail) Limb(mb, {0, -0.05f, 0.1f}, {0, -0.5f, 0.8f}, 0.08f * k, 0.02f, bottom, 5);
            break;
        case kJointChest:
            Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
                 {{0, 0.16f * k, 0.11f * k},
                  {0.3f, 0.22f * k, 0.14f * k},
                  {0.42f, 0.18f * k, 0.12f * k}},
                 8, top);
            Limb(mb, {0, 0.4f, 0}, {0, 0.47f, 0}, 0.06f, 0.055f, skin, 6);
            if (b.wings)
                for (float s : {-1.0f, 1.0f})
                    Loft(mb, {0.08f * s, 0.3f, 0.12f}, {s, 0.45f, 0.35f}, {0, 1, 0},
                         {{0, 0.15f, 0.02f}, {0.5f, 0.3f, 0.02f}, {1.1f, 0, 0}}, 4, accent);
            break;
        case kJointHead:
            if (!b.head) break;
            Ball(mb, {0, 0.13f, 0}, 0.12f, 0.14f, 0.13f, 8, skin);
            // The eyes tell the front.
            mb.Box({-0.07f, 0.14f, -0.135f}, {-0.02f, 0.17f, -0.1f}, accent);
            mb.Box({0.02f, 0.14f, -0.135f}, {0.07f, 0.17f, -0.1f}, accent);
            if (b.helmet) Ball(mb, {0, 0.17f, 0.01f}, 0.14f, 0.12f, 0.145f, 8, top);
            if (b.hood)
                Loft(mb, {0, 0.0f, 0.03f}, {0, 1, 0}, {1, 0, 0},
                     {{0, 0.16f, 0.16f}, {0.2f, 0.15f, 0.15f}, {0.36f, 0, 0}}, 6, top);
            if (b.horns)
                for (float s : {-1.0f, 1.0f})
                    Loft(mb, {0.09f * s, 0.22f, 0}, {s * 0.8f, 1, -0.3f}, {0, 0, 1},
                         {{0, 0.035f, 0.035f}, {0.25f, 0, 0}}, 4, accent);
            break;
        case kJointRightArm:
        case kJointLeftArm:
            Limb(mb, {0, 0.02f, 0}, {0, -0.3f, 0}, 0.065f * k, 0.05f * k, top);
            break;
        case kJointRightHand:
        case kJointLeftHand:
            Limb(mb, {0, 0, 0}, {0, -0.26f, 0}, 0.05f * k, 0.042f * k, skin);
            Ball(mb, {0, -0.32f, 0}, 0.06f * k, 0.065f, 0.06f * k, 6, skin);
            if (b.shield && j == kJointLeftHand)
                Loft(mb, {0.07f, -0.15f, 0}, {1, 0, 0}, {0, 1, 0},
                     {{0, 0.3f, 0.22f}, {0.04f, 0.3f, 0.22f}}, 6, accent);
            break;
        case kJointRightThigh:
        case kJointLeftThigh:
            Limb(mb, {0, 0, 0}, {0, -0.47f, 0}, 0.085f * k, 0.065f * k, bottom);
            break;
        case kJointRightShin:
        case kJointLeftShin:
            Limb(mb, {0, 0, 0}, {0, -0.42f, 0}, 0.065f * k, 0.05f * k, bottom);
            break;
        case kJointRightFoot:
        case kJointLeftFoot:
            mb.Box({-0.065f * k, -0.18f, -0.22f}, {0.065f * k, -0.06f, 0.07f}, accent);
            break;
        case kJointWeapon0:
            AddWeapon(mb, b.weapon0, b.weaponLength, b);
            break;
        case kJointWeapon1:
            AddWeapon(mb, b.weapon1, b.weaponLength, b);
            break;
        default:
            break;
    }
}

}  // namespace models::rig
