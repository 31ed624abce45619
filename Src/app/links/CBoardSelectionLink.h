// What the board selection finds of the application: its firmware download
// window and board-status notifier to keep away, and its settings to keep the
// confirmed remote filter in.
#pragma once

#include "AApplicationControls.h"
#include "CBoardSelectDialog.h"

class CCorvaneApp;
class CDownloadManager;

class CBoardSelectionLink : public ABoardSelectionHost {
public:
    CBoardSelectionLink(CCorvaneApp& inApp, AApplicationControls& inControls, CDownloadManager& inDownloads)
        : mApp(inApp), mControls(inControls), mDownloads(inDownloads) {}

    void SuppressBoardWindows(bool inSuppress) override;
    void KeepRemoteFilter(SInt32 inFilter) override;

private:
    CCorvaneApp& mApp;
    AApplicationControls& mControls;
    CDownloadManager& mDownloads;
};
