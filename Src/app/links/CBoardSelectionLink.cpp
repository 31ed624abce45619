#include "CBoardSelectionLink.h"

#include "CCorvaneApp.h"
#include "CCorvanePrefs.h"
#include "CDownloadManager.h"

void CBoardSelectionLink::SuppressBoardWindows(bool inSuppress) {
    mDownloads.SuppressDownloadWindow(inSuppress);
    mControls.SuppressStatusNotifier(inSuppress);
}

void CBoardSelectionLink::KeepRemoteFilter(SInt32 inFilter) {
    if (CCorvanePrefs* prefs = mApp.GetCorvanePrefs()) prefs->mSettings.mGeneral.mRemoteIDFilter = inFilter;
}
