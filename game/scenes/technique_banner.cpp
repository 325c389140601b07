#include "scenes/technique_banner.h"

#include "actors/actor.h"
#include "actors/combo_files.h"
#include "engine/graphics_device.h"
#include "engine/resource_lists.h"
#include "engine/text_font.h"
#include "run/run_state.h"
#include "scenes/technique_names.h"

BannerLatch g_bannerLatches[4] = {};

namespace {

constexpr int kWordsPicture = 2;

using NamePicker = int (*)(const Actor& player, const CharacterRecord& record);
constexpr NamePicker kPickers[4] = {PickTechniqueNameChar0, PickTechniqueNameChar1,
                                    PickTechniqueNameChar2, PickTechniqueNameChar3};

void BlitWordsPicture() {
    HudPicture& picture = g_hudPictures[kWordsPicture];
    if (!picture.surface) return;
    g_backSurface->Blt(&picture.destination, picture.surface, &picture.source,
                       DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
}

void DrawBanner(const char* name, size_t fieldBytes) {
    if (!g_backSurface) return;
    BlitWordsPicture();
    HDC dc = BeginTextPass(RGB(0, 0, 0), TA_CENTER);
    if (!dc) return;
    if (name) DrawTextLine(dc, TextX(11), TextY(1), name, fieldBytes);
    EndTextPass(dc);
}

// The name field of a combo file may lack its NUL: never more than its 20 bytes are drawn.
void DrawComboBanner() {
    const bool known = g_selectedCombo >= 0 && g_selectedCombo < kComboSlotCount;
    DrawBanner(known ? g_combos[g_selectedCombo].name : nullptr, kComboNameBytes);
}

void DrawTechniqueNameOf(int character) {
    const Actor& player = g_actors[0];
    BannerLatch& latch = g_bannerLatches[character];
    if (g_comboPlayState > 0) {
        latch.latched = 1;
        latch.rememberedAction = player.action;
        DrawComboBanner();
        return;
    }
    if (latch.latched) {
        if (player.action != latch.rememberedAction) {
            latch.latched = 0;
            latch.rememberedAction = 0;
        }
        DrawComboBanner();
        return;
    }
    if (player.action != kActMotion) return;
    const int number = kPickers[character](player, g_liveRecord);
    if (number > 0) DrawBanner(TechniqueName(character, number), kTechniqueNameBytes);
}

}  // namespace

void DrawTechniqueNameChar0() {
    DrawTechniqueNameOf(0);
}
void DrawTechniqueNameChar1() {
    DrawTechniqueNameOf(1);
}
void DrawTechniqueNameChar2() {
    DrawTechniqueNameOf(2);
}
void DrawTechniqueNameChar3() {
    DrawTechniqueNameOf(3);
}
