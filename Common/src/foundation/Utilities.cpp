/*
 * Holds three groups of helpers. The long scroll bars keep a 32-bit value beside the 16-bit
 * control value, and Peg brings the two into line after each change of value or limit. The text
 * helpers rewrite strings in place. The handle helpers resize the block first, check MemError, and
 * only then copy, so a failed resize copies nothing.
 */
#include "Utilities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "MacRoman.h"
#include "TextUtils.h"

namespace {

constexpr SInt16 kLongControlRange = 10000;

// The value within its bounds, and the control showing where it lies between them.
void Peg(LongControlHandle control) {
    LongControlInfo& info = control->info;
    // std::clamp needs its lower bound first, and the limits may be given in reverse, so they are
    // sorted here.
    info.value = std::clamp(info.value, std::min(info.minimum, info.maximum), std::max(info.minimum, info.maximum));
    // Equal limits would divide by zero; the control then has no range at all. Otherwise value
    // 50000 between 0 and 200000 gives 0.25 * 10000 = 2500.
    if (info.maximum != info.minimum) {
        control->controlMax = kLongControlRange;
        control->controlValue =
            SInt16(double(info.value - info.minimum) / double(info.maximum - info.minimum) * kLongControlRange);
    } else {
        control->controlMax = 0;
        control->controlValue = 0;
    }
}

bool IsBlank(UInt8 c) { return c == ' ' || c == '\t' || c == MacRoman::kNonBreakingSpace; }

}  // namespace

void LoadSeg_Utilities() {}

LongControlHandle NewLongScrollbar(const Rect& inRect, bool inVisible, SInt32 inValue, SInt32 inMinimum,
                                   SInt32 inMaximum) {
    auto* control = new LongScrollbar;
    control->rect = inRect;
    control->info = LongControlInfo{inValue, inMaximum, inMinimum};
    Peg(control);
    control->visible = inVisible;
    return control;
}

void LongTrackControl(LongControlHandle control, SInt16 inNewControlValue) {
    // The control is coarser than the value: between 0 and 200000, both 50000 and 50010 show as
    // 2500. Working back from an unmoved control would turn 50010 into 50000, so the exact value
    // is kept.
    if (inNewControlValue == control->controlValue) return;
    LongControlInfo& info = control->info;
    info.value =
        info.minimum + SInt32(double(inNewControlValue) / kLongControlRange * double(info.maximum - info.minimum));
    // Works the control value out again from the new long value, so the two agree.
    Peg(control);
}

SInt32 LongGetCtlValue(LongControlHandle control) { return control->info.value; }
SInt32 LongGetCtlMax(LongControlHandle control) { return control->info.maximum; }
SInt32 LongGetCtlMin(LongControlHandle control) { return control->info.minimum; }

void LongSetCtlValue(LongControlHandle control, SInt32 inValue) {
    control->info.value = inValue;
    // A value outside the present limits is cut at once, so raise the maximum before setting a
    // value that needs it.
    Peg(control);
}

void LongSetCtlMax(LongControlHandle control, SInt32 inMaximum) {
    control->info.maximum = inMaximum;
    Peg(control);
}

void LongSetCtlMin(LongControlHandle control, SInt32 inMinimum) {
    control->info.minimum = inMinimum;
    Peg(control);
}

void DisposeLongControl(LongControlHandle control) { delete control; }

void ConvertTo4CharacterYear(Str255 ioDate) {
    std::string date = PString::ToString(ioDate);
    const std::size_t slash = date.rfind('/');
    if (slash == std::string::npos) return;
    const std::string year = date.substr(slash + 1);
    const bool digits =
        !year.empty() && std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A last part that isn't all digits is no year, and the date stays as it is.
    if (!digits) return;
    // One digit belongs to the 2000s. Of two digits, a leading 0 means 20 and the rest 19:
    // "1/2/03" becomes "1/2/2003" and "1/2/98" becomes "1/2/1998". Longer years stay unchanged.
    if (year.size() == 1)
        date.insert(slash + 1, "200");
    else if (year.size() == 2)
        date.insert(slash + 1, year[0] == '0' ? "20" : "19");
    PString::Assign(ioDate, date);
}

void ConvertToTabbedString(Str255 ioText) {
    std::string out;
    bool inRun = false;
    for (char c : PString::View(ioText)) {
        if (IsBlank(UInt8(c))) {
            // Only the first blank of a run writes a tab, also at the start or end of the text.
            // The result is never longer than the input, so it fits back into the Str255.
            if (!inRun) out += '\t';
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    PString::Assign(ioText, out);
}

void AppendValueString(std::string& ioText, double inValue, bool inKnown, int inDecimals) {
    ioText += '\t';
    if (!inKnown) {
        ioText += "xxxx";
        return;
    }
    char format[16];
    // Builds the format first, for example "%.2f" for two decimals; the doubled percent sign
    // stands for one.
    std::snprintf(format, sizeof(format), "%%.%df", inDecimals);
    char text[128];
    std::snprintf(text, sizeof(text), format, inValue);
    ioText += text;
}

void SetFixedWidthSpaces(std::string& ioText) {
    std::replace(ioText.begin(), ioText.end(), ' ', char(MacRoman::kNonBreakingSpace));
}

// Takes the address of the handle, so the caller's own variable becomes null and a second call
// returns at once.
void __ForgetHandle(Handle* ioHandle) {
    if (*ioHandle == nullptr) return;
    DisposeHandle(*ioHandle);
    *ioHandle = nullptr;
}

OSErr HCopy(Handle handle, ConstStringPtr text) {
    // The first byte of a Pascal string is its length; the handle gets the characters without it.
    SetHandleSize(handle, text[0]);
    if (MemError() != noErr) return MemError();
    if (text[0] > 0) std::memcpy(*handle, text + 1, text[0]);
    return noErr;
}

OSErr Hcopy(Handle handle, const char* text) {
    const auto n = SInt32(std::strlen(text));
    SetHandleSize(handle, n);
    if (MemError() != noErr) return MemError();
    if (n > 0) std::memcpy(*handle, text, std::size_t(n));
    return noErr;
}

void StToHand(ConstStringPtr text, Handle handle) { (void)HCopy(handle, text); }

OSErr HAppend(Handle handle, const void* bytes, SInt32 length) {
    // The old size is where the new bytes go, so it is read before the handle grows.
    const SInt32 size = GetHandleSize(handle);
    SetHandleSize(handle, size + length);
    if (MemError() != noErr) return MemError();
    // Resizing may move the block, so *handle is read only now.
    if (length > 0) std::memcpy(*handle + size, bytes, std::size_t(length));
    return noErr;
}

OSErr HCat(Handle handle, ConstStringPtr text) { return HAppend(handle, text + 1, text[0]); }
OSErr Hcat(Handle handle, const char* text) { return HAppend(handle, text, SInt32(std::strlen(text))); }

OSErr HandleMove(Handle source, SInt32 sourceOffset, Handle destination, SInt32 destinationOffset, SInt32 length) {
    if (sourceOffset < 0 || destinationOffset < 0 || length < 0 || sourceOffset + length > GetHandleSize(source) ||
        destinationOffset + length > GetHandleSize(destination))
        return paramErr;
    const SInt8 sourceState = HGetState(source);
    // Both states are saved before either handle is locked. If source and destination are the same
    // handle, saving later would record the lock made here and leave it locked for good.
    const SInt8 destinationState = HGetState(destination);
    HLock(source);
    HLock(destination);
    // The two ranges may overlap within one handle, which memmove allows and memcpy does not.
    std::memmove(*destination + destinationOffset, *source + sourceOffset, std::size_t(length));
    HSetState(source, sourceState);
    HSetState(destination, destinationState);
    return noErr;
}

void HandToSt(Handle handle, Str255 outText) {
    // The limit comes before the trimming, so only zeros at the end of the first 255 bytes are
    // dropped; zeros further inside stay.
    SInt32 n = std::min<SInt32>(GetHandleSize(handle), 255);
    while (n > 0 && (*handle)[n - 1] == 0) --n;
    PString::Assign(outText, std::string_view(*handle, std::size_t(n)));
}

void Clear(void* bytes, SInt32 count) {
    if (count > 0) std::memset(bytes, 0, std::size_t(count));
}
