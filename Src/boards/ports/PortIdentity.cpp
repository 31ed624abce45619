/*
 * Writes a port as its class name followed by its streamed data, and makes it again when the
 * allocator's class name is the same.
 */
#include "PortIdentity.h"

#include "CCarbonXSerialPort.h"
#include "CPort.h"
#include "LStream.h"

namespace {
CPortAllocator* sAllocator = nullptr;
}

void PortIdentity::StreamOutPort(LStream& stream, CPort* port) {
    CString className = port->GetClassName();
    className.StreamOut(stream, false);
    port->StreamOut(stream, true);
}

CPort* PortIdentity::StreamInPort(LStream& stream, CPortAllocator& allocator) {
    CString className;
    className.StreamIn(stream, false);
    if (className.GetString() == allocator.GetClassName().GetString()) {
        if (CPort* port = allocator.CreateOnePort()) {
            try {
                port->StreamIn(stream, true);
            } catch (...) {
                delete port;
                throw;
            }
            return port;
        }
    }
    // Also reached when the allocator makes no port. Only the class name has been read by then, so
    // the object after it is skipped to keep the stream in step.
    CStreamable::SkipObjectStream(stream);
    return nullptr;
}

void PortIdentity::SetPortAllocator(CPortAllocator* allocator) { sAllocator = allocator; }

CPortAllocator& PortIdentity::GetPortAllocator() {
    static CCarbonXSerialPortAllocator sSerialAllocator;
    return sAllocator ? *sAllocator : sSerialAllocator;
}
