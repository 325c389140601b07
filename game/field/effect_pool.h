#pragma once
// The effect pool: a hundred effect slots with their particles.
#include "d3d/d3d.h"

// The material of particle `particleIndex` of effect slot `effectSlot`, or null.
IDirect3DMaterial2* ParticleMaterial(int effectSlot, int particleIndex);
