/*
 * Keeps a port as its name plus a handle of identity bytes, so that it can be copied, saved and
 * made again. CopyPort fills the handle through PortIdentity, CreatePort plays it back, and
 * StreamSelf saves the name, a byte count and the raw bytes. Each way of filling the handle
 * rewinds the marker, since reading starts there.
 */
#include "CPortDescriptor.h"

#include <cstring>

#include "CPort.h"
#include "Handle.h"
#include "PortIdentity.h"

CPortDescriptor::CPortDescriptor(CPort* port) {
    if (port) CopyPort(port);
}

CPortDescriptor::CPortDescriptor(const CPortDescriptor& other) : LHandleStream(), CStreamable(other) { *this = other; }

CPortDescriptor& CPortDescriptor::operator=(const CPortDescriptor& other) {
    if (this == &other) return *this;
    CStreamable::operator=(other);
    mName = other.mName;
    Handle copy = nullptr;
    if (Handle data = other.GetDataHandle(); data && GetHandleSize(data) > 0) {
        // HandToHand replaces the handle in this variable with a new duplicate, so the two
        // descriptors do not share one block.
        copy = data;
        ThrowIfOSErr_(HandToHand(&copy));
    }
    SetDataHandle(copy);
    SetMarker(0, streamFrom_Start);
    return *this;
}

void CPortDescriptor::CopyPort(CPort* port) {
    InitializeSelf();
    if (!port) return;
    PortIdentity::StreamOutPort(*this, port);
    SetMarker(0, streamFrom_Start);
    mName = port->GetPortName();
}

CPort* CPortDescriptor::CreatePort() {
    SetMarker(0, streamFrom_Start);
    return PortIdentity::StreamInPort(*this, PortIdentity::GetPortAllocator());
}

void CPortDescriptor::InitializeSelf() {
    mName.InitializeSelf();
    SetDataHandle(nullptr);
}

void CPortDescriptor::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    if (data.mIsReading) {
        mName.StreamIn(stream, false);
        SInt32 count = 0;
        stream >> count;
        // Checked before allocating, so a damaged count cannot ask for more memory than the stream
        // has bytes left.
        if (count < 0 || count > stream.GetRemaining()) Throw_(eofErr);
        Handle block = nullptr;
        if (count > 0) {
            block = NewHandle(count);
            ThrowIfNil_(block);
            try {
                stream.ReadBlock(*block, count);
            } catch (...) {
                // Nothing else owns the block until SetDataHandle, so a failed read must free it
                // here.
                DisposeHandle(block);
                throw;
            }
        }
        SetDataHandle(block);
        SetMarker(0, streamFrom_Start);
    } else {
        mName.StreamOut(stream, false);
        Handle block = GetDataHandle();
        const SInt32 count = block ? GetHandleSize(block) : 0;
        stream << count;
        if (count > 0) stream.WriteBlock(*block, count);
    }
}
