/*
 * Asks for the FTP user name and password of one server and hands back what was typed. The message
 * and the known user name go into the dialog as Mac OS Roman, the dialog runs until it is
 * answered, and the answers are converted back to UTF-8. A cancel returns before either string is
 * written, so the caller's values stay as they were.
 */
#include "CFtpLoginDialog.h"

#include "CDialogHandler.h"
#include "LEditText.h"
#include "LoginPanes.h"
#include "MacRoman.h"
#include "PenDialogs.h"
#include "ResourceStore.h"
#include "StockPaneIDs.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace {

using namespace LoginPanes;
constexpr SInt16 kPasswordNeeded = 1;  // "The FTP server ^0 asks for the password of “^1”."
constexpr SInt16 kLoginRefused = 2;    // "The FTP server ^0 refused the user name or the password. …"

// Cuts the text to 255 characters, the most that the length byte of a Str255 can count.
void SetText(LPane& pane, const std::string& macRoman) {
    Str255 text;
    PString::Assign(text, macRoman.substr(0, 255));
    pane.SetDescriptor(text);
}

}  // namespace

std::string CFtpLoginDialog::Message(const std::string& inServer, APublishHost::ELogin inWhy,
                                     const std::string& inUser) {
    std::string text = ResourceStore::GetIndString(
        STRx_LoginTexts, inWhy == APublishHost::ELogin::kRefused ? kLoginRefused : kPasswordNeeded);
    // The resource text is already Mac OS Roman, so just the inserted values need converting. A
    // text that lacks a mark is left as it is; the password text uses both.
    for (const auto& [mark, value] : {std::pair{"^0", inServer}, std::pair{"^1", inUser}}) {
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, MacRoman::FromUtf8(value));
    }
    return text;
}

bool CFtpLoginDialog::AskForLogin(LCommander* inSuper, const std::string& inServer, APublishHost::ELogin inWhy,
                                  std::string& ioUser, std::string& outPassword) {
    CDialogHandler handler(kResourceID, inSuper);
    SetText(handler.RequirePane<LPane>(kPaneID_MessageText), Message(inServer, inWhy, ioUser));
    auto& user = handler.RequirePane<LEditText>(kUser);
    SetText(user, MacRoman::FromUtf8(ioUser));
    auto& password = handler.RequirePane<LEditText>(kPassword);
    password.SetPasswordEntry(true);
    // The password is what is missing; a refused login may have the user name wrong.
    LCommander::SwitchTarget(inWhy == APublishHost::ELogin::kRefused || ioUser.empty() ? &user : &password);
    if (!PenDialogs::RunUntilAnswered(handler)) return false;
    ioUser = MacRoman::ToUtf8(user.GetText());
    outPassword = MacRoman::ToUtf8(password.GetText());
    return true;
}
