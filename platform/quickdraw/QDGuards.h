// Stack guards for drawing state: each saves a part of the current port's state
// when made and puts it back when it goes out of scope, on every path out.
#pragma once

#include "QuickDraw.h"

// Saves the current port (and device); optionally makes another one current.
class StGrafPortSaver {
public:
    StGrafPortSaver();
    explicit StGrafPortSaver(GrafPtr port);
    ~StGrafPortSaver();
    StGrafPortSaver(const StGrafPortSaver&) = delete;
    StGrafPortSaver& operator=(const StGrafPortSaver&) = delete;

private:
    CGrafPtr mPort = nullptr;
    GDHandle mDevice = nullptr;
};

// Saves the foreground and background colours of the current port.
class StColorState {
public:
    StColorState();
    ~StColorState();
    StColorState(const StColorState&) = delete;
    StColorState& operator=(const StColorState&) = delete;
    // Black on white.
    static void Normalize();

private:
    GrafPtr mPort = nullptr;
    RGBColor mFore;
    RGBColor mBack;
};

// Saves the colours and the pen (location, size, mode, pattern).
class StColorPenState {
public:
    StColorPenState();
    ~StColorPenState();
    StColorPenState(const StColorPenState&) = delete;
    StColorPenState& operator=(const StColorPenState&) = delete;
    // The normal pen, black on white.
    static void Normalize();

private:
    GrafPtr mPort = nullptr;
    RGBColor mFore;
    RGBColor mBack;
    PenState mPen;
};

// Saves the clip region; the constructors with an area also clip to it.
class StClipRgnState {
public:
    StClipRgnState();
    explicit StClipRgnState(const Rect& clip);
    explicit StClipRgnState(RgnHandle clip);
    ~StClipRgnState();
    StClipRgnState(const StClipRgnState&) = delete;
    StClipRgnState& operator=(const StClipRgnState&) = delete;
    // Clips to the intersection of the saved clip and the area.
    void ClipToIntersection(const Rect& r);
    void ClipToIntersection(RgnHandle rgn);

private:
    GrafPtr mPort = nullptr;
    RgnHandle mSaved = nullptr;
};

// An owned region, disposed of on every path out; the one with a rectangle
// starts as that rectangle.
class StNewRgn {
public:
    StNewRgn() : mRgn(NewRgn()) {}
    explicit StNewRgn(const Rect& r) : mRgn(NewRgn()) { RectRgn(mRgn, &r); }
    ~StNewRgn() { DisposeRgn(mRgn); }
    StNewRgn(const StNewRgn&) = delete;
    StNewRgn& operator=(const StNewRgn&) = delete;
    operator RgnHandle() const { return mRgn; }

private:
    RgnHandle mRgn;
};

// Saves font, size, face, mode and extra spacing of the text.
class StTextState {
public:
    StTextState();
    ~StTextState();
    StTextState(const StTextState&) = delete;
    StTextState& operator=(const StTextState&) = delete;

private:
    GrafPtr mPort = nullptr;
    SInt16 mFont = 0, mSize = 0, mFace = 0, mMode = 0;
    Fixed mExtra = 0;
};
