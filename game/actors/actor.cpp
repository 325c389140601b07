#include "actors/actor.h"

Actor g_actors[4];
