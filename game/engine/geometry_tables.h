#pragma once
// The constant vertex tables the effect particles are built from: triangle strips in model
// units around the particle's origin, normal (0, 0, 1), texture coordinates within 0.02..0.98.
#include "d3d/d3d.h"

extern const D3DVERTEX g_geomFlatQuad[4];       // flat square, half size 0.1, in the x-z plane
extern const D3DVERTEX g_geomUprightQuad[4];    // upright square, half size 0.1, in the x-y plane
extern const D3DVERTEX g_geomCone[26];          // 12-sided open cone side
extern const D3DVERTEX g_geomFadeStrip[22];     // 1 x 5 ribbon, v falling bottom to top
extern const D3DVERTEX g_geomStrip[22];         // the same ribbon, v cycling
extern const D3DVERTEX g_geomTriangle[3];       // small upright triangle
extern const D3DVERTEX g_geomPrismA[8];         // three sides of an upright triangular prism
extern const D3DVERTEX g_geomPrismB[8];         // the same prism turned 180 degrees about y
extern const D3DVECTOR g_geomStripCorners[22];  // the corner positions of the ribbon
