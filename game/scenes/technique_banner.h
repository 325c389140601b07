#pragma once
// The technique banner: the name of the move the player is playing.

void DrawTechniqueNameChar0();
void DrawTechniqueNameChar1();
void DrawTechniqueNameChar2();
void DrawTechniqueNameChar3();
