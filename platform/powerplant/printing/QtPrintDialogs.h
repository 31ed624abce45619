// Qt's page setup and print dialogs, modal to the front window. The print
// dialog shows the appended Dialog Manager items on an options page of its
// own: radio buttons and check boxes as Qt buttons, a user item as the frame
// around them.
#pragma once

#include "UPrinting.h"

class QtPrintDialogs : public APrintDialogProvider {
public:
    bool AskPageSetup(LPrintSpec& ioSpec) override;
    bool AskPrintJob(LPrintSpec& ioSpec, const SPrintDialogHooks& inHooks) override;
};
