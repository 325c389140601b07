#pragma once
// The ring menu's texts: the description of the entry in front and the ring's caption.

void DrawRingEntryDescription();
void DrawRingMenuCaption();
