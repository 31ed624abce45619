/*
 * Common part of a serial port on top of CPort: it keeps the open flag, the queued output and the
 * three port names, and leaves the device work to calls such as DoOpenSelf and ServiceWrites.
 * Writing only queues bytes; Idle and SpendTime later pass the queue to ServiceWrites while the
 * port is open. A failure there is remembered in mWriteFailed, which both status methods report
 * and StopSelf clears.
 */
#include "CCarbonSerialPort.h"

#include "Ticks.h"

long BaudRateValue(CarbonSerialPortBaudRate rate) {
    switch (rate) {
        case kBaud1200:
            return 1200;
        case kBaud1800:
            return 1800;
        case kBaud2400:
            return 2400;
        case kBaud4800:
            return 4800;
        case kBaud7200:
            return 7200;
        case kBaud9600:
            return 9600;
        case kBaud14400:
            return 14400;
        case kBaud19200:
            return 19200;
        case kBaud28800:
            return 28800;
        case kBaud38400:
            return 38400;
        case kBaud57600:
            return 57600;
        case kBaud76800:
            return 76800;
        case kBaud115200:
            return 115200;
        case kBaud230400:
            return 230400;
    }
    // Reached only by a value that is none of the listed rates, such as one cast from a number.
    return 9600;
}

CCarbonSerialPort::CCarbonSerialPort(CString className) : CPort(std::move(className)) {}

CCarbonSerialPort::CCarbonSerialPort(CString className, const CCarbonSerialPort_portNameT& names)
    : CPort(std::move(className)), mFirst(names.first), mSecond(names.second), mThird(names.third) {}

bool CCarbonSerialPort::StartSelf() {
    // A port that is already open is not opened again, and after a failed open mOpen stays false,
    // so a later start tries again.
    if (!mOpen && DoOpenSelf() == 0) mOpen = true;
    if (mOpen) StartRepeating();
    return mOpen;
}

void CCarbonSerialPort::StopSelf() {
    DoCloseSelf();
    StopRepeating();
    // Output still queued is dropped, not sent, so a later start does not begin with old bytes.
    mOutput.SetLength(0);
    mOpen = false;
    mWriteFailed = false;
}

void CCarbonSerialPort::InitializeSelf() { Stop(); }

void CCarbonSerialPort::Idle() {
    CPort::Idle();
    SendPendingOutput();
}

void CCarbonSerialPort::SendPendingOutput() {
    if (mOpen && ServiceWrites(mOutput) != 0) mWriteFailed = true;
}

// True means queued, not sent: a device error shows up only later, through the status methods. The
// marker goes to the end first so that new bytes follow those still waiting.
bool CCarbonSerialPort::WriteSelf(const unsigned char* bytes, unsigned long count) {
    mOutput.SetMarker(0, streamFrom_End);
    if (count > 0) mOutput.WriteBlock(bytes, SInt32(count));
    return true;
}

bool CCarbonSerialPort::ReadSelf(unsigned char* buffer, unsigned long* count) { return CarbonRead(buffer, count) == 0; }

SInt16 CCarbonSerialPort::Read_Interrupt(unsigned char* buffer, unsigned long* count) {
    return SInt16(DoReadSelf_Interrupt(buffer, count));
}

SInt32 CCarbonSerialPort::CarbonRead(unsigned char* buffer, unsigned long* count) { return DoReadSelf(buffer, count); }

SInt32 CCarbonSerialPort::CarbonWrite(const unsigned char* bytes, unsigned long* count) {
    return DoWriteSelf(bytes, count);
}

SInt32 CCarbonSerialPort::OpenStatus() {
    if (mOpen) return mWriteFailed ? kPortOpenWriteFailed : kPortOpen;
    bool inUse = false;
    const bool canOpen = CanOpenSelf(&inUse);
    // Being in use outranks the result of CanOpenSelf, whichever way that came out.
    if (inUse) return kPortClosedInUse;
    return canOpen ? kPortClosedCanOpen : kPortClosedCannotOpen;
}

EPortRunStatus CCarbonSerialPort::RunStatus() {
    if (!mOpen) return kPortNotOpen;
    return mWriteFailed ? kPortWriteFailed : kPortRunning;
}

CString CCarbonSerialPort::GetPortName() { return CString(mFirst); }

void CCarbonSerialPort::SetPortNames(const CCarbonSerialPort_portNameT& names) {
    mFirst = names.first;
    mSecond = names.second;
    mThird = names.third;
}

CCarbonSerialPort_portNameT CCarbonSerialPort::GetCarbonPortName() { return {mFirst, mSecond, mThird}; }

// A null pointer or a port of another type fails the cast and compares as unequal.
bool CCarbonSerialPort::IsEqual(CPort* other) {
    auto* serial = dynamic_cast<CCarbonSerialPort*>(other);
    return serial && serial->mFirst == mFirst && serial->mSecond == mSecond && serial->mThird == mThird;
}

void CCarbonSerialPort::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    // This order, with the first name last, is the stored format. Reading and writing share the
    // table, so changing it would mix up the names in existing data.
    std::string* names[] = {&mSecond, &mThird, &mFirst};
    for (std::string* name : names) {
        CString text;
        if (data.mIsReading) {
            text.StreamIn(stream, false);
            *name = text.GetCString();  // cut at the first zero byte
        } else {
            text.SetString(*name);
            text.StreamOut(stream, false);
        }
    }
}

// Reports a drop of the DCD line from high to low, at most once in 60 ticks. The first reading
// only records the level. After a drop reported at tick 1000, one at tick 1030 is not reported
// then or later, because the level is recorded all the same; one at 1060 is.
SInt32 CCarbonSerialPort::DetectedDCDEvent(UInt8* event) {
    *event = false;
    UInt8 dcd = 0;
    if (SInt32 error = GetDCDState(&dcd)) return error;
    const bool level = dcd != 0;
    if (!mDCDPrimed) {
        mDCDPrimed = true;
    } else if (!level && mLastDCD && TickCount() >= mNextDCDEvent) {
        *event = true;
        mNextDCDEvent = TickCount() + 60;
    }
    mLastDCD = level;
    return 0;
}

SInt32 CCarbonSerialPort::SetDTRandRTS(UInt8 dtr, UInt8 rts) {
    // When DTR cannot be set, RTS is left as it was.
    if (SInt32 error = SetDTR(dtr)) return error;
    return SetRTS(rts);
}

void CCarbonSerialPort::SpendTime(const EventRecord&) { SendPendingOutput(); }

SInt32 CCarbonSerialPort::Open() {
    const SInt32 result = DoOpenSelf();
    // Forgets the level seen before, so the first reading after opening cannot count as a drop;
    // the next line also holds events back for 60 ticks.
    mDCDPrimed = false;
    mNextDCDEvent = TickCount() + 60;
    return result;
}

SInt32 CCarbonSerialPort::Close() {
    const SInt32 result = DoCloseSelf();
    SetDTR(0);
    return result;
}
