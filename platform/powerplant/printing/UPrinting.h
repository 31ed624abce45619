// The print and page setup dialogs. The print dialog takes what the system
// appends to it: once the dialog stands, the system's init hook appends its
// items to a small Dialog Manager dialog (the print dialog's own items are
// the platform's and count as none), and every hit on one of them goes to
// the item hook, after which the dialog shows the items as they now are.
// Tests install a provider of their own; without one Qt's dialogs are used.
#pragma once

#include <functional>

#include "Dialogs.h"

class LPrintSpec;

struct SPrintDialogHooks {
    std::function<void(DialogRef)> init;
    std::function<void(DialogRef, SInt16 item)> itemHit;
};

class APrintDialogProvider {
public:
    virtual ~APrintDialogProvider() = default;
    // Both may block in a nested loop and change the print settings; true when the user confirmed.
    virtual bool AskPageSetup(LPrintSpec& ioSpec) = 0;
    virtual bool AskPrintJob(LPrintSpec& ioSpec, const SPrintDialogHooks& inHooks) = 0;
};

namespace UPrinting {
// nullptr returns to Qt's dialogs; answers the provider replaced (nullptr for the default).
APrintDialogProvider* SetProvider(APrintDialogProvider* inProvider);
// false without a provider (no Qt application runs) as for a cancel.
bool AskPageSetup(LPrintSpec& ioSpec);
bool AskPrintJob(LPrintSpec& ioSpec, const SPrintDialogHooks& inHooks);
}  // namespace UPrinting
