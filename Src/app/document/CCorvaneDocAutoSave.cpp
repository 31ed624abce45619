// The document's autosave and autosnap: the timers' settings and what each
// does when it falls due; and the save at the session's end, which writes as
// the autosave does without asking anything.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "ALiveBoard.h"
#include "AlertSink.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSettings.h"
#include "CPenList.h"
#include "CWindow.h"
#include "ExportNames.h"
#include "FileManager.h"
#include "MacRoman.h"
#include "ProductCodes.h"
#include "UDesktop.h"

namespace {

constexpr SInt16 kTurnAutoSaveOff = 2;  // the untitled-autosave alert's second button
constexpr const char* kRecoveryFolderName = "Recovered Documents";

// A file not yet made in the recovery folder (in the preferences folder, this user's alone), named as the
// untitled document is; false when there is no such place.
bool FindRecoveryFile(FSSpec& outSpec) {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    std::string preferences;
    if (FindFolder(0, kPreferencesFolderType, true, &vRefNum, &dirID) != noErr ||
        !FileSystem::FolderPath(vRefNum, dirID, preferences))
        return false;
    const std::filesystem::path folder = std::filesystem::path(preferences) / kRecoveryFolderName;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    const StringPtr untitled = GetUntitledDocName();
    const std::string base = MacRoman::ToUtf8(std::string(reinterpret_cast<const char*>(untitled + 1), untitled[0]));
    const std::string name = ExportNames::FreeName(folder, base, std::string(".") + kCorvaneDocExtension);
    return !name.empty() && FileSystem::MakeSpec((folder / name).string(), outSpec) == fnfErr;
}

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

void CCorvaneDoc::SaveForSessionEnd() {
    if (!IsModified()) return;
    try {
        if (GetFile() != nullptr) {
            DoSave();
            return;
        }
        FSSpec recovery;
        if (FindRecoveryFile(recovery)) DoAESave(recovery, kCorvaneDocType);
    } catch (...) {
        // Reported already; the other documents are saved all the same.
    }
}
