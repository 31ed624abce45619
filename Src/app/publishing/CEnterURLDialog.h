// The FTP server dialog of publishing (view resource 2010): the base name,
// server, path on the server, user name and password, and whether the
// password is remembered (only ever in the credential store).
#pragma once

#include "CDialog.h"

class CPublishPrefs;

class CEnterURLDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("UrlD");
    static constexpr ResIDT kResourceID = 2010;

    using CDialog::CDialog;

    // Runs the dialog on a copy of the record; on OK the copy goes back into
    // it and the credential store keeps (or forgets) the password. True on OK.
    static bool HandleDialog(LCommander* inSuper, CPublishPrefs& ioPrefs);
    // Asks again for the user name and password the server refused; true with the new ones typed.
    static bool AskForLogin(LCommander* inSuper, const std::string& inServer, std::string& ioUser,
                            std::string& outPassword);

    // The fields into the record, and its URL rebuilt from them; always true.
    bool GetAndValidate(CPublishPrefs& ioPrefs);
    // "ftp://", the user name and "@" when there is one, the server, "/" and the path.
    static std::string MakeURL(const std::string& inServer, const std::string& inUser, const std::string& inPath);
};
