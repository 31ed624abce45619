// The daemon's failures: a message text, with the error code of the failed
// system call where there is one.
#pragma once

#include <string>

// The generic I/O error code, for failures that have no code of their own.
constexpr long kIOReturnError = -536870212;

class AException {
public:
    explicit AException(std::string message) : mMessage(std::move(message)) {}
    const std::string& GetMessage() const { return mMessage; }

private:
    std::string mMessage;
};

class AOsException : public AException {
public:
    // An empty text becomes "OS Error = " and the code.
    AOsException(long code, const std::string& text);
    long GetCode() const { return mCode; }

private:
    long mCode;
};

class AApplicationException : public AException {
public:
    explicit AApplicationException(const char* text) : AException(text) {}
};
