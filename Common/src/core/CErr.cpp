#include "CErr.h"

#include <string>

#include "AlertSink.h"
#include "GetResString.h"
#include "ResourceStore.h"
#include "TextUtils.h"

namespace {

std::function<void()>& UserInteractionHook() {
    static std::function<void()> hook;
    return hook;
}

void DefaultText(Str255 out, SInt16 index) { GetIndString(out, kErrorDefaultsList, index); }

}  // namespace

CErr::CErr(SInt32 code, SInt32 actionID) {
    Zero();
    mErrCode = code;
    mActionID = actionID;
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
}

void CErr::SetUserInteractionHook(std::function<void()> hook) { UserInteractionHook() = std::move(hook); }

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

    Str255 action = {0};
    if (mActionID == 0) {
        DefaultText(action, 1);
    } else if (mActionID != -1 && !GetResString(action, mActionID, kActionTextType)) {
        DefaultText(action, 1);
    }

    Str255 label = {0};
    Str255 number = {0};
    if (!hasOwnText && mErrCode != 1) {
        DefaultText(label, 3);
        NumToString(mErrCode, number);
    }

    ParamText(action, message, label, number);
    if (UserInteractionHook()) UserInteractionHook()();
    StopAlert(action[0] != 0 ? kErrorAlertWithAction : kErrorAlertNoAction);
}
