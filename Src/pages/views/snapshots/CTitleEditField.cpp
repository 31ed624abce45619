/*
 * Edits one line of text in place and manages the end of its own life. Return, Enter and loss of
 * the target all lead to EndEditing, which runs its steps once and leaves deletion to a later
 * callback. The set of live fields tells that callback whether the object still exists.
 */
#include "CTitleEditField.h"

#include <algorithm>
#include <set>

#include "EventPump.h"

namespace {

std::set<CTitleEditField*>& LiveFields() {
    static std::set<CTitleEditField*> live;
    return live;
}

}  // namespace

CTitleEditField::CTitleEditField(const SPaneInfo& inPaneInfo, LCommander* inSuper, const std::string& inText)
    : LPane(inPaneInfo), LCommander(inSuper), mText(inText.substr(0, kMaxChars)) {
    LiveFields().insert(this);
}

CTitleEditField::~CTitleEditField() { LiveFields().erase(this); }

// The pointer may be stale, so it is only looked up by address until the set confirms it.
void CTitleEditField::DeleteIfAlive(CTitleEditField* inField) {
    if (LiveFields().count(inField) != 0) delete inField;
}

void CTitleEditField::EndEditing() {
    if (mEnded) return;
    // Set before the steps below, because SwitchTarget can lead to DontBeTarget, which calls back
    // here; that second call then returns at once.
    mEnded = true;
    BroadcastMessage(MessageT(GetPaneID()), this);
    Hide();
    if (IsTarget() && GetSuperCommander() != nullptr) SwitchTarget(GetSuperCommander());
    // Deletion waits because HandleKeyPress may still be running on this object.
    UEventPump::PostFrameworkCall([field = this] { DeleteIfAlive(field); });
}

StringPtr CTitleEditField::GetDescriptor(Str255 outDescriptor) const {
    // The length fits one byte because the constructor, SetDescriptor and HandleKeyPress all hold
    // the text to 255 characters.
    outDescriptor[0] = UInt8(mText.size());
    std::copy(mText.begin(), mText.end(), outDescriptor + 1);
    return outDescriptor;
}

void CTitleEditField::SetDescriptor(ConstStringPtr inDescriptor) {
    mText.assign(reinterpret_cast<const char*>(inDescriptor + 1), inDescriptor[0]);
    Refresh();
}

bool CTitleEditField::HandleKeyPress(const EventRecord& inKeyEvent) {
    const UInt8 c = UInt8(inKeyEvent.message & charCodeMask);
    if (c == char_Return || c == char_Enter) {
        EndEditing();
    } else if (c == char_Backspace) {
        if (!mText.empty()) mText.pop_back();
        Refresh();
    } else if (c >= 0x20 && c != char_FwdDelete) {
        if (mText.size() < kMaxChars) mText.push_back(char(c));
        Refresh();
    } else {
        return LCommander::HandleKeyPress(inKeyEvent);
    }
    return true;
}

void CTitleEditField::DrawSelf() {
    Rect frame;
    if (!CalcLocalFrameRect(frame)) return;
    ::PenNormal();
    ::ForeColor(blackColor);
    ::EraseRect(&frame);
    ::FrameRect(&frame);
    ::TextFont(3);
    ::TextSize(9);
    FontInfo info;
    ::GetFontInfo(&info);
    ::MoveTo(SInt16(frame.left + 2), SInt16(frame.top + info.ascent));
    Str255 text;
    GetDescriptor(text);
    ::DrawString(text);
    Point pen;
    ::GetPen(&pen);
    ::MoveTo(pen.h, SInt16(frame.top + 1));  // the caret, at the end
    ::LineTo(pen.h, SInt16(frame.bottom - 2));
}
