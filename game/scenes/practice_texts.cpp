// Placeholder until this topic is built: practice mode shows no texts yet.
#include "scenes/practice_texts.h"

void DrawPracticeMenuText() {}
