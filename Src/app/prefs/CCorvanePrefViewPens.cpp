/*
 * Loads the pen settings into the panel's popup, radio group, colour swatch and number fields, and
 * reads them back. The pen kind is stored as a code but shown as a popup item, with kPenKinds
 * translating both ways. Validate holds the five widths against kWidthRules; GetPreferences does
 * no checking of its own, so Validate has to pass first.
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

// One width field with the smallest and largest value it may hold, both included, in the unit the
// field shows.
struct WidthRule {
    PaneIDT field;
    double lowest;
    double highest;
};
constexpr std::array<WidthRule, 5> kWidthRules = {{
    {kSmallEraser, 0.1, 2.5},
    {kLargeEraser, 1.0, 5.0},
    {kLaserSmallEraser, 0.1, 2.5},
    {kLaserLargeEraser, 1.0, 5.0},
    {kPenWidth, 0.04, 1.5},
}};

// Formats a limit the way the width fields format their values, so that the warning and the fields
// look alike.
std::string AsShown(double inValue) {
    LStr255 text;
    CFloatEditText::SetFloatValue(inValue, text);
    return PString::ToString(text);
}
}  // namespace

void CPrefView_Pens::SetPreferences(CCorvaneSettings& inSettings) {
    const CPenPrefs& pens = inSettings.mPen;
    LControl& popup = ControlOf(kPenKind);
    // Item 1 stays chosen when no item matches. With a popup of three items, a stored 1999 is
    // never reached, so item 1 is shown and GetPreferences later stores msg_BlackPen.
    SInt32 item = 1;
    for (SInt32 i = 1; i <= popup.GetMaxValue() && i <= SInt32(kPenKinds.size()); ++i) {
        if (kPenKinds[size_t(i - 1)] == pens.mDefaultPenKind) item = i;
    }
    popup.SetValue(item);
    PaneAs<LRadioGroupView>(kTips).SetCurrentRadioID(pens.mRoundPens ? kRoundTips : kSquareTips);
    PaneAs<CColorSwatch>(kHighlighter).SetSwatchColor(pens.mHighlighterColor);
    PaneAs<CFloatEditText>(kPenWidth).SetFloatValue(pens.mPenSize);
    PaneAs<CFloatEditText>(kSmallEraser).SetFloatValue(pens.mSmallEraser);
    PaneAs<CFloatEditText>(kLargeEraser).SetFloatValue(pens.mLargeEraser);
    PaneAs<CFloatEditText>(kLaserSmallEraser).SetFloatValue(pens.mLaserSmallEraser);
    PaneAs<CFloatEditText>(kLaserLargeEraser).SetFloatValue(pens.mLaserLargeEraser);
    SetChecked(kAutoReturn, pens.mAutoReturnToPen);
    SetNumber(kAutoReturnSeconds, pens.mAutoReturnSeconds);
}

void CPrefView_Pens::GetPreferences(CCorvaneSettings& ioSettings) {
    CPenPrefs& pens = ioSettings.mPen;
    const SInt32 item = ControlOf(kPenKind).GetValue();
    // The range test guards the array index: item 0 or 5 gives the first kind instead of reading
    // outside the table.
    pens.mDefaultPenKind = item >= 1 && item <= SInt32(kPenKinds.size()) ? kPenKinds[size_t(item - 1)] : kPenKinds[0];
    pens.mRoundPens = IsChecked(kRoundTips);
    pens.mHighlighterColor = PaneAs<CColorSwatch>(kHighlighter).GetSwatchColor();
    pens.mPenSize = PaneAs<CFloatEditText>(kPenWidth).GetFloatValue();
    pens.mSmallEraser = PaneAs<CFloatEditText>(kSmallEraser).GetFloatValue();
    pens.mLargeEraser = PaneAs<CFloatEditText>(kLargeEraser).GetFloatValue();
    pens.mLaserSmallEraser = PaneAs<CFloatEditText>(kLaserSmallEraser).GetFloatValue();
    pens.mLaserLargeEraser = PaneAs<CFloatEditText>(kLaserLargeEraser).GetFloatValue();
    pens.mAutoReturnToPen = IsChecked(kAutoReturn);
    pens.mAutoReturnSeconds = NumberOf(kAutoReturnSeconds);
}

bool CPrefView_Pens::Validate(long* outBadPane) {
    for (const WidthRule& rule : kWidthRules) {
        const double width = PaneAs<CFloatEditText>(rule.field).GetFloatValue();
        // A small eraser of 2.5 passes and one of 2.6 is refused with the limits 0.1 and 2.5.
        // Written as a test for being inside, it also refuses a value that is not a number.
        if (width >= rule.lowest && width <= rule.highest) continue;
        WarnRange(AsShown(rule.lowest), AsShown(rule.highest));
        // The caller may pass null when it does not need to know which field to go to.
        if (outBadPane != nullptr) *outBadPane = long(rule.field);
        return false;
    }
    return true;
}
