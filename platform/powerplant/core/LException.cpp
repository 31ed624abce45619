/*
 * Composes the what() text in the constructors, so that what() only hands out a stored string and
 * cannot throw.
 */
#include "LException.h"

#include <cstring>

#include "TextUtils.h"

LException::LException(ExceptionCode code, ConstStringPtr message)
    : mErrorCode(code), mMessage(message == nullptr ? std::string() : PString::ToString(message)) {
    mWhat = "error " + std::to_string(code);
    if (!mMessage.empty()) mWhat += ": " + mMessage;
}

// The null pointer selects the other constructor, which writes "error -108"; the text is then
// appended, as in "error -108: no room".
LException::LException(ExceptionCode code, std::string_view message) : LException(code, ConstStringPtr(nullptr)) {
    if (!message.empty()) {
        mMessage = std::string(message);
        mWhat += ": " + mMessage;
    }
}

StringPtr LException::GetErrorString(Str255 outString) const {
    PString::Assign(outString, mMessage);
    return outString;
}

const char* LException::what() const noexcept { return mWhat.c_str(); }

void ThrowException(ExceptionCode code) { throw LException(code); }
