// The FTP server dialog of publishing (view resource 2010): the base name,
// server, path on the server, user name and password, whether the password
// is remembered (only ever in the credential store), whether the server may
// be spoken to in plain FTP, and the certificate trusted for it (both kept in
// the program's defaults file).
#pragma once

#include "AlertIDs.h"
#include "CDialog.h"

class CPublishPrefs;

class CEnterURLDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("UrlD");
    static constexpr ResIDT kResourceID = 2010;

    using CDialog::CDialog;

    // Runs the dialog on a copy of the record; on OK the copy goes back into
    // it, the credential store keeps (or forgets) the password and the plain
    // FTP and certificate choices are kept for the server; the user hears of
    // what could not be kept. True on OK.
    static bool HandleDialog(LCommander* inSuper, CPublishPrefs& ioPrefs);

    // The fields into the record, and its URL rebuilt from them; always true.
    bool GetAndValidate(CPublishPrefs& ioPrefs);
    // "ftp://", the user name and "@" when there is one, the server, "/" and the path.
    static std::string MakeURL(const std::string& inServer, const std::string& inUser, const std::string& inPath);
};
