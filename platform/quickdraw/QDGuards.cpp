/*
 * Constructors save drawing state and destructors put it back, so nested guards unwind in reverse
 * order. Apart from the port saver, the guards that hold state remember the port current at
 * construction and write to its fields directly, so a port switch in between does not misdirect
 * the restore. That port must outlive the guard.
 */
#include "QDGuards.h"

#include "QDPort.h"

StGrafPortSaver::StGrafPortSaver() { GetGWorld(&mPort, &mDevice); }

// The delegated constructor saves the old port before SetPort replaces it.
StGrafPortSaver::StGrafPortSaver(GrafPtr port) : StGrafPortSaver() { SetPort(port); }

StGrafPortSaver::~StGrafPortSaver() { SetGWorld(mPort, mDevice); }

StColorState::StColorState() : mPort(GetQDPort()) {
    GetForeColor(&mFore);
    GetBackColor(&mBack);
}

StColorState::~StColorState() {
    if (mPort == nullptr) return;
    mPort->fg = mFore;
    mPort->bk = mBack;
}

// Static, so it changes whichever port is current at the call, not necessarily the one a guard
// saved.
void StColorState::Normalize() {
    RGBForeColor(&QDColors::kBlack);
    RGBBackColor(&QDColors::kWhite);
}

StColorPenState::StColorPenState() : mPort(GetQDPort()) {
    GetForeColor(&mFore);
    GetBackColor(&mBack);
    GetPenState(&mPen);
}

StColorPenState::~StColorPenState() {
    if (mPort == nullptr) return;
    mPort->fg = mFore;
    mPort->bk = mBack;
    mPort->pen = mPen;
}

void StColorPenState::Normalize() {
    PenNormal();
    StColorState::Normalize();
}

StClipRgnState::StClipRgnState() : mPort(GetQDPort()), mSaved(NewRgn()) { GetClip(mSaved); }

StClipRgnState::StClipRgnState(const Rect& clip) : StClipRgnState() { ClipRect(&clip); }

StClipRgnState::StClipRgnState(RgnHandle clip) : StClipRgnState() { SetClip(clip); }

StClipRgnState::~StClipRgnState() {
    // The clip is put back before the region holding it is disposed of.
    if (mPort != nullptr) mPort->clip = RgnToQRegion(mSaved);
    DisposeRgn(mSaved);
}

void StClipRgnState::ClipToIntersection(const Rect& r) {
    RgnHandle rgn = NewRgn();
    RectRgn(rgn, &r);
    ClipToIntersection(rgn);
    DisposeRgn(rgn);
}

void StClipRgnState::ClipToIntersection(RgnHandle rgn) {
    if (mPort == nullptr || rgn == nullptr) return;
    // Narrows the clip as it stands now, so repeated calls accumulate.
    mPort->clip = mPort->clip.intersected(RgnToQRegion(rgn));
}

StTextState::StTextState() : mPort(GetQDPort()) {
    // Without a port the fields keep their zero defaults, and the destructor's same test keeps
    // them from being written anywhere.
    if (mPort == nullptr) return;
    mFont = mPort->txFont;
    mSize = mPort->txSize;
    mFace = mPort->txFace;
    mMode = mPort->txMode;
    mExtra = mPort->chExtra;
}

StTextState::~StTextState() {
    if (mPort == nullptr) return;
    mPort->txFont = mFont;
    mPort->txSize = mSize;
    mPort->txFace = mFace;
    mPort->txMode = mMode;
    mPort->chExtra = mExtra;
}
