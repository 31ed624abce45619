/*
 * Ties the life of the input handler to that of the port, and leaves the device work to the
 * StartSelf, StopSelf, ReadSelf and WriteSelf of derived classes.
 */
#include "CPort.h"

#include <cstring>

#include "CPortInputHandler.h"

CPort::CPort(CString className) : mClassName(std::move(className)) {}

// Stopping a handler that is not running does nothing; it keeps a forgotten
// Stop from letting the handler's thread outlive its parser.
CPort::~CPort() {
    if (mInputHandler) mInputHandler->Stop();
    delete mInputHandler;
}

bool CPort::Start() {
    // The handler starts only after the device has opened, since it reads through this port; Stop
    // goes in the reverse order.
    if (StartSelf() && mInputHandler) mInputHandler->Start();
    return IsConnected();
}

void CPort::Idle() {
    if (mInputHandler) mInputHandler->TimerTask();
}

void CPort::Stop() {
    if (mInputHandler) mInputHandler->Stop();
    StopSelf();
}

bool CPort::Write(const unsigned char* bytes, unsigned long count) { return WriteSelf(bytes, count); }

bool CPort::Write(const char* text) {
    // Null text becomes a write of zero bytes, so strlen never sees it.
    return WriteSelf(reinterpret_cast<const unsigned char*>(text), text ? std::strlen(text) : 0);
}

bool CPort::Write(char c) { return WriteSelf(reinterpret_cast<const unsigned char*>(&c), 1); }

bool CPort::Write(unsigned char c) { return WriteSelf(&c, 1); }

void CPort::SetInputHandler(CPortInputHandler* handler) {
    if (mInputHandler) {
        mInputHandler->Stop();
        delete mInputHandler;
    }
    mInputHandler = handler;
    // A handler set on a closed port waits for Start.
    if (mInputHandler && IsConnected()) mInputHandler->Start();
}

bool CPort::Read(unsigned char* buffer, unsigned long* count) {
    if (!IsConnected()) return false;
    return ReadSelf(buffer, count);
}
