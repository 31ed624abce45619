// The serial back end on Linux: one device driven through termios on a
// non-blocking, exclusively held descriptor; and its allocator, which lists
// the serial devices udev knows of (a port's first name is its stable
// /dev/serial/by-id/ name where it has one) plus the ports a setting names.
#pragma once

#include <termios.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "CCarbonSerialPort.h"
#include "SerialDevice.h"

class TtyDeviceSource;

// An error result of SetPortOptions: Linux has no constant for that speed.
constexpr SInt32 kUnsupportedSpeedErr = paramErr;

class CCarbonXSerialPort : public CCarbonSerialPort {
public:
    static constexpr const char* kClassName = "SerialX";

    CCarbonXSerialPort();
    explicit CCarbonXSerialPort(const CCarbonSerialPort_portNameT& names);

    CString GetDriverIdentifier() override { return CString(SecondName()); }
    SInt32 SerialReset() override;
    SInt32 SetPortOptions(CarbonSerialPortBaudRate baud, bool raw, CarbonSerialPortDataBits dataBits,
                          CarbonSerialPortParity parity, CarbonSerialPortStopBits stopBits) override;
    SInt32 SetPortOptionsX(long speed, bool raw, tcflag_t cflagSet, tcflag_t cflagClear, tcflag_t lflagClear,
                           tcflag_t oflagClear);
    SInt32 SetDTR(UInt8 on) override;
    SInt32 SetRTS(UInt8 on) override;
    SInt32 GetDCDState(UInt8* dcd) override;

    // The descriptor, -1 while closed.
    int Descriptor() const { return mDevice.Descriptor(); }
    int InputDescriptor() override { return Descriptor(); }

    // The ports the system offers now, in list order: udev's serial devices
    // (a "Veltramark Remote Receiver" only while a digitizer is attached),
    // then the extra ports that exist.
    static void GetPortList(std::vector<CCarbonSerialPort_portNameT>& list);
    // Where device lists come from (udev unless a test sets a tree); nil
    // restores udev.
    static void SetDeviceSource(std::unique_ptr<TtyDeviceSource> source);
    static TtyDeviceSource& GetDeviceSource();
    // Hot-plug (main thread): the source's notices are watched in the event loop, and each one
    // calls the listener (nil for none). While they are watched, the system's list is read
    // again only after a notice, not at every scan.
    static void SetHotPlugListener(std::function<void()> listener);
    // Whether the port list can change with no notice: nothing watched, or ports a setting names.
    static bool PortsChangeUnannounced();
    // Device paths a setting names (pseudo-terminals of simulators, for
    // instance); each is listed under its path while it exists.
    static void SetExtraPortPaths(std::vector<std::string> paths);
    static std::vector<std::string> GetExtraPortPaths();
    // The USB device behind a port, by the port's first name; false when the
    // port is not listed or has no USB device above it.
    static bool LookupUsbIdForPortName(const char* name, SInt16* vendor, SInt16* product);

protected:
    SInt16 ServiceWrites(LHandleStream& buffer) override;
    bool WriteInProgress() override { return false; }
    bool CanOpenSelf(bool* inUse) override;
    SInt32 DoOpenSelf() override;
    SInt32 DoCloseSelf() override;
    SInt32 DoReadSelf(unsigned char* buffer, unsigned long* count) override;
    SInt32 DoWriteSelf(const unsigned char* bytes, unsigned long* count) override;
    SInt32 DoReadSelf_Interrupt(unsigned char* buffer, unsigned long* count) override;

private:
    termios mSavedSettings{};
    bool mSettingsSaved = false;
    SerialDevice mDevice;
};

class CCarbonXSerialPortAllocator : public CPortAllocator {
public:
    void GetPorts(std::vector<CPort*>& ports) override;
    CString GetClassName() override { return CString(CCarbonXSerialPort::kClassName); }
    CPort* CreateOnePort() override { return new CCarbonXSerialPort(); }
    void SetHotPlugListener(std::function<void()> listener) override {
        CCarbonXSerialPort::SetHotPlugListener(std::move(listener));
    }
    bool PortsChangeUnannounced() override { return CCarbonXSerialPort::PortsChangeUnannounced(); }
};

// CCarbonXSerialPort::LookupUsbIdForPortName under its short name.
inline bool LookupUsbIdForPortName(const char* name, SInt16* vendor, SInt16* product) {
    return CCarbonXSerialPort::LookupUsbIdForPortName(name, vendor, product);
}
// The USB product name behind a port; empty when there is none.
std::string CreateUSBProductNameForPortName(const char* name);
bool IsUSBDeviceConnected(SInt16 vendor, SInt16 product);
// One of the two digitizers of the interactive pen display is attached.
bool CarbonXIsTabletConnected();
