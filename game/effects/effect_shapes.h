#pragma once
// The shape builders: each gives every particle of a freshly spawned slot its frame and its
// textured-quad visual, copied from one of the common geometry tables, and parks the effect.
enum EffectShape : int {
    kShapeFlatQuad = 0,
    kShapeFlatQuadB = 1,
    kShapeUprightQuad = 2,
    kShapeUprightQuadB = 3,
    kShapeUprightQuadC = 4,
    kShapeCone = 5,
    kShapeFadeStrip = 6,
    kShapeStrip = 7,
    kShapeTriangle = 8,
    kShapePrisms = 9,
    kShapeFlatQuadRandom = 10,
};

constexpr int kEffectShapeCount = 11;

// Builds the particles of `slot`, whose fields, particle array and materials exist.
using EffectShapeBuilder = bool (*)(int slot, float scale, int texture);
extern const EffectShapeBuilder g_effectShapeBuilders[kEffectShapeCount];

bool BuildEffectShape00FlatQuad(int slot, float scale, int texture);
bool BuildEffectShape01FlatQuadB(int slot, float scale, int texture);
bool BuildEffectShape02UprightQuad(int slot, float scale, int texture);
bool BuildEffectShape03UprightQuadB(int slot, float scale, int texture);
bool BuildEffectShape04UprightQuadC(int slot, float scale, int texture);
bool BuildEffectShape05Cone(int slot, float scale, int texture);
bool BuildEffectShape06FadeStrip(int slot, float scale, int texture);
bool BuildEffectShape07Strip(int slot, float scale, int texture);
bool BuildEffectShape08Triangle(int slot, float scale, int texture);
bool BuildEffectShape09Prisms(int slot, float scale, int texture);
bool BuildEffectShape10FlatQuadRandom(int slot, float scale, int texture);
