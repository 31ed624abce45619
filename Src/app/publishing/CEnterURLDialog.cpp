/*
 * Runs the FTP Server dialog on a working copy of the publishing record, so that Cancel leaves the
 * caller's record alone. Opening it gathers values from several places: the record, the passwords
 * of this run, the credential store, and the lists of plain FTP servers and certificates. While it
 * is up, messages go to the plain FTP warning or to the certificate row. After OK the record is
 * copied back first, and KeepChoices then stores what the record does not carry.
 */
#include "CEnterURLDialog.h"

#include "AlertIDs.h"
#include "AlertSink.h"
#include "CCertificateChoice.h"
#include "CDialogHandler.h"
#include "CPublishPrefs.h"
#include "CredentialStore.h"
#include "FtpServerCertificates.h"
#include "LControl.h"
#include "LEditText.h"
#include "LoginPanes.h"
#include "MacRoman.h"
#include "PlainFtpServers.h"
#include "RunPasswords.h"
#include "StockPaneIDs.h"
#include "TextUtils.h"

namespace {

constexpr PaneIDT kFileName = FourCC("FilN");
constexpr PaneIDT kServer = FourCC("SerN");
constexpr PaneIDT kPath = FourCC("PatN");
using namespace LoginPanes;
constexpr PaneIDT kRemember = FourCC("Rmbr");
constexpr PaneIDT kPlainFtp = FourCC("Plan");
constexpr SInt16 kUsePlainFtp = 1;

std::string TextOf(LWindow& dialog, PaneIDT id) {
    auto* field = dynamic_cast<LEditText*>(dialog.FindPaneByID(id));
    ThrowIfNil_(field);
    return field->GetText();
}

void SetText(LWindow& dialog, PaneIDT id, const std::string& text) {
    auto* field = dynamic_cast<LEditText*>(dialog.FindPaneByID(id));
    ThrowIfNil_(field);
    Str255 value;
    PString::Assign(value, text);
    field->SetDescriptor(value);
}

std::string Utf8(const CString& text) { return MacRoman::ToUtf8(text.GetString()); }

void ParamServer(const std::string& inServer) {
    Str255 server;
    PString::Assign(server, inServer.substr(0, 255));
    ParamText(server, nullptr, nullptr, nullptr);
}

// Ticking plain FTP first warns that the password will cross the network readable; Cancel unticks it.
// ioWasOn follows the box, so setting it when the dialog opens asks nothing.
void ConfirmPlainFtp(LWindow& dialog, LPane& plain, bool& ioWasOn) {
    // Asks only when the box goes from off to on; unticking it, or a message while it was already
    // on, brings no warning.
    if (plain.GetValue() != 0 && !ioWasOn) {
        ParamServer(TextOf(dialog, kServer));
        if (CautionAlert(ALRT_PlainFtp) != kUsePlainFtp) plain.SetValue(0);
    }
    // Read again from the box, since a declined warning has just unticked it; the next tick will
    // then ask once more.
    ioWasOn = plain.GetValue() != 0;
}

// The choices kept outside the record: the password for this run and, when it is to be remembered, in the
// credential store; plain FTP and the certificate trusted in the defaults file.
void KeepChoices(CPublishPrefs& ioPrefs, const std::string& inPassword, bool inPlainFtp,
                 const CCertificateChoice& inCertificate) {
    // Server and user are turned into UTF-8 once and form the key under which the password is
    // kept, both for the run and in the credential store.
    const std::string server = Utf8(ioPrefs.mServer);
    const std::string user = Utf8(ioPrefs.mUserName);
    // Kept whether or not it is to be remembered, so the dialog finds it again during this run.
    RunPasswords::Keep(server, user, inPassword);
    if (ioPrefs.mRememberPassword) {
        // The record must not say "remembered" of a password that is not.
        if (!GetCredentialStore().Store(server, user, inPassword)) {
            ioPrefs.mRememberPassword = false;
            NoteAlert(ALRT_PasswordNotRemembered);
        }
    } else {
        // Turning the option off also drops a password stored earlier for this server and user.
        GetCredentialStore().Remove(server, user);
    }
    if (!PlainFtpServers::Choose(server, inPlainFtp)) {
        ParamServer(ioPrefs.mServer.GetString());
        StopAlert(ALRT_PlainFtpNotKept);
    }
    // An untouched row writes nothing, so the certificate already kept for the server stays. A
    // cleared row does get here, with an empty path and empty text.
    if (inCertificate.ChosenHere() &&
        !FtpServerCertificates::Choose(server, inCertificate.File(), inCertificate.Bytes())) {
        ParamServer(ioPrefs.mServer.GetString());
        StopAlert(ALRT_CertificateNotKept);
    }
}

}  // namespace

std::string CEnterURLDialog::MakeURL(const std::string& inServer, const std::string& inUser,
                                     const std::string& inPath) {
    // Server "host", user "me" and path "pub" give me@host/pub after the scheme; with no user the
    // @ goes too, leaving host/pub. The parts are joined as typed, without any escaping.
    return "ftp://" + (inUser.empty() ? std::string() : inUser + "@") + inServer + "/" + inPath;
}

// Copies the fields into the record and rebuilds the URL from them, so it can be called again at
// will. It accepts any input and throws only if a text field is missing.
bool CEnterURLDialog::GetAndValidate(CPublishPrefs& ioPrefs) {
    ioPrefs.mFileName = CString(TextOf(*this, kFileName).c_str());
    ioPrefs.mServer = CString(TextOf(*this, kServer).c_str());
    ioPrefs.mServerPath = CString(TextOf(*this, kPath).c_str());
    ioPrefs.mUserName = CString(TextOf(*this, kUser).c_str());
    ioPrefs.mPassword = CString(TextOf(*this, kPassword).c_str());
    LPane* remember = FindPaneByID(kRemember);
    // A layout without this checkbox counts as not remembering.
    ioPrefs.mRememberPassword = remember != nullptr && remember->GetValue() != 0;
    ioPrefs.mURL = CString(
        MakeURL(ioPrefs.mServer.GetString(), ioPrefs.mUserName.GetString(), ioPrefs.mServerPath.GetString()).c_str());
    return true;
}

bool CEnterURLDialog::HandleDialog(LCommander* inSuper, CPublishPrefs& ioPrefs) {
    CDialogHandler handler(kResourceID, inSuper);
    auto* dialog = dynamic_cast<CEnterURLDialog*>(handler.GetDialog());
    ThrowIfNil_(dialog);
    CPublishPrefs working;
    working = ioPrefs;
    SetText(*dialog, kFileName, working.mFileName.GetString());
    SetText(*dialog, kServer, working.mServer.GetString());
    SetText(*dialog, kPath, working.mServerPath.GetString());
    SetText(*dialog, kUser, working.mUserName.GetString());
    std::string password;
    // A password from this run wins over the stored one. The credential store is consulted only if
    // the record says the password was remembered, so otherwise the field may open empty.
    std::optional<std::string> found = RunPasswords::Find(Utf8(working.mServer), Utf8(working.mUserName));
    if (!found && working.mRememberPassword)
        found = GetCredentialStore().Find(Utf8(working.mServer), Utf8(working.mUserName));
    if (found) password = MacRoman::FromUtf8(*found);
    auto* passwordField = dynamic_cast<LEditText*>(dialog->FindPaneByID(kPassword));
    ThrowIfNil_(passwordField);
    // Set before the text goes in, so the password is not shown in the clear even at first.
    passwordField->SetPasswordEntry(true);
    SetText(*dialog, kPassword, password);
    if (LPane* remember = dialog->FindPaneByID(kRemember)) remember->SetValue(working.mRememberPassword ? 1 : 0);
    LPane& plain = handler.RequirePane<LPane>(kPlainFtp);
    // Starts from the stored state, so a box that opens ticked is not taken for a fresh tick.
    bool plainWasOn = PlainFtpServers::IsChosen(Utf8(working.mServer));
    plain.SetValue(plainWasOn ? 1 : 0);
    CCertificateChoice certificate(*dialog, FtpServerCertificates::Find(Utf8(working.mServer)));
    LPane* ok = dialog->FindPaneByID(kPaneID_OKButton);
    MessageT message = msg_Nothing;
    do {
        if (ok != nullptr) EnablePane(*ok, dialog->GetAndValidate(working));
        dialog->Show();
        message = handler.DoDialog();
        if (message == kPlainFtp) {
            ConfirmPlainFtp(*dialog, plain, plainWasOn);
        } else if (message == kServer) {
            // The field is read directly because the working record is refreshed only at the top
            // of the loop.
            certificate.FollowServer(FtpServerCertificates::Find(MacRoman::ToUtf8(TextOf(*dialog, kServer))));
        } else {
            // Messages that are not the row's own, OK and Cancel among them, are ignored there and
            // settled by the loop's condition.
            certificate.Respond(message);
        }
    } while (message != msg_OK && message != msg_Cancel);
    // The fields may have changed since the loop last read them, so they are read once more before
    // OK is acted on.
    dialog->GetAndValidate(working);
    if (message != msg_OK) return false;
    const std::string typed = Utf8(working.mPassword);
    ioPrefs = working;
    // Works on the caller's record after the copy, because it may have to switch mRememberPassword
    // off there when the credential store refuses the password.
    KeepChoices(ioPrefs, typed, plain.GetValue() != 0, certificate);
    return true;
}
