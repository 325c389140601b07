#pragma once
// Keyboard and joystick input.

bool InitJoystick();
