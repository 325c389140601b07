#pragma once
// Enemy spawning and stats, and the release of an actor slot.

// Releases the objects of slot `slot` and marks it inactive; an inactive slot is left alone.
void ReleaseActor(int slot);
