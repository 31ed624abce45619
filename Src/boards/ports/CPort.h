// A byte channel to one board. A port opens, reads, writes and closes its
// device, and owns the input handler that polls it for incoming bytes. The
// serial ports are its only concrete kind.
#pragma once

#include <functional>
#include <string>

#include "CStreamable.h"
#include "CString.h"

class CPortInputHandler;

// The three names of a serial port: the display name, the device path that
// is opened, and a third name that serial ports on this system leave empty.
// Two serial ports are the same port when all three are equal.
struct CCarbonSerialPort_portNameT {
    std::string first;
    std::string second;
    std::string third;
    friend bool operator==(const CCarbonSerialPort_portNameT&, const CCarbonSerialPort_portNameT&) = default;
};

// Why a port is or is not open (OpenStatus).
enum EPortOpenStatus : SInt32 {
    kPortOpen = 0,
    kPortClosedCanOpen = 1,
    kPortClosedInUse = 2,
    kPortOpenWriteFailed = 3,
    kPortClosedCannotOpen = 4,
};

// How an open port is doing (RunStatus). The board engine and the laser board's
// download stop on a port taken by another program or one whose write failed.
enum EPortRunStatus : SInt32 {
    kPortRunning = 0,
    kPortNotOpen = 1,
    kPortTaken = 2,
    kPortWriteFailed = 3,
};

class CPort : public CStreamable {
public:
    explicit CPort(CString className);
    // Deletes the input handler; the owner stops the port first.
    ~CPort() override;
    CPort(const CPort&) = delete;
    CPort& operator=(const CPort&) = delete;

    // Opens the device and starts the input handler; answers IsConnected().
    virtual bool Start();
    // One synchronous poll of the input handler.
    virtual void Idle();
    // Sends what was written and waits in an output buffer; reads nothing.
    virtual void SendPendingOutput() {}
    // Stops the input handler, then closes the device.
    virtual void Stop();
    virtual SInt32 OpenStatus() = 0;
    virtual EPortRunStatus RunStatus() = 0;
    virtual CString GetPortName() = 0;
    virtual void SetPortNames(const CCarbonSerialPort_portNameT& names) = 0;
    virtual bool IsConnected() = 0;
    virtual bool IsEqual(CPort* other) = 0;
    // The input handler's read: non-blocking, at most *count bytes, *count set
    // to what was read. Safe on the input thread.
    virtual SInt16 Read_Interrupt(unsigned char* buffer, unsigned long* count) = 0;
    // While the port is open, a descriptor that becomes readable when bytes arrive, so the input
    // handler can read them at once; -1 when the port has none and is only polled.
    virtual int InputDescriptor() { return -1; }
    virtual bool Write(const unsigned char* bytes, unsigned long count);
    virtual bool Write(const char* text);
    virtual bool Write(char c);
    virtual bool Write(unsigned char c);
    // Takes ownership; the previous handler is stopped and deleted, and the new
    // one started when the port is open. Nil detaches.
    virtual void SetInputHandler(CPortInputHandler* handler);
    virtual CCarbonSerialPort_portNameT GetCarbonPortName() = 0;

    CPortInputHandler* GetInputHandler() const { return mInputHandler; }
    const CString& GetClassName() const { return mClassName; }

    // Hooks for a diagnostic terminal; they do nothing.
    void WriteToTerminal(unsigned char*, int, char*, bool, bool) {}
    void FlushTerminal() {}
    void StartCommand() {}

protected:
    virtual bool StartSelf() = 0;
    virtual void StopSelf() = 0;
    // False when the port is not connected; *count is the buffer size on entry.
    virtual bool Read(unsigned char* buffer, unsigned long* count);
    virtual bool ReadSelf(unsigned char* buffer, unsigned long* count) = 0;
    virtual bool WriteSelf(const unsigned char* bytes, unsigned long count) = 0;

private:
    CPortInputHandler* mInputHandler = nullptr;
    CString mClassName;
};

// The factory of one kind of port, through which the port manager finds the
// ports the system offers.
class CPortAllocator {
public:
    virtual ~CPortAllocator() = default;
    // Appends one new port per port the system offers now; the caller owns them.
    virtual void GetPorts(std::vector<CPort*>& ports) = 0;
    // The class name written into the identity of every port of this kind.
    virtual CString GetClassName() = 0;
    // A new port of this kind with empty names.
    virtual CPort* CreateOnePort() = 0;
    // Hot-plug: called whenever ports may have come or gone (nil for no one).
    virtual void SetHotPlugListener(std::function<void()> listener) { (void)listener; }
    // Whether ports can come or go with no call to that listener, so the list must be polled.
    virtual bool PortsChangeUnannounced() { return true; }
};
