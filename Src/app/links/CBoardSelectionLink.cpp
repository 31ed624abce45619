#include "CBoardSelectionLink.h"

#include "CCorvaneDocApp.h"
#include "CCorvanePrefs.h"

void CBoardSelectionLink::SuppressBoardWindows(bool inSuppress) {
    mApp.GetDownloadManager().SuppressDownloadWindow(inSuppress);
    mApp.SuppressStatusNotifier(inSuppress);
}

void CBoardSelectionLink::KeepRemoteFilter(SInt32 inFilter) {
    if (CCorvanePrefs* prefs = mApp.GetCorvanePrefs()) prefs->mSettings.mGeneral.mRemoteIDFilter = inFilter;
}
