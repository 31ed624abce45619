/*
 * Turns an error code or a ready message into the texts of a stop alert. DisplayError picks the
 * message and the action text, falls back to default strings where a lookup fails, and fills their
 * ^0 marks from mPlace and mSubject. The interaction hook runs last, just before the alert
 * appears.
 */
#include "CErr.h"

#include <string>

#include "AlertSink.h"
#include "GetResString.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace {

std::function<void()>& UserInteractionHook() {
    // Built on first use, so a hook can be set even during static initialization.
    static std::function<void()> hook;
    return hook;
}

void DefaultText(Str255 out, SInt16 index) { GetIndString(out, kErrorDefaultsList, index); }

// The name takes the place of ^0; without one, ^0 goes with the quotation marks and space around it.
void Name(Str255 ioText, const std::string& inName) {
    constexpr char kOpenQuote = char(0xD2), kCloseQuote = char(0xD3);  // Mac OS Roman
    std::string text = PString::ToString(ioText);
    std::size_t at = text.find("^0");
    if (at == std::string::npos) return;
    std::size_t length = 2;
    if (inName.empty()) {
        if (at > 0 && text[at - 1] == kOpenQuote && at + 2 < text.size() && text[at + 2] == kCloseQuote) {
            --at;
            length = 4;
        }
        // One following space goes too: a quoted ^0 between two spaces loses four characters and
        // then this one, so a single space stays between the words around it.
        if (at + length < text.size() && text[at + length] == ' ') ++length;
    }
    text.replace(at, length, inName);
    PString::Assign(ioText, text);
}

}  // namespace

CErr::CErr(SInt32 code, SInt32 actionID) {
    Zero();
    mErrCode = code;
    mActionID = actionID;
    // DisplayError returns at once for this code, before the hook runs.
    mSilent = code == err_AlreadyReported;
}

CErr::CErr(ConstStringPtr message, SInt32 actionID) {
    Zero();
    mMessage = message;
    mActionID = actionID;
}

CErr::CErr(const char* message, SInt32 actionID) {
    Zero();
    mCMessage = message;
    mActionID = actionID;
}

void CErr::Zero() {
    mErrCode = 0;
    mActionID = 0;
    mSilent = false;
    mMessage = nullptr;
    mCMessage = nullptr;
    mSubject.clear();
    mPlace.clear();
}

void CErr::SetUserInteractionHook(std::function<void()> hook) { UserInteractionHook() = std::move(hook); }

void CErr::ForceUserInteraction() {
    if (UserInteractionHook()) UserInteractionHook()();
}

void CErr::DisplayError() {
    if (mSilent) return;

    Str255 message = {0};
    bool hasOwnText = true;
    if (mMessage != nullptr) {
        PString::Copy(message, mMessage);
    } else if (mCMessage != nullptr) {
        PString::Assign(message, mCMessage);
    } else if (mErrCode == 0 || !GetResString(message, mErrCode, kErrorTextType)) {
        DefaultText(message, 2);
        hasOwnText = false;
    }
    Name(message, mPlace);

    Str255 action = {0};
    if (mActionID == 0) {
        DefaultText(action, 1);
    } else if (mActionID != -1 && !GetResString(action, mActionID, kActionTextType)) {
        DefaultText(action, 1);
    }

    Name(action, mSubject);

    Str255 label = {0};
    Str255 number = {0};
    // Label and number accompany only the default message. Code 1 goes without them, as CException
    // uses it to report a missing text.
    if (!hasOwnText && mErrCode != 1) {
        DefaultText(label, 3);
        NumToString(mErrCode, number);
    }

    ParamText(action, message, label, number);
    ForceUserInteraction();
    // An action ID of -1 leaves the action text empty, which selects the alert without one.
    StopAlert(action[0] != 0 ? kErrorAlertWithAction : kErrorAlertNoAction);
}
