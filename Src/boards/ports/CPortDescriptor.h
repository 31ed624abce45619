// The saved identity of a port, kept by the board records in the
// preferences: the port's display name and its identity bytes, which the
// descriptor keeps opaque and which can make the port again.
#pragma once

#include "CString.h"
#include "LHandleStream.h"

class CPort;

class CPortDescriptor : public LHandleStream, public CStreamable {
public:
    explicit CPortDescriptor(CPort* port = nullptr);
    CPortDescriptor(const CPortDescriptor& other);
    CPortDescriptor& operator=(const CPortDescriptor& other);

    // Describes this port (or none when nil).
    void CopyPort(CPort* port);
    // A new port from the identity bytes (the caller owns it), or nil when the
    // identity belongs to another kind of port. Throws when the bytes are not
    // an identity at all (an empty descriptor among them).
    CPort* CreatePort();

    const CString& GetName() const { return mName; }
    bool DescribesPort() const { return GetDataHandle() != nullptr && GetLength() > 0; }

    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

private:
    CString mName;
};
