/*
 * Reads and changes dialog items by number, mostly through the DialogItem record that DHGetItem
 * looks up. Numbers, formatted values and four-character codes are all kept as the item's text, so
 * their setters and getters convert to and from it. Lines and frames are user items whose drawing
 * routines end in DrawUserItem. The progress bar is a separate ProgRec: ProgressItemInit makes it,
 * the setters redraw it through CalcProgress and DrawProgress, and ProgressHalt must end its life.
 */
#include "DialogUtilities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "MacRoman.h"
#include "QDGuards.h"
#include "TextUtils.h"

void LoadSeg_DialogUtilities() {}

namespace {

// The Control Manager's highlight value for an inactive control; 0 is the normal, active state.
constexpr SInt16 kInactiveHilite = 255;

std::string NonBreaking(std::string text) {
    for (char& c : text) {
        if (c == ' ') c = char(MacRoman::kNonBreakingSpace);
    }
    return text;
}

std::string ItemText(DialogRef dialog, SInt16 item) {
    DialogItem* record = DHGetItem(dialog, item);
    return record != nullptr ? record->text : std::string();
}

void SetItemText(DialogRef dialog, SInt16 item, std::string text) {
    // Cut to 255 characters, the most a Str255 can hold, so DHGetText can return the whole text. A
    // missing item is ignored.
    if (DialogItem* record = DHGetItem(dialog, item)) record->text = std::move(text).substr(0, 255);
}

void DrawUserItem(DialogRef dialog, SInt16 item, bool line, const Pattern& pattern) {
    Rect r;
    DHGetRect(dialog, item, &r);
    // Puts the port's pen back when the function returns, so the pattern set here does not leak
    // into later drawing.
    StColorPenState pen;
    PenNormal();
    PenPat(&pattern);
    if (line) {
        MoveTo(r.left, r.top);
        // The QuickDraw pen hangs to the right of its point, so a one-pixel pen ending at right -
        // 1 fills the last column: an item from 10 to 50 is drawn up to 49.
        LineTo(SInt16(r.right - 1), r.top);
    } else {
        FrameRect(&r);
    }
}

}  // namespace

DialogItem* DHGetItem(DialogRef dialog, SInt16 item) { return GetDialogItemRecord(dialog, item); }

void DHAbleItem(DialogRef dialog, SInt16 item, bool enable, bool) {
    DialogItem* record = DHGetItem(dialog, item);
    if (record == nullptr) return;
    const bool disabled = (record->type & itemDisable) != 0;
    // Changes only the itemDisable bit; the rest of the type says what kind of item it is and must
    // survive.
    if (enable && disabled) record->type = SInt16(record->type & ~itemDisable);
    if (!enable && !disabled) record->type = SInt16(record->type | itemDisable);
}

void DHHideShow(DialogRef dialog, SInt16 item, bool show) {
    if (show)
        ShowDialogItem(dialog, item);
    else
        HideDialogItem(dialog, item);
}

void DHGetRect(DialogRef dialog, SInt16 item, Rect* outRect) { GetDialogItem(dialog, item, nullptr, nullptr, outRect); }

void DHSetRect(DialogRef dialog, SInt16 item, const Rect* inRect) {
    if (DialogItem* record = DHGetItem(dialog, item)) record->rect = *inRect;
}

void DHGetText(DialogRef dialog, SInt16 item, Str255 outText) { PString::Assign(outText, ItemText(dialog, item)); }

void DHSetText(DialogRef dialog, SInt16 item, ConstStringPtr inText) {
    SetItemText(dialog, item, PString::ToString(inText));
}

void DHGetCText(DialogRef dialog, SInt16 item, char* outText, std::size_t inCapacity) {
    if (inCapacity == 0) return;
    // One byte is kept for the closing zero: a capacity of 5 turns "abcdef" into "abcd".
    const std::string text = ItemText(dialog, item).substr(0, inCapacity - 1);
    std::memcpy(outText, text.c_str(), text.size() + 1);
}

void DHSetCText(DialogRef dialog, SInt16 item, const char* inText) { SetItemText(dialog, item, inText); }

void DHSetOSType(DialogRef dialog, SInt16 item, OSType inType) {
    std::string text(4, ' ');
    // The highest byte becomes the first character: the shifts are 24, 16, 8 and 0, so 0x54455854
    // gives "TEXT".
    for (int i = 0; i < 4; ++i) text[std::size_t(i)] = char((inType >> (24 - 8 * i)) & 0xFF);
    SetItemText(dialog, item, text);
}

OSType DHGetOSType(DialogRef dialog, SInt16 item) {
    const std::string text = ItemText(dialog, item);
    OSType type = 0;
    // Short texts are padded with spaces and characters after the fourth are ignored: "AB" gives
    // 0x41422020.
    for (std::size_t i = 0; i < 4; ++i) type = (type << 8) | (i < text.size() ? UInt8(text[i]) : UInt8(' '));
    return type;
}

void DHSetNumber(DialogRef dialog, SInt16 item, SInt32 inValue) {
    Str255 text;
    NumToString(inValue, text);
    DHSetText(dialog, item, text);
}

SInt32 DHGetNumber(DialogRef dialog, SInt16 item) {
    Str255 text;
    DHGetText(dialog, item, text);
    SInt32 value = 0;
    StringToNum(text, &value);
    return value;
}

void DHSetF(DialogRef dialog, SInt16 item, const char* inFormat, double inValue) {
    char text[256];
    // A longer result is cut to 255 characters, which is also the limit in SetItemText.
    std::snprintf(text, sizeof(text), inFormat, inValue);
    SetItemText(dialog, item, NonBreaking(text));
}

void DHSetFP(DialogRef dialog, SInt16 item, const char* inFormat, const double* inValue) {
    DHSetF(dialog, item, inFormat, *inValue);
}

double DHGetF(DialogRef dialog, SInt16 item) {
    double value = 0;
    // Reads the leading number only, so "12.5 cm" gives 12.5. Text without a number gives 0, which
    // callers can't tell from a typed 0.
    if (std::sscanf(ItemText(dialog, item).c_str(), "%lf", &value) != 1) value = 0;
    return value;
}

void DHGetFP(DialogRef dialog, SInt16 item, double* outValue) { *outValue = DHGetF(dialog, item); }

void DHEnableControl(DialogRef dialog, SInt16 item, bool enable) {
    HiliteControl(DHGetItem(dialog, item), enable ? 0 : kInactiveHilite);
}

SInt16 DHGetValue(DialogRef dialog, SInt16 item) { return GetControlValue(DHGetItem(dialog, item)); }

void DHSetValue(DialogRef dialog, SInt16 item, SInt16 inValue) { SetControlValue(DHGetItem(dialog, item), inValue); }

// A control's title is the item's text here, so DHGetText reads it back.
void DHSetCtlTitle(DialogRef dialog, SInt16 item, ConstStringPtr inTitle) { DHSetText(dialog, item, inTitle); }

void DHInvalItem(DialogRef, SInt16) {}

void DHSetUserRoutine(DialogRef dialog, SInt16 item, UserItemUPP inProc) {
    SetDialogItem(dialog, item, userItem, inProc, nullptr);
}

void DHSetUserRoutineDisabled(DialogRef dialog, SInt16 item, UserItemUPP inProc) {
    // With itemDisable added, the Dialog Manager draws the item but does not report clicks in it,
    // which suits the plain lines and frames set up below.
    SetDialogItem(dialog, item, SInt16(userItem + itemDisable), inProc, nullptr);
}

void DHSetUserLine(DialogRef dialog, SInt16 item, bool inGray) {
    DHSetUserRoutineDisabled(dialog, item, inGray ? DHGrayLineRoutine : DHLineRoutine);
}

void DHSetUserFrame(DialogRef dialog, SInt16 item, bool inGray) {
    DHSetUserRoutineDisabled(dialog, item, inGray ? DHGrayFrameRoutine : DHFrameRoutine);
}

bool DHRadioSwitch(DialogRef dialog, SInt16 inItem, SInt16* ioCurrent) {
    // Nothing is touched when the choice stays the same, so a caller can use the result to skip
    // work that depends on a change.
    if (inItem == *ioCurrent) return false;
    // Relies on *ioCurrent naming the button that is now on; only that one is switched off, not
    // the whole group.
    DHSetValue(dialog, *ioCurrent, 0);
    DHSetValue(dialog, inItem, 1);
    *ioCurrent = inItem;
    return true;
}

bool DHReadTextField(DialogRef dialog, SInt16 item, char* outText, std::size_t inMaxLength, SInt16* outBadItem,
                     bool inAllowEmpty) {
    const std::string text = ItemText(dialog, item);
    // Strictly shorter, because the closing zero needs a byte too: with inMaxLength 32 at most 31
    // characters pass. A refused text leaves outText as it was.
    if (text.size() < inMaxLength && (inAllowEmpty || !text.empty())) {
        std::memcpy(outText, text.c_str(), text.size() + 1);
        return true;
    }
    *outBadItem = item;
    return false;
}

void DHLineRoutine(DialogRef dialog, SInt16 item) { DrawUserItem(dialog, item, true, QDPatterns::kBlack); }
void DHGrayLineRoutine(DialogRef dialog, SInt16 item) { DrawUserItem(dialog, item, true, QDPatterns::kGray); }
void DHFrameRoutine(DialogRef dialog, SInt16 item) { DrawUserItem(dialog, item, false, QDPatterns::kBlack); }
void DHGrayFrameRoutine(DialogRef dialog, SInt16 item) { DrawUserItem(dialog, item, false, QDPatterns::kGray); }

void CenterRect(Rect* r, const Rect* frame) {
    const int width = r->right - r->left;
    const int height = r->bottom - r->top;
    // Half the spare width is added to the frame's left: 100 wide in a frame from 0 to 640 gives 0
    // + 540 / 2 = 270. A rectangle larger than the frame sticks out on both sides.
    const int h = frame->left + (frame->right - frame->left - width) / 2;
    const int v = frame->top + (frame->bottom - frame->top - height) / 2;
    *r = Rect{SInt16(v), SInt16(h), SInt16(v + height), SInt16(h + width)};
}

ProgHandle ProgressItemInit(DialogRef dialog, SInt16 item) {
    auto* record = new ProgRec;
    record->dialog = dialog;
    DHGetRect(dialog, item, &record->itemRect);
    record->barRect = record->itemRect;
    InsetRect(&record->barRect, 1, 1);
    // The dialog's refCon leads back to the record until ProgressHalt clears it, so it can't serve
    // another purpose meanwhile.
    if (dialog != nullptr) dialog->refCon = record;
    return record;
}

void CalcProgress(ProgHandle record, Rect* ioBar) {
    double fraction = 0;
    // Equal limits would divide by zero; the bar then counts as empty.
    if (record->maximum != record->minimum)
        fraction = double(record->value - record->minimum) / double(record->maximum - record->minimum);
    if (fraction < 0) fraction = 0;
    if (fraction > 1) fraction = 1;
    // Rounds to the nearest pixel. With limits 0 and 10, value 3 and a bar from 1 to 101, the
    // fraction is 0.3 and the right edge 1 + int(30.5) = 31.
    const int filled = ioBar->left + int(fraction * (ioBar->right - ioBar->left) + 0.5);
    ioBar->right = SInt16(std::min<int>(ioBar->right, filled));
}

void DrawProgress(ProgHandle record, bool inErase) {
    StColorPenState pen;
    PenNormal();
    FrameRect(&record->itemRect);
    // Painting covers only the filled part, so a bar that gets shorter must be erased first or its
    // old end stays visible.
    if (inErase) EraseRect(&record->barRect);
    Rect filled = record->barRect;
    CalcProgress(record, &filled);
    PenPat(&QDPatterns::kGray);
    PaintRect(&filled);
}

void ProgressSet(ProgHandle record, SInt32 inValue) {
    // Both copies start from the full bar, since CalcProgress cuts the rectangle it is given.
    Rect before = record->barRect, after = record->barRect;
    CalcProgress(record, &before);
    record->value = inValue;
    CalcProgress(record, &after);
    // Small steps that don't move the edge by a pixel draw nothing, which avoids flicker; erasing
    // is needed only when the edge moves back.
    if (after.right != before.right) DrawProgress(record, after.right < before.right);
}

void ProgressIncrement(ProgHandle record) { ProgressSet(record, record->value + record->increment); }

void ProgressComplete(ProgHandle record) { ProgressSet(record, record->maximum); }

void ProgressReset(ProgHandle record, SInt32 inIncrement, SInt32 inValue, SInt32 inMinimum, SInt32 inMaximum) {
    record->increment = inIncrement;
    record->value = inValue;
    record->minimum = inMinimum;
    record->maximum = inMaximum;
    // Draws without comparing edges, as ProgressSet would, and only after all four fields are set,
    // since the fraction depends on the limits as well as the value.
    DrawProgress(record, true);
}

void ProgressHalt(ProgHandle record) {
    if (record == nullptr) return;
    if (record->dialog != nullptr) {
        // Cleared first, so that a dialog which lives on does not keep a pointer to the freed
        // record.
        record->dialog->refCon = nullptr;
        // The dialog goes before the record, because the record holds the pointer to it.
        if (record->ownsDialog) delete record->dialog;
    }
    delete record;
}
