// What the board selection finds of the application: its firmware download
// window and board-status notifier to keep away, and its settings to keep the
// confirmed remote filter in.
#pragma once

#include "AApplicationControls.h"
#include "AApplicationParts.h"
#include "CBoardSelectDialog.h"

class CDownloadManager;

class CBoardSelectionLink : public ABoardSelectionHost {
public:
    CBoardSelectionLink(AApplicationParts& inParts, AApplicationControls& inControls, CDownloadManager& inDownloads)
        : mParts(inParts), mControls(inControls), mDownloads(inDownloads) {}

    void SuppressBoardWindows(bool inSuppress) override;
    void KeepRemoteFilter(SInt32 inFilter) override;

private:
    AApplicationParts& mParts;
    AApplicationControls& mControls;
    CDownloadManager& mDownloads;
};
