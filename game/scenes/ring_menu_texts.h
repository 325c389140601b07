#pragma once
// The ring menu's texts: the description of the entry in front and the ring's caption with the
// key help.

// Every text holds at most 99 bytes; no more than that is ever drawn.
constexpr int kRingTextBytes = 100;

// Descriptions in four lines: by sword index, by magic index (technique books of characters 1-3,
// and character 0's own magic, of which 6-10 are empty) and by ItemCode - 1.
extern const char* const g_swordDescriptions[22];
extern const char* const g_bookDescriptions[11];
extern const char* const g_magicDescriptionsChar0[11];
extern const char* const g_itemDescriptions[13];
extern const char* const g_ringCaptions[3];
extern const char* const g_ringKeyHelp;

// The description of the entry in front for the ring shown; null when there is none to show.
const char* RingEntryDescription();
void DrawRingEntryDescription();
void DrawRingMenuCaption();
