// The document's autosave and autosnap: the timers' settings and what each
// does when it falls due; and the save at the session's end, which writes as
// the autosave does without asking anything (KeptChanges.h).
#include <algorithm>
#include <string>

#include "ALiveBoard.h"
#include "AlertSink.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSettings.h"
#include "CPenList.h"
#include "CWindow.h"
#include "FileManager.h"
#include "KeptChanges.h"
#include "MacRoman.h"
#include "ProductCodes.h"
#include "UDesktop.h"

namespace {

constexpr SInt16 kTurnAutoSaveOff = 2;  // the untitled-autosave alert's second button

}  // namespace

void CCorvaneDoc::SpendTime() { mTimers.SpendTime(); }

UInt32 CCorvaneDoc::TicksUntilWanted() {
    return std::max(CTimedPeriodical::TicksUntilWanted(), mTimers.TicksUntilDue());
}

SAutoSettings CCorvaneDoc::GetAutoSettings() const {
    const CGeneralPrefs& general = GetHost().GetSettings().mGeneral;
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
    if (GetFile() != nullptr && !MayReplaceFile()) {
        KeptChanges::FromReadOnlyFile(*this);
        return;
    }
    // Save would ask where a recovered copy goes; nobody asked for this save, so it stays in the copy.
    if (IsRecoveredCopy()) {
        try {
            DoSave();
        } catch (...) {
            // Told by the save itself.
        }
        return;
    }
    if (GetFile() == nullptr) {
        GetHost().ForceUserInteraction();
        if (mWindow != nullptr) {
            UDesktop::SelectDeskWindow(mWindow);
            mWindow->UpdatePort();
        }
        if (NoteAlert(ALRT_AutoSaveUntitled) == kTurnAutoSaveOff) {
            GetHost().GetSettings().mGeneral.mAutoSave = false;
            GetHost().ChangedPreferences();
            return;
        }
    }
    ProcessCommand(cmd_Save, nullptr);
}

void CCorvaneDoc::TryAutoSnap() { DoSnap(); }

void CCorvaneDoc::SaveForSessionEnd() { KeptChanges::AtSessionEnd(*this); }

std::string CCorvaneDoc::KeptFilePath() const {
    FSSpec file;
    return GetFileSpec(&file) ? FileSystem::PathOf(file) : std::string();
}

std::string CCorvaneDoc::UntitledCopyName() const {
    const StringPtr untitled = GetUntitledDocName();
    return MacRoman::ToUtf8(std::string(reinterpret_cast<const char*>(untitled + 1), untitled[0]));
}

bool CCorvaneDoc::MayReplaceKeptFile() const { return MayReplaceFile(); }

void CCorvaneDoc::SaveIntoFile() { DoSave(); }

void CCorvaneDoc::WriteCopyTo(FSSpec& inCopy) { DoAESave(inCopy, kCorvaneDocType); }
