#include "field/field_render.h"

bool RenderFieldFrame() {
    return true;
}
void AttachActorsForRender() {}
void DetachActorsAfterRender() {}
