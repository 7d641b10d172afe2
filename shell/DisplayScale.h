#pragma once

// The window's scale from the screen's pixel density, in the steps desktop scaling uses.

// Below 120 ppi 1.0; 120-143 1.25; 144-191 1.5; 192 and above 2.0.
float displayScaleForDensity(int pixelsPerInch);

// The primary monitor's density: 96 x its content scale, rounded (96 without a display).
int screenPixelDensity();
