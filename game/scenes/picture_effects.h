#pragma once
// The pixel effects of the picture scenes on the 320 x 240 canvas (slot 0): a cross-fade, a line
// wipe to white or black and a line reveal out of white or black. Each is called once per frame,
// returns 1 while it runs and 0 on the call that ends it, and starts afresh on the next call.

// Fades the canvas from slot `start`'s picture to slot `target`'s in 32 / step + 1 calls.
int CrossFadePicture(int target, int start, int step);

// The rows of the window (top to bottom - 1, growing by topGrowth and bottomGrowth per call)
// turn white (toWhite not 0) or black; a row not yet active is worked on over spanStart to
// spanEnd - 1 and becomes active when rand() mod randomModulus is 0; an active row's span widens
// by startGrowth and endGrowth. From call forcedFrame on every row is active at full width; the
// run ends after forcedFrame + 61 calls. A source slot not 0 is first copied into the canvas.
int WipePictureLines(int toWhite, int source, int stepR, int stepG, int stepB, int top,
                     int spanStart, int bottom, int spanEnd, int topGrowth, int startGrowth,
                     int bottomGrowth, int endGrowth, int randomModulus, int forcedFrame);

// The same rows bring slot `target`'s picture out of white (fromWhite not 0) or black; a target
// not 0 first fills the canvas. The run ends after forcedFrame + 33 calls.
int RevealPictureLines(int fromWhite, int target, int stepR, int stepG, int stepB, int top,
                       int spanStart, int bottom, int spanEnd, int topGrowth, int startGrowth,
                       int bottomGrowth, int endGrowth, int randomModulus, int forcedFrame);

// Ends every effect's run (a scene left half-way, as the tests do).
void ResetPictureEffects();
