// The FTP login prompt of publishing (view resource 2018): the user name and
// the password for one server, under a line that says why they are asked for
// (none is known yet, or the server refused the ones sent).
#pragma once

#include <string>

#include "APublishHost.h"
#include "CDialog.h"
#include "StringListIDs.h"

class CFtpLoginDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("FtpL");
    static constexpr ResIDT kResourceID = 2018;

    using CDialog::CDialog;

    // True with the user name and password typed (UTF-8), false when cancelled.
    static bool AskForLogin(LCommander* inSuper, const std::string& inServer, APublishHost::ELogin inWhy,
                            std::string& ioUser, std::string& outPassword);
    // The line above the fields (Mac OS Roman).
    static std::string Message(const std::string& inServer, APublishHost::ELogin inWhy, const std::string& inUser);
};
