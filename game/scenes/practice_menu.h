#pragma once
// The practice menu.

// F1: the next practice enemy (only in practice mode).
void CyclePracticeEnemy();
