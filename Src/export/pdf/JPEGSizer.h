// Finds a JPEG image's size in its frame header, without decoding anything.
#pragma once

// What the frame header and the segments before it tell of an image.
struct JPEGFrameInfo {
    unsigned long width = 0;
    unsigned long height = 0;
    unsigned components = 0;   // 0 when the count lies just past the end of the data
    bool adobeMarked = false;  // an Adobe APP14 segment came before the frame
};

// Returns 0 and fills info; -1 when the data does not begin with a start-of-image
// marker; -2 when no baseline or progressive frame header lies inside the data.
// info is left as it was unless it returns 0.
int JPEGReadFrameInfo(const char* data, unsigned long length, JPEGFrameInfo& info);

// Returns 0 and stores the width and height in pixels, with the results of
// JPEGReadFrameInfo; nothing is stored unless it returns 0.
int JPEGSizer(const char* data, unsigned long length, unsigned long* width, unsigned long* height);
