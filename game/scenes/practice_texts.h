#pragma once
// The practice mode's texts over the field.

void DrawPracticeMenuText();
