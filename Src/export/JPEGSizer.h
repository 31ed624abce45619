// Finds a JPEG image's size in its frame header, without decoding anything.
#pragma once

// Returns 0 and stores the width and height in pixels; -1 when the data does
// not begin with a start-of-image marker; -2 when no baseline or progressive
// frame header lies inside the data. Nothing is stored unless it returns 0.
int JPEGSizer(const char* data, unsigned long length, unsigned long* width, unsigned long* height);

// The same, and stores the frame's component count in components (0 when the
// count lies just past the end of the data).
int JPEGSizer(const char* data, unsigned long length, unsigned long* width, unsigned long* height,
              unsigned* components);
