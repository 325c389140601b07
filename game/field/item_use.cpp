// Placeholder until this topic is built: a chosen item does nothing; the request is cleared.
#include "field/item_use.h"

#include "scenes/save_files.h"

void ApplyItemEffect() {
    g_liveRecord.pendingItem = 0;
}
