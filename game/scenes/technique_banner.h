#pragma once
// The technique banner: the name of the move the player is playing, or of the combo being
// played back, on the words picture at the top left of the field.

// Each character's banner keeps a combo-name latch: the name of a played combo stays up until
// the player's action state first changes after the playback.
struct BannerLatch {
    int latched;
    int rememberedAction;
};
extern BannerLatch g_bannerLatches[4];

void DrawTechniqueNameChar0();
void DrawTechniqueNameChar1();
void DrawTechniqueNameChar2();
void DrawTechniqueNameChar3();
