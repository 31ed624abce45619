/*
 * Moves the pen settings between CPenPrefs and the panes of a preferences panel, and checks the
 * widths entered there. SetPreferences fills the panes. Validate holds the five width fields
 * against kWidthRules and warns at the first one out of range. GetPreferences copies the panes
 * back without a range check of its own, so Validate has to pass beforehand. The popup's item
 * number stands for a pen kind by its place in kPenKinds.
 */
#include "CCorvanePrefViewPens.h"

#include <array>

#include "CColorSwatch.h"
#include "CCorvaneSettings.h"
#include "CFloatEditText.h"
#include "CPenPosition.h"
#include "LControl.h"
#include "LException.h"
#include "LMoreControls.h"
#include "LStr255.h"
#include "TextUtils.h"

namespace {
constexpr PaneIDT kPenKind = FourCC("PCol");
constexpr PaneIDT kTips = FourCC("PnSH");
constexpr PaneIDT kRoundTips = FourCC("RndP");
constexpr PaneIDT kSquareTips = FourCC("SquP");
constexpr PaneIDT kHighlighter = FourCC("HltC");
constexpr PaneIDT kPenWidth = FourCC("PnWd");
constexpr PaneIDT kSmallEraser = FourCC("NWdT");
constexpr PaneIDT kLargeEraser = FourCC("WWdT");
constexpr PaneIDT kLaserSmallEraser = FourCC("NEWd");
constexpr PaneIDT kLaserLargeEraser = FourCC("WEWd");
constexpr PaneIDT kAutoReturn = FourCC("AutP");
constexpr PaneIDT kAutoReturnSeconds = FourCC("Secs");

// The popup's items in order. The fourth kind has no meaning elsewhere, so the popup need not offer it.
constexpr std::array<SInt32, 4> kPenKinds = {msg_BlackPen, msg_RedPen, msg_BluePen, 1999};

// Both limits belong to the permitted range.
struct WidthRule {
    PaneIDT field;
    double lowest;
    double highest;
};
// Validate goes through the rows in this order, so with several bad widths the user is warned
// about the earliest row here.
constexpr std::array<WidthRule, 5> kWidthRules = {{
    {kSmallEraser, 0.1, 2.5},
    {kLargeEraser, 1.0, 5.0},
    {kLaserSmallEraser, 0.1, 2.5},
    {kLaserLargeEraser, 1.0, 5.0},
    {kPenWidth, 0.04, 1.5},
}};

// Formats a limit with the routine of the width fields themselves, so the warning writes numbers
// as the fields do.
std::string AsShown(double inValue) {
    LStr255 text;
    CFloatEditText::SetFloatValue(inValue, text);
    return PString::ToString(text);
}

template <class T>
T& Typed(LPane& inPane) {
    // The cast gives null for a pane of another class; the check turns that into an exception
    // before the reference is made.
    auto* typed = dynamic_cast<T*>(&inPane);
    ThrowIfNil_(typed);
    return *typed;
}
}  // namespace

void CPrefView_Pens::SetPreferences(CCorvaneSettings& inSettings) {
    const CPenPrefs& pens = inSettings.mPen;
    LControl& popup = ControlOf(kPenKind);
    // Item 1 stands when no offered item matches. The loop stops at the shorter of popup and
    // table: msg_BluePen gives item 3, while 1999 with a three-item popup is not reached and
    // leaves 1.
    SInt32 item = 1;
    for (SInt32 i = 1; i <= popup.GetMaxValue() && i <= SInt32(kPenKinds.size()); ++i) {
        if (kPenKinds[size_t(i - 1)] == pens.mDefaultPenKind) item = i;
    }
    popup.SetValue(item);
    Typed<LRadioGroupView>(PaneOf(kTips)).SetCurrentRadioID(pens.mRoundPens ? kRoundTips : kSquareTips);
    Typed<CColorSwatch>(PaneOf(kHighlighter)).SetSwatchColor(pens.mHighlighterColor);
    Typed<CFloatEditText>(PaneOf(kPenWidth)).SetFloatValue(pens.mPenSize);
    Typed<CFloatEditText>(PaneOf(kSmallEraser)).SetFloatValue(pens.mSmallEraser);
    Typed<CFloatEditText>(PaneOf(kLargeEraser)).SetFloatValue(pens.mLargeEraser);
    Typed<CFloatEditText>(PaneOf(kLaserSmallEraser)).SetFloatValue(pens.mLaserSmallEraser);
    Typed<CFloatEditText>(PaneOf(kLaserLargeEraser)).SetFloatValue(pens.mLaserLargeEraser);
    SetChecked(kAutoReturn, pens.mAutoReturnToPen);
    SetNumber(kAutoReturnSeconds, pens.mAutoReturnSeconds);
}

void CPrefView_Pens::GetPreferences(CCorvaneSettings& ioSettings) {
    CPenPrefs& pens = ioSettings.mPen;
    const SInt32 item = ControlOf(kPenKind).GetValue();
    // Popup items count from 1 and the array from 0, so item 2 reads kPenKinds[1], the red pen. An
    // item outside 1 to 4, such as 0, falls back to the black pen.
    pens.mDefaultPenKind = item >= 1 && item <= SInt32(kPenKinds.size()) ? kPenKinds[size_t(item - 1)] : kPenKinds[0];
    pens.mRoundPens = IsChecked(kRoundTips);
    pens.mHighlighterColor = Typed<CColorSwatch>(PaneOf(kHighlighter)).GetSwatchColor();
    pens.mPenSize = Typed<CFloatEditText>(PaneOf(kPenWidth)).GetFloatValue();
    pens.mSmallEraser = Typed<CFloatEditText>(PaneOf(kSmallEraser)).GetFloatValue();
    pens.mLargeEraser = Typed<CFloatEditText>(PaneOf(kLargeEraser)).GetFloatValue();
    pens.mLaserSmallEraser = Typed<CFloatEditText>(PaneOf(kLaserSmallEraser)).GetFloatValue();
    pens.mLaserLargeEraser = Typed<CFloatEditText>(PaneOf(kLaserLargeEraser)).GetFloatValue();
    pens.mAutoReturnToPen = IsChecked(kAutoReturn);
    pens.mAutoReturnSeconds = NumberOf(kAutoReturnSeconds);
}

bool CPrefView_Pens::Validate(long* outBadPane) {
    for (const WidthRule& rule : kWidthRules) {
        const double width = Typed<CFloatEditText>(PaneOf(rule.field)).GetFloatValue();
        // A small eraser of 2.5 passes and 2.6 is refused. A NaN fails both comparisons and is
        // refused too.
        if (width >= rule.lowest && width <= rule.highest) continue;
        WarnRange(AsShown(rule.lowest), AsShown(rule.highest));
        if (outBadPane != nullptr) *outBadPane = long(rule.field);
        return false;
    }
    return true;
}
