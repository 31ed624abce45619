// The bytes by which a port can be recognised and made again: the class name
// of the port's kind, then the port streamed with its length word. The port
// manager writes and reads identities through these, and so do descriptors.
#pragma once

class CPort;
class CPortAllocator;
class LStream;

namespace PortIdentity {

// Writes the port's identity at the stream's marker.
void StreamOutPort(LStream& stream, CPort* port);
// Reads one identity: a new port from the allocator when the identity is of
// the allocator's kind, else nil with the stream's marker after the identity.
CPort* StreamInPort(LStream& stream, CPortAllocator& allocator);

// The allocator descriptors make their ports with: the port manager's, once
// it is set; the serial back end's until then. Nil restores that default.
void SetPortAllocator(CPortAllocator* allocator);
CPortAllocator& GetPortAllocator();

}  // namespace PortIdentity
