/*
 * Works out which program is in front and keeps a stack of those the front was taken from, so the
 * last one taken from is the first to get it back.
 */
#include "CFrontTracker.h"

CFrontTracker::SFrontBefore CFrontTracker::WhoIsInFront() {
    SFrontBefore front;
    front.known = mHost.GetFrontProcess(front.entry.process);
    if (front.known) {
        mHandedBack.reset();
    } else if (mHandedBack) {
        front.otherProgram = true;
        front.known = true;
        front.entry = *mHandedBack;
        return front;
    }
    // With no process named, otherProgram can be true while known stays false; TakeFrontFrom then
    // records nothing to return to.
    front.otherProgram = front.known || !mHost.IsFrontApp();
    if (front.otherProgram) front.entry.visible = mHost.IsVisible();
    return front;
}

void CFrontTracker::TakeFrontFrom(const SFrontBefore& front) {
    mHandedBack.reset();
    if (front.known) mTakenFrom.push_back(front.entry);
}

void CFrontTracker::GiveFrontBack() {
    if (mTakenFrom.empty()) return;
    const SProcessEntry entry = mTakenFrom.back();
    mTakenFrom.pop_back();
    mHost.SetFrontProcess(entry.process, entry.visible);
    mHandedBack = entry;
}
