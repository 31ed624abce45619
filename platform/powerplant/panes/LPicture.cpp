/*
 * Loads a picture by resource id into a handle the view owns, and draws it at the image origin or
 * crosses out the frame if there is none. GetPictureResource looks in the view resources first and
 * then in the resource store, and hands out a fresh handle either way. That is why LoadPicture and
 * the destructor may dispose of it.
 */
#include "LPicture.h"

#include <cstring>

#include "Handle.h"
#include "LStream.h"
#include "ResourceStore.h"
#include "UReanimator.h"

PicHandle GetPictureResource(ResIDT inID) {
    std::string bytes;
    if (UViewResources::GetResource(FourCC("PICT"), inID, bytes)) {
        // An entry that is too short counts as missing; the store is not tried after it.
        if (bytes.size() < 10) return nullptr;
        Handle h = NewHandle(SInt32(bytes.size()));
        if (h != nullptr) std::memcpy(*h, bytes.data(), bytes.size());
        return h;
    }
    // Pictures drawn apart from the layouts are files of the resource store;
    // the store keeps its handle, so the caller gets a copy it may dispose of.
    Handle stored = ::GetResource(FourCC("PICT"), inID);
    if (stored == nullptr || ::GetHandleSize(stored) < 10) return nullptr;
    Handle h = stored;
    // HandToHand replaces h with a handle to the copy, so the store's handle stays untouched.
    return ::HandToHand(&h) == noErr ? h : nullptr;
}

LPicture::LPicture(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, ResIDT inPICTid)
    : LView(inPaneInfo, inViewInfo), mPICTid(inPICTid) {
    LoadPicture();
}

LPicture::LPicture(LStream* inStream) : LView(inStream) {
    *inStream >> mPICTid;
    LoadPicture();
}

LPicture::~LPicture() {
    if (mPicture != nullptr) {
        DisposeHandle(mPicture);
    }
}

void LPicture::LoadPicture() {
    if (mPicture != nullptr) {
        DisposeHandle(mPicture);
    }
    mPicture = GetPictureResource(mPICTid);
}

void LPicture::SetPictureID(ResIDT inPICTid) {
    mPICTid = inPICTid;
    LoadPicture();
    Refresh();
}

void LPicture::DrawSelf() {
    if (mPicture != nullptr) {
        Rect frame = ::GetPictureFrame(mPicture);
        Point origin;
        // The picture's own frame need not start at 0: with left at 10 and the origin at 0, it
        // shifts by -10.
        ImageToLocalPoint(SPoint32{0, 0}, origin);
        ::OffsetRect(&frame, SInt16(origin.h - frame.left), SInt16(origin.v - frame.top));
        ::DrawPicture(mPicture, &frame);
        return;
    }
    // The placeholder: the frame crossed out.
    Rect frame;
    CalcLocalFrameRect(frame);
    ::PenNormal();
    ::FrameRect(&frame);
    ::MoveTo(frame.left, frame.top);
    ::LineTo(SInt16(frame.right - 1), SInt16(frame.bottom - 1));
    ::MoveTo(SInt16(frame.right - 1), frame.top);
    ::LineTo(frame.left, SInt16(frame.bottom - 1));
}
