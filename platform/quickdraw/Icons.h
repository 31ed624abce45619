// Icon families from the program's resources: an 'icns' resource holds an image
// file Qt reads (PNG with transparency, say). Plotting picks the size that fits
// (the image's own, else 32 or 16 pixels square) and draws it over what is there.
#pragma once

#include "QuickDraw.h"

using IconAlignmentType = SInt16;
using IconTransformType = SInt16;

enum : IconAlignmentType {
    kAlignNone = 0x00,
    kAlignVerticalCenter = 0x01,
    kAlignTop = 0x02,
    kAlignBottom = 0x03,
    kAlignHorizontalCenter = 0x04,
    kAlignAbsoluteCenter = kAlignVerticalCenter | kAlignHorizontalCenter,
    kAlignLeft = 0x08,
    kAlignRight = 0x0C,
};

enum : IconTransformType { kTransformNone = 0x00, kTransformDisabled = 0x01, kTransformSelected = 0x4000 };

// resNotFound when there is no such icon (nothing is drawn).
OSErr PlotIconID(const Rect* r, IconAlignmentType align, IconTransformType transform, SInt16 iconId);
