#pragma once
// The field's frame: the 3D scene, the HUD, the texts and the sprites.

bool RenderFieldFrame();
void AttachActorsForRender();
void DetachActorsAfterRender();
