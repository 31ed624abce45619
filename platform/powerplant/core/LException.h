// The framework's exception: an error code and an optional message text.
// Framework calls that fail by throwing throw this with their error code;
// calls that answer a code keep answering it.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "Diagnostics.h"
#include "ToolboxTypes.h"

class LException : public std::exception {
public:
    explicit LException(ExceptionCode code, ConstStringPtr message = nullptr);
    LException(ExceptionCode code, std::string_view message);

    ExceptionCode GetErrorCode() const { return mErrorCode; }
    // The message as a length-prefixed string (empty when there is none), cut at 255 bytes; GetMessage has it whole.
    virtual StringPtr GetErrorString(Str255 outString) const;
    const std::string& GetMessage() const { return mMessage; }
    const char* what() const noexcept override;

private:
    ExceptionCode mErrorCode;
    std::string mMessage;
    std::string mWhat;
};

[[noreturn]] void ThrowException(ExceptionCode code);

#define Throw_(code) ThrowException(ExceptionCode(code))
#define ThrowIfOSErr_(err)                             \
    do {                                               \
        OSErr corvaneErr_ = OSErr(err);                \
        if (corvaneErr_ != noErr) Throw_(corvaneErr_); \
    } while (false)
#define ThrowIfOSStatus_(status)                             \
    do {                                                     \
        OSStatus corvaneStatus_ = OSStatus(status);          \
        if (corvaneStatus_ != noErr) Throw_(corvaneStatus_); \
    } while (false)
#define ThrowIfNil_(ptr)                              \
    do {                                              \
        if ((ptr) == nullptr) Throw_(err_NilPointer); \
    } while (false)
#define ThrowIfNULL_(ptr) ThrowIfNil_(ptr)
#define ThrowIf_(cond)                      \
    do {                                    \
        if (cond) Throw_(err_AssertFailed); \
    } while (false)
#define ThrowIfNot_(cond) ThrowIf_(!(cond))

// Logging checks: a failed one writes a diagnostic line with its text, file
// and line, and execution goes on.
#define SignalIf_(cond)                                          \
    do {                                                         \
        if (cond) LogFailedAssertion(#cond, __FILE__, __LINE__); \
    } while (false)
#define SignalIfNot_(cond)                                          \
    do {                                                            \
        if (!(cond)) LogFailedAssertion(#cond, __FILE__, __LINE__); \
    } while (false)
#define Assert_(cond) SignalIfNot_(cond)
#define SignalStringLiteral_(text) LogDiagnostic(text)
