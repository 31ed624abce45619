// The document's autosave and autosnap: the timers' settings and what each
// does when it falls due.
#include <algorithm>

#include "ALiveBoard.h"
#include "AlertSink.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSettings.h"
#include "CPenList.h"
#include "CWindow.h"
#include "UDesktop.h"

namespace {

constexpr SInt16 kTurnAutoSaveOff = 2;  // the untitled-autosave alert's second button

}  // namespace

void CCorvaneDoc::SpendTime() { mTimers.SpendTime(); }

UInt32 CCorvaneDoc::TicksUntilWanted() {
    return std::max(CTimedPeriodical::TicksUntilWanted(), mTimers.TicksUntilDue());
}

SAutoSettings CCorvaneDoc::GetAutoSettings() const {
    const CGeneralPrefs& general = Host().GetSettings().mGeneral;
    SAutoSettings settings;
    settings.mAutoSave = general.mAutoSave;
    settings.mAutoSaveMinutes = general.mAutoSaveMinutes;
    settings.mAutoSnap = general.mAutoSnap;
    settings.mAutoSnapMinutes = general.mAutoSnapMinutes;
    return settings;
}

bool CCorvaneDoc::FrontWindowIsModal() const { return UDesktop::FrontWindowIsModal(); }

SInt32 CCorvaneDoc::GetLiveChangeCount() const { return LiveBoard().GetLivePage().GetChangeCount(); }

void CCorvaneDoc::TryAutoSave() {
    if (!IsModified()) return;
    if (GetFile() == nullptr) {
        ACorvaneDocHost& host = Host();
        host.ForceUserInteraction();
        if (mWindow != nullptr) {
            UDesktop::SelectDeskWindow(mWindow);
            mWindow->UpdatePort();
        }
        if (NoteAlert(ALRT_AutoSaveUntitled) == kTurnAutoSaveOff) {
            host.GetSettings().mGeneral.mAutoSave = false;
            host.ChangedPreferences();
            return;
        }
    }
    ProcessCommand(cmd_Save, nullptr);
}

void CCorvaneDoc::TryAutoSnap() { DoSnap(); }
