// One error report: a code or a ready message, and an action text, shown in
// a stop alert (401 with an action text, else 400). Built where an error is
// caught, or thrown by value. A report of err_AlreadyReported shows nothing.
#pragma once

#include <functional>
#include <string>

#include "AlertSink.h"
#include "StringListIDs.h"
#include "ToolboxTypes.h"

constexpr ExceptionCode err_SystemTooOld = 0x01910001;

class CErr {
public:
    CErr() { Zero(); }
    CErr(SInt32 code, SInt32 actionID);
    // Ready texts are borrowed: they must outlive DisplayError.
    CErr(ConstStringPtr message, SInt32 actionID);
    CErr(const char* message, SInt32 actionID);

    void Zero();
    void DisplayError();

    // Called before every alert, so the application can come to the front.
    static void SetUserInteractionHook(std::function<void()> hook);
    // What every alert does first: an alert shown without an error report brings the application forward too.
    static void ForceUserInteraction();

    SInt32 mErrCode;
    // 0 the default action text, -1 none, else an id by the numbering rule.
    SInt32 mActionID;
    bool mSilent;
    ConstStringPtr mMessage;
    const char* mCMessage;
    // What the action was done to (a file's name, Mac OS Roman): it stands for ^0 in the action text.
    std::string mSubject;
    // Where it was done (a folder's path, Mac OS Roman): it stands for ^0 in the error's own text.
    std::string mPlace;
};
