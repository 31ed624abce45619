/*
 * Runs the page choice dialog: the stored setting is turned into a radio button, the user answers,
 * and the radio that is on is turned back into a setting. The record is written only after
 * confirmation.
 */
#include "CPrintSettingsDialog.h"

#include "CDialogHandler.h"
#include "CPrintPrefs.h"
#include "LException.h"
#include "LMoreControls.h"
#include "LWindow.h"
#include "PageSetChoice.h"
#include "PenDialogs.h"

namespace {

using PageSetChoice::kPagesGroup;
constexpr PaneIDT kRadios[] = {PageSetChoice::kSelected, PageSetChoice::kLiveBoard, PageSetChoice::kAllPages};

// The radio that is on, 0 for none.
PaneIDT RadioOn(LWindow& dialog) {
    for (PaneIDT id : kRadios) {
        if (LPane* radio = dialog.FindPaneByID(id); radio != nullptr && radio->GetValue() != 0) return id;
    }
    return 0;
}

// A value that is no page set turns every radio off.
void SetRadioOn(LWindow& dialog, PaneIDT inOn) {
    auto* group = dynamic_cast<LRadioGroupView*>(dialog.FindPaneByID(kPagesGroup));
    ThrowIfNil_(group);
    // With 0 there is no radio to name to the group, so each one is cleared directly.
    if (inOn != 0) {
        group->SetCurrentRadioID(inOn);
        return;
    }
    for (PaneIDT id : kRadios) {
        if (LPane* radio = dialog.FindPaneByID(id)) radio->SetValue(0);
    }
}

}  // namespace

bool CPrintSettingsDialog::HandleDialog(LCommander* inSuper, CPrintPrefs& ioPrint) {
    CDialogHandler handler(kResourceID, inSuper);
    LWindow* dialog = handler.GetDialog();
    ThrowIfNil_(dialog);
    SetRadioOn(*dialog, PageSetChoice::ButtonOf(ioPrint.mPagesToPrint));
    if (!PenDialogs::RunUntilAnswered(handler)) return false;
    // RadioOn may give 0 here, so the old setting is passed along with it.
    ioPrint.mPagesToPrint = PageSetChoice::PagesOf(RadioOn(*dialog), ioPrint.mPagesToPrint);
    return true;
}
