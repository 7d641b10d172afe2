#pragma once

// ZANT_CAPTURE_AFTER_FRAMES=N:path writes frame N of the run (the first frame the loop runs is
// frame 1) to a PNG at path, for screenshots of a windowed run (under Xvfb too); a relative path
// is taken from the folder the program was started in. N,N,...:path writes each listed frame, to
// path with "-N" before its extension (30,60:shot.png gives shot-30.png and shot-60.png). A
// headless run draws nothing, so there is nothing to write, and the log says so.

// Reads the variable and, when it is set, arranges the capture with the director's scheduler.
// A malformed value is reported and ignored. Call before the application loop starts.
void scheduleFrameCaptureFromEnvironment();
