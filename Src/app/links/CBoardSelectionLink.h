// What the board selection finds of the application: its firmware download
// window and board-status notifier to keep away, and its settings to keep the
// confirmed remote filter in.
#pragma once

#include "CBoardSelectDialog.h"

class CCorvaneDocApp;

class CBoardSelectionLink : public ABoardSelectionHost {
public:
    explicit CBoardSelectionLink(CCorvaneDocApp& inApp) : mApp(inApp) {}

    void SuppressBoardWindows(bool inSuppress) override;
    void KeepRemoteFilter(SInt32 inFilter) override;

private:
    CCorvaneDocApp& mApp;
};
