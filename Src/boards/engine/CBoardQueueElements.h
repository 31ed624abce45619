// The three kinds of element a physical board preallocates for the hand-over
// from its input thread: pen samples, command replies and button actions.
#pragma once

#include "COSQueue.h"
#include "CPenPosition.h"

// Replies longer than this are cut to their first kMaxResponseBuffer bytes.
constexpr int kMaxResponseBuffer = 1024;

class CTouchElement : public COSLink {
public:
    CTouchElement() { mPosition.mPenKind = msg_BlackPen; }
    CPenPosition mPosition;
};

class CResponseElement : public COSLink {
public:
    UInt16 mCode = 0;
    SInt32 mLength = 0;
    UInt8 mData[kMaxResponseBuffer] = {};
};

class CBoardActionElement : public COSLink {
public:
    SInt32 mAction = 0;  // negative for hardware and remote buttons
};
