// Placeholder until this topic is built: no picture scene loads a picture yet.
#include "scenes/picture_slots.h"

PictureSlot g_pictureSlots[kPictureSlotCount] = {};
