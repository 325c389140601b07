// Placeholder until this topic is built: the ring menu shows no texts yet.
#include "scenes/ring_menu_texts.h"

void DrawRingEntryDescription() {}
void DrawRingMenuCaption() {}
