// The exception of the class layer: a framework exception that also names the
// action text to show with its error.
#pragma once

#include "LException.h"

class CException : public LException {
public:
    explicit CException(ExceptionCode code, SInt32 actionID = 0) : LException(code), mActionID(actionID) {}
    ~CException() override;

    SInt32 GetActionID() const { return mActionID; }

private:
    SInt32 mActionID;
};
