// Placeholder until this topic is built: no effect slot holds particles yet, so no particle has
// a material.
#include "field/effect_pool.h"

IDirect3DMaterial2* ParticleMaterial(int, int) {
    return nullptr;
}
