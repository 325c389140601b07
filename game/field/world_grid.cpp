#include "field/world_grid.h"

RoomRecord g_roomRecords[kRoomCount] = {};
