// Placeholder until this topic is built: the least that keeps the program correct. Only the
// objects of the topics built so far are released.
#include "field/new_game.h"

#include "engine/graphics_device.h"
#include "engine/music.h"
#include "engine/overlay_sprites.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "engine/textures.h"

bool ResetObjectTables() {
    return true;
}

void ReleaseGameResources() {
    for (TextureEntry& entry : g_textures) {
        ReleaseObject(entry.texture);
        entry.handle = 0;
    }
    for (OverlaySprite& sprite : g_overlaySprites)
        ReleaseObject(sprite.material);
    for (HudPicture& picture : g_hudPictures)
        ReleaseObject(picture.surface);
    ShutdownDirectMusic();
    ShutdownDirectSound();
}

bool StartNewGame() {
    return true;
}
