// The serial-line port every board runs on: the port contract over the small
// set of device operations a back end supplies, with what all back ends
// share: the three names and their stream form, an output buffer that is sent
// at idle time, line settings by enumerated values, DTR and RTS, and falling
// edges of DCD.
#pragma once

#include <string>

#include "CPort.h"
#include "LHandleStream.h"
#include "LPeriodical.h"

// Line settings as the boards ask for them; values outside the lists fall
// back to 9600 baud, 8 data bits, no parity and one stop bit.
enum CarbonSerialPortBaudRate : UInt8 {
    kBaud1200 = 1,
    kBaud1800,
    kBaud2400,
    kBaud4800,
    kBaud7200,
    kBaud9600,
    kBaud14400,
    kBaud19200,
    kBaud28800,
    kBaud38400,
    kBaud57600,
    kBaud76800,
    kBaud115200,
    kBaud230400,
};
enum CarbonSerialPortDataBits : UInt8 { kDataBits5 = 1, kDataBits6, kDataBits7, kDataBits8 };
enum CarbonSerialPortParity : UInt8 { kParityNone = 1, kParityEven, kParityOdd };
enum CarbonSerialPortStopBits : UInt8 { kStopBits1 = 2, kStopBits2 = 4 };

// The line speed in baud for an enumerated value (9600 for unknown values).
long BaudRateValue(CarbonSerialPortBaudRate rate);

class CCarbonSerialPort : public CPort, public LPeriodical {
public:
    explicit CCarbonSerialPort(CString className);
    CCarbonSerialPort(CString className, const CCarbonSerialPort_portNameT& names);
    // Does not close the device: the owner stops the port first.
    ~CCarbonSerialPort() override = default;

    // The port contract.
    void Idle() override;
    // ServiceWrites on an open port; a failure marks the port write-failed.
    void SendPendingOutput() override;
    SInt32 OpenStatus() override;
    EPortRunStatus RunStatus() override;
    CString GetPortName() override;
    void SetPortNames(const CCarbonSerialPort_portNameT& names) override;
    bool IsConnected() override { return mOpen; }
    bool IsEqual(CPort* other) override;
    SInt16 Read_Interrupt(unsigned char* buffer, unsigned long* count) override;
    CCarbonSerialPort_portNameT GetCarbonPortName() override;

    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    // Serial operations; results are 0 or an error number.
    virtual CString GetDriverIdentifier() = 0;
    virtual SInt32 CarbonRead(unsigned char* buffer, unsigned long* count);
    virtual SInt32 CarbonWrite(const unsigned char* bytes, unsigned long* count);
    // Sends a break.
    virtual SInt32 SerialReset() = 0;
    virtual SInt32 SetPortOptions(CarbonSerialPortBaudRate baud, bool raw, CarbonSerialPortDataBits dataBits,
                                  CarbonSerialPortParity parity, CarbonSerialPortStopBits stopBits) = 0;
    virtual SInt32 SetDTR(UInt8 on) = 0;
    virtual SInt32 SetRTS(UInt8 on) = 0;
    virtual SInt32 EnableDCDEvents(bool) { return 0; }
    // A falling DCD edge, at most one per 60 ticks, never on the first look
    // after Open.
    virtual SInt32 DetectedDCDEvent(UInt8* event);
    // RTS is left alone when setting DTR fails.
    virtual SInt32 SetDTRandRTS(UInt8 dtr, UInt8 rts);
    virtual SInt32 GetDCDState(UInt8* dcd) = 0;
    // Sends what waits to be written. Reading is the input handler's (and the board's while a
    // command waits for its answer): a pass of the port's own never reads.
    void SpendTime(const EventRecord& event) override;
    // Bytes waiting to be written want the next pass.
    UInt32 TicksUntilWanted() override { return mOutput.GetLength() > 0 ? 0 : kNoDeadline; }
    virtual SInt32 Open();
    virtual SInt32 Close();

    // Bytes written but not sent yet.
    SInt32 PendingOutput() const { return mOutput.GetLength(); }
    // Bytes written that have not all left the port yet.
    bool HasWritePending() { return PendingOutput() > 0 || WriteInProgress(); }

protected:
    bool StartSelf() override;
    void StopSelf() override;
    bool ReadSelf(unsigned char* buffer, unsigned long* count) override;
    bool WriteSelf(const unsigned char* bytes, unsigned long count) override;

    // Sends what it can of the buffer and keeps the rest for the next call.
    virtual SInt16 ServiceWrites(LHandleStream& buffer) = 0;
    virtual bool WriteInProgress() = 0;
    virtual bool CanOpenSelf(bool* inUse) = 0;
    virtual SInt32 DoOpenSelf() = 0;
    virtual SInt32 DoCloseSelf() = 0;
    virtual SInt32 DoReadSelf(unsigned char* buffer, unsigned long* count) = 0;
    virtual SInt32 DoWriteSelf(const unsigned char* bytes, unsigned long* count) = 0;
    virtual SInt32 DoReadSelf_Interrupt(unsigned char* buffer, unsigned long* count) = 0;

    const std::string& FirstName() const { return mFirst; }
    const std::string& SecondName() const { return mSecond; }

private:
    bool mOpen = false;
    std::string mFirst;
    std::string mSecond;
    std::string mThird;
    bool mWriteFailed = false;
    LHandleStream mOutput;
    bool mLastDCD = false;
    bool mDCDPrimed = false;
    UInt32 mNextDCDEvent = 0;
};
