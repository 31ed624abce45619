/*
 * Turns pointer and button requests into calls on an event poster, and remembers in mButtonDown
 * which buttons it has pressed. Button changes go through an atomic exchange on that record, so a
 * repeated press or release posts nothing.
 */
#include "CCursorDeviceLike.h"

#include <string>

#include "LException.h"

std::unique_ptr<AEventPoster> CCursorDeviceLike::OpenPosterOrThrow() {
    std::string whyNot;
    std::unique_ptr<AEventPoster> poster = EventPosting::OpenPoster(whyNot);
    if (poster == nullptr) throw LException(err_NoEventPosting, std::string_view(whyNot));
    return poster;
}

CCursorDeviceLike::CCursorDeviceLike() : CCursorDeviceLike(OpenPosterOrThrow()) {}

CCursorDeviceLike::CCursorDeviceLike(std::unique_ptr<AEventPoster> poster) : mPoster(std::move(poster)) {}

CCursorDeviceLike::~CCursorDeviceLike() = default;

OSErr CCursorDeviceLike::DoMoveTo(long h, long v) {
    mPoster->MoveTo(SInt32(h), SInt32(v));
    return noErr;
}

OSErr CCursorDeviceLike::DoMouseUpDown(bool down) {
    SetButton(1, down);
    return noErr;
}

Point CCursorDeviceLike::DoMoveToAndMouseDown(long h, long v) {
    // exchange returns the old state: when the button was up, move and press go out as one poster
    // call; when it was already down, this is a plain move.
    if (!mButtonDown[1].exchange(true)) return mPoster->MoveToAndSetButton(SInt32(h), SInt32(v), 1, true);
    DoMoveTo(h, v);
    return mPoster->GetMouse();
}

OSErr CCursorDeviceLike::DoMoveToWithMouseButtons(long h, long v, bool button1, bool button2) {
    mPoster->MoveTo(SInt32(h), SInt32(v));
    SetButton(1, button1);
    SetButton(2, button2);
    return noErr;
}

void CCursorDeviceLike::SetButton(int button, bool down) {
    if (mButtonDown[button].exchange(down) != down) mPoster->SetButton(button, down);
}
