// The exception of the class layer: a framework exception that also names the
// action text to show with its error.
#pragma once

#include "LException.h"

class CException : public LException {
public:
    explicit CException(ExceptionCode code, SInt32 actionID = 0) : LException(code), mActionID(actionID) {}
    ~CException() override;

    SInt32 GetActionID() const { return mActionID; }

    // Shows the message of the code's string-list item with the action text.
    void DisplayError() const;
    // The text of string list (id >> 16), item (id & 0xFFFF); a missing text
    // shows the report of error 1 instead.
    static void DisplayID(SInt32 id, SInt32 actionID);

private:
    SInt32 mActionID;
};
