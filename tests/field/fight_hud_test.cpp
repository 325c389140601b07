// A fight in room 1 through the real program: the player's strike hurts the enemy in front of it,
// and the HUD then shows that enemy's whole name over the scene, at every screen size, with the
// gauge picture and the sprites drawn after it leaving it clear; a golden frame of the HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "ddraw/surface_access.h"
#include "engine/graphics_device.h"
#include "engine/scene_root.h"
#include "field/field_hud.h"
#include "scenes/enemy_name.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/story_start.h"

namespace {

using testenv::GameDriver;

constexpr int kEnemySlot = 1;
// The longest name of all: "アイスファントム", eight full-width letters.
constexpr int kLongestNamedKind = kEnemyDeath2;

struct Fight {
    std::vector<uint16_t> frame;  // the picture on screen once the enemy is hurt
    std::vector<uint16_t> name;   // the name alone, drawn as the HUD draws it on black
    int width = 0, height = 0;
};

std::vector<uint16_t> CopyOf(const ddraw::SurfaceView& view) {
    std::vector<uint16_t> pixels(static_cast<size_t>(view.width) * view.height);
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            pixels[static_cast<size_t>(y) * view.width + x] =
                view.pixels[static_cast<size_t>(y) * (view.pitchBytes / 2) + x];
    return pixels;
}

// Plays into room 1 at `screen`, puts an enemy of the longest name just in front of the player
// in place of the room's own, strikes it with X and keeps the frame the HUD draws then.
Fight StrikeTheEnemy(int screen) {
    Fight fight;
    GameDriver game(testenv::GameOptions{.screen = screen, .lightmap = 0});
    if (!testenv::PlayIntoField(game)) return fight;
    for (int slot = 1; slot <= 3; ++slot)
        ReleaseActor(slot);
    const Actor& player = g_actors[0];
    if (!SpawnEnemy(kEnemySlot, kLongestNamedKind, 0, 0, 0)) {
        ADD_FAILURE() << "no enemy of kind " << kLongestNamedKind;
        return fight;
    }
    Actor& enemy = g_actors[kEnemySlot];
    enemy.frame->SetPosition(player.frame, 0, 0, -1.3f);
    enemy.frame->GetPosition(g_sceneFrame, &enemy.pos);
    enemy.prevPos = enemy.pos;
    const int hp = enemy.hp;
    game.Press('X');
    game.RunSteps(2);
    game.Release('X');
    EXPECT_TRUE(game.RunUntil([&] { return enemy.hp < hp; }, 3000, "the strike landing"));
    game.RunSteps(3);
    EXPECT_GT(g_enemyGaugeTimer, 0) << "the enemy's gauge and name are up";
    const host::CapturedFrame& frame = game.LastFrame();
    fight.frame = frame.pixels;
    fight.width = frame.width;
    fight.height = frame.height;

    // The name alone: the back buffer filled black, then the HUD's own text call.
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0;
    g_backSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    DrawEnemyName(kEnemySlot);
    ddraw::SurfaceView view;
    EXPECT_TRUE(ddraw::ViewOf(g_backSurface, view));
    fight.name = CopyOf(view);
    EXPECT_EQ(game.Quit(), 0);
    return fight;
}

struct Channels {
    int r, g, b;  // 0-31, 0-63, 0-31
};

Channels Split(uint16_t pixel) {
    return {pixel >> 11, pixel >> 5 & 0x3F, pixel & 0x1F};
}

// A pixel of the name's letters, at least half lit.
bool IsLetter(uint16_t pixel) {
    const Channels c = Split(pixel);
    return c.r >= 16 && c.g >= 32 && c.b >= 16;
}

// The white letters drawn over the scene keep at least their own light wherever nothing opaque
// was drawn over them (the sprites over them only add light).
bool ShowsOver(uint16_t shown, uint16_t letter) {
    const Channels s = Split(shown), l = Split(letter);
    return s.r >= l.r - 1 && s.g >= l.g - 2 && s.b >= l.b - 1;
}

TEST(FightHud, TheStruckEnemysWholeNameShowsOverTheSceneAtEveryScreenSize) {
    for (int screen = 0; screen <= 3; ++screen) {
        SCOPED_TRACE(testing::Message() << "screen " << screen);
        const Fight fight = StrikeTheEnemy(screen);
        ASSERT_FALSE(fight.frame.empty());
        ASSERT_EQ(fight.name.size(), fight.frame.size());
        int letters = 0, covered = 0;
        for (size_t i = 0; i < fight.name.size(); ++i) {
            if (!IsLetter(fight.name[i])) continue;
            ++letters;
            if (!ShowsOver(fight.frame[i], fight.name[i])) ++covered;
        }
        EXPECT_GT(letters, fight.width / 10) << "the name was drawn";
        EXPECT_EQ(covered, 0) << "of the name's " << letters << " pixels";
        if (screen != 2) continue;
        // The top of the screen, with both gauges, the faces and the name.
        const std::string failure = golden::CheckGolden(
            "fight_hud_640x480", golden::EncodePpm(fight.frame, fight.width, 0, 120));
        EXPECT_EQ(failure, "");
    }
}

}  // namespace
