// Placeholder until this topic is built: no move names a banner yet.
#include "scenes/technique_banner.h"

void DrawTechniqueNameChar0() {}
void DrawTechniqueNameChar1() {}
void DrawTechniqueNameChar2() {}
void DrawTechniqueNameChar3() {}
