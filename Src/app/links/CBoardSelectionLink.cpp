/*
 * Forwards the board selection's requests to the download manager, the application controls and
 * the preferences.
 */
#include "CBoardSelectionLink.h"

#include "CCorvanePrefs.h"
#include "CDownloadManager.h"

void CBoardSelectionLink::SuppressBoardWindows(bool inSuppress) {
    mDownloads.SuppressDownloadWindow(inSuppress);
    mControls.SuppressStatusNotifier(inSuppress);
}

void CBoardSelectionLink::KeepRemoteFilter(SInt32 inFilter) {
    // With no preferences, the filter is dropped.
    if (CCorvanePrefs* prefs = mParts.GetCorvanePrefs()) prefs->mSettings.mGeneral.mRemoteIDFilter = inFilter;
}
