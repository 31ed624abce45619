/*
 * Shows the mail settings in the dialog's panes and copies them back once the dialog is confirmed.
 * Nothing is written to the record before the cancel check, which is what keeps a cancelled dialog
 * from changing it.
 */
#include "CMailSettingsDialog.h"

#include "CDialogHandler.h"
#include "CMailPrefs.h"
#include "LMoreControls.h"
#include "OutputSettingPanes.h"
#include "PageSetChoice.h"
#include "PenDialogs.h"

namespace {

using namespace OutputSettingPanes;
using PageSetChoice::kPagesGroup;

LRadioGroupView& GroupOf(CDialogHandler& handler, PaneIDT id) { return handler.RequirePane<LRadioGroupView>(id); }

}  // namespace

bool CMailSettingsDialog::HandleDialog(LCommander* inSuper, CMailPrefs& ioPrefs) {
    CDialogHandler handler(kResourceID, inSuper);
    // A result of 0 means that no button stands for the stored pages, so the group keeps the
    // selection it was built with.
    if (const PaneIDT pages = PageSetChoice::ButtonOf(ioPrefs.mPagesToMail); pages != 0)
        GroupOf(handler, kPagesGroup).SetCurrentRadioID(pages);
    handler.RequirePane<LPane>(kQuality).SetValue(ioPrefs.mQuality);
    handler.RequirePane<LPane>(kSize).SetValue(ioPrefs.mImageSize);
    GroupOf(handler, kOrientation).SetCurrentRadioID(ioPrefs.mPortrait ? kPortrait : kLandscape);
    if (!PenDialogs::RunUntilAnswered(handler)) return false;
    // The stored value goes in along with the button, so it must be read before it is overwritten.
    ioPrefs.mPagesToMail =
        PageSetChoice::PagesOf(GroupOf(handler, kPagesGroup).GetCurrentRadioID(), ioPrefs.mPagesToMail);
    ioPrefs.mQuality = handler.RequirePane<LPane>(kQuality).GetValue();
    ioPrefs.mImageSize = handler.RequirePane<LPane>(kSize).GetValue();
    ioPrefs.mPortrait = GroupOf(handler, kOrientation).GetCurrentRadioID() == kPortrait;
    return true;
}
