// Qt's file dialogs behind the file-dialog provider: non-native dialogs
// opened window-modal with open(), so the asker's event loop keeps turning;
// their finished signal answers the provider's callback.
#pragma once

#include "UFileDialogs.h"

class QtNavDialogs : public NavDialogProvider {
public:
    bool StartPutFile(const NavDialogRequest& inRequest, NavPutFileDone inDone) override;
    bool StartAskSaveChanges(const NavDialogRequest& inRequest, NavSaveChangesDone inDone) override;
    bool ChooseOneFile(OSType inFileType, std::string& outPath) override;
};
