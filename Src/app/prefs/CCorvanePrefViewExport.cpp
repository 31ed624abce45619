/*
 * Loads, checks and stores the export panel's two format popups and two size limits. The menus are
 * built from the export service's format list, and the same service translates between file types
 * and menu item numbers, so filling and reading a popup must use the same list.
 */
#include "CCorvanePrefViewExport.h"

#include <string>

#include "CCorvaneSettings.h"
#include "CExportGraphics.h"
#include "LControl.h"
#include "LStr255.h"
#include "MacRoman.h"

namespace {

constexpr PaneIDT kExportFormat = FourCC("EXmn");
constexpr PaneIDT kDragFormat = FourCC("DDmn");
constexpr PaneIDT kMaxWidth = FourCC("maxH");
constexpr PaneIDT kMaxHeight = FourCC("maxV");

// The program's service; a panel shown without the program lists what this machine writes.
const CExportGraphics& GraphicsOf(const CCorvanePrefView& inPanel) {
    if (const CExportGraphics* graphics = inPanel.GetPanelServices().mExportGraphics) return *graphics;
    // Built on first use and kept for the rest of the run, so the returned reference stays valid.
    static const CExportGraphics standalone;
    return standalone;
}

// Format names are UTF-8 but the popup takes a MacRoman string, hence the conversion.
void AppendText(LPopupButton& popup, const std::string& utf8) { popup.AppendItem(LStr255(MacRoman::FromUtf8(utf8))); }

}  // namespace

void CPrefView_Export::BuildTypeMenu(const CExportGraphics& graphics, LPopupButton* popup, UInt32 type) {
    if (popup == nullptr) return;
    // Old items go first, so that loading the panel again does not list the formats twice.
    popup->DeleteAllItems();
    const auto& formats = graphics.Formats();
    for (size_t i = 0; i < formats.size(); ++i) {
        AppendText(*popup, formats[i].name);
        // The separator takes up an item number: with three formats the items are 1 the first
        // format, 2 the line, 3 and 4 the others. With a single format there is no line.
        if (i == 0 && formats.size() > 1) AppendText(*popup, "-");
    }
    popup->SetValue(graphics.MenuItemOfType(type));
}

// A null popup gives 0, the same value as the built-in format.
UInt32 CPrefView_Export::GetTypeMenuValue(const CExportGraphics& graphics, LPopupButton* popup) {
    return popup == nullptr ? 0 : graphics.TypeOfMenuItem(popup->GetValue());
}

void CPrefView_Export::SetPreferences(CCorvaneSettings& inSettings) {
    const CExportPrefs& prefs = inSettings.mExport;
    BuildTypeMenu(GraphicsOf(*this), &PaneAs<LPopupButton>(kExportFormat), UInt32(prefs.mExportFormat));
    BuildTypeMenu(GraphicsOf(*this), &PaneAs<LPopupButton>(kDragFormat), UInt32(prefs.mDragFormat));
    SetNumber(kMaxWidth, prefs.mMaxWidth);
    SetNumber(kMaxHeight, prefs.mMaxHeight);
}

void CPrefView_Export::GetPreferences(CCorvaneSettings& ioSettings) {
    CExportPrefs& prefs = ioSettings.mExport;
    prefs.mExportFormat = SInt32(GetTypeMenuValue(GraphicsOf(*this), &PaneAs<LPopupButton>(kExportFormat)));
    prefs.mDragFormat = SInt32(GetTypeMenuValue(GraphicsOf(*this), &PaneAs<LPopupButton>(kDragFormat)));
    prefs.mMaxWidth = NumberOf(kMaxWidth);
    prefs.mMaxHeight = NumberOf(kMaxHeight);
}

bool CPrefView_Export::Validate(long* outBadPane) {
    for (PaneIDT field : {kMaxWidth, kMaxHeight}) {
        const SInt32 size = NumberOf(field);
        // Both limits are allowed values: 20 and 20000 pass, 19 and 20001 do not.
        if (size >= kSmallestSize && size <= kLargestSize) continue;
        WarnRange(std::to_string(kSmallestSize), std::to_string(kLargestSize));
        // Checking stops at the first bad field, so with both wrong the user is told about the
        // width and it gets the focus.
        if (outBadPane != nullptr) *outBadPane = long(field);
        return false;
    }
    return true;
}
