#include "CEnterURLDialog.h"

#include "CDialogHandler.h"
#include "CPublishPrefs.h"
#include "CredentialStore.h"
#include "LControl.h"
#include "LEditText.h"
#include "MacRoman.h"
#include "StockPaneIDs.h"
#include "TextUtils.h"

namespace {

constexpr PaneIDT kFileName = FourCC("FilN");
constexpr PaneIDT kServer = FourCC("SerN");
constexpr PaneIDT kPath = FourCC("PatN");
constexpr PaneIDT kUser = FourCC("UseN");
constexpr PaneIDT kPassword = FourCC("Pswd");
constexpr PaneIDT kRemember = FourCC("Rmbr");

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

bool RunUntilAnswered(CDialogHandler& handler, LWindow& dialog, MessageT& outMessage) {
    do {
        dialog.Show();
        outMessage = handler.DoDialog();
    } while (outMessage != msg_OK && outMessage != msg_Cancel);
    return outMessage == msg_OK;
}

}  // namespace

std::string CEnterURLDialog::MakeURL(const std::string& inServer, const std::string& inUser,
                                     const std::string& inPath) {
    return "ftp://" + (inUser.empty() ? std::string() : inUser + "@") + inServer + "/" + inPath;
}

bool CEnterURLDialog::GetAndValidate(CPublishPrefs& ioPrefs) {
    ioPrefs.mFileName = CString(TextOf(*this, kFileName).c_str());
    ioPrefs.mServer = CString(TextOf(*this, kServer).c_str());
    ioPrefs.mServerPath = CString(TextOf(*this, kPath).c_str());
    ioPrefs.mUserName = CString(TextOf(*this, kUser).c_str());
    ioPrefs.mPassword = CString(TextOf(*this, kPassword).c_str());
    LPane* remember = FindPaneByID(kRemember);
    ioPrefs.mRememberPassword = remember != nullptr && remember->GetValue() != 0;
    if (!ioPrefs.mRememberPassword) ioPrefs.mPassword = CString("");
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
    if (working.mRememberPassword) {
        if (auto found = GetCredentialStore().Find(Utf8(working.mServer), Utf8(working.mUserName)))
            password = MacRoman::FromUtf8(*found);
    }
    auto* passwordField = dynamic_cast<LEditText*>(dialog->FindPaneByID(kPassword));
    ThrowIfNil_(passwordField);
    passwordField->SetPasswordEntry(true);
    SetText(*dialog, kPassword, password);
    if (LPane* remember = dialog->FindPaneByID(kRemember)) remember->SetValue(working.mRememberPassword ? 1 : 0);
    LPane* ok = dialog->FindPaneByID(kPaneID_OKButton);
    MessageT message = msg_Nothing;
    do {
        if (ok != nullptr) EnablePane(*ok, dialog->GetAndValidate(working));
        dialog->Show();
        message = handler.DoDialog();
    } while (message != msg_OK && message != msg_Cancel);
    dialog->GetAndValidate(working);
    if (message != msg_OK) return false;
    const std::string typed = Utf8(working.mPassword);
    ioPrefs = working;
    const std::string server = Utf8(working.mServer);
    const std::string user = Utf8(working.mUserName);
    if (working.mRememberPassword) {
        GetCredentialStore().Store(server, user, typed);
    } else {
        GetCredentialStore().Remove(server, user);
    }
    return true;
}

bool CEnterURLDialog::AskForLogin(LCommander* inSuper, const std::string& inServer, std::string& ioUser,
                                  std::string& outPassword) {
    CDialogHandler handler(kResourceID, inSuper);
    LWindow* dialog = handler.GetDialog();
    ThrowIfNil_(dialog);
    SetText(*dialog, kServer, MacRoman::FromUtf8(inServer));
    SetText(*dialog, kUser, MacRoman::FromUtf8(ioUser));
    for (PaneIDT fixed : {kFileName, kServer, kPath, kRemember}) {
        if (LPane* pane = dialog->FindPaneByID(fixed)) pane->Disable();
    }
    auto* passwordField = dynamic_cast<LEditText*>(dialog->FindPaneByID(kPassword));
    ThrowIfNil_(passwordField);
    passwordField->SetPasswordEntry(true);
    MessageT message = msg_Nothing;
    if (!RunUntilAnswered(handler, *dialog, message)) return false;
    ioUser = MacRoman::ToUtf8(TextOf(*dialog, kUser));
    outPassword = MacRoman::ToUtf8(TextOf(*dialog, kPassword));
    return true;
}
