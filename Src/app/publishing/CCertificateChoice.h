// The FTP Server dialog's row for the certificate trusted for the server: the
// chosen file's name (or that the system's authorities apply), "Certificate…"
// to choose a PEM file in the open-file dialog, and "Clear" to go back to the
// system's authorities. A file that cannot serve is refused when chosen, saying
// why; one that serves is read then, and what was read is what is kept. What
// is kept for which server is the dialog's business.
#pragma once

#include <string>

#include "ToolboxTypes.h"

class LWindow;

class CCertificateChoice {
public:
    static constexpr PaneIDT kChoose = FourCC("Cert");
    static constexpr PaneIDT kClear = FourCC("CerC");

    // Shows inFile (empty: none) in the dialog's row.
    CCertificateChoice(LWindow& inDialog, std::string inFile);

    // Acts on a message of the row's buttons; false for any other.
    bool Respond(MessageT inMessage);
    // The Server field names another server: the row shows the file kept for
    // it, unless a file was chosen or cleared in this dialog (that choice goes
    // to the server the field names at OK).
    void FollowServer(std::string inServersFile);
    const std::string& File() const { return mFile; }
    // The chosen file's text as it was read when chosen; empty when none is chosen.
    const std::string& Bytes() const { return mBytes; }
    // Whether a file was chosen or cleared in this dialog.
    bool ChosenHere() const { return mChosenHere; }

private:
    void ChooseFile();
    void Show();

    LWindow& mDialog;
    std::string mFile;  // UTF-8 path
    std::string mBytes;
    bool mChosenHere = false;
};
