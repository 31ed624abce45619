#include "CBoardHost.h"

std::atomic<UInt8> gHackCorvaneInStillDownLoop{0};

namespace {
CBoardHost sStandIn;
std::atomic<CBoardHost*> sHost{nullptr};
}  // namespace

// Release pairs with the acquire in GetBoardHost, publishing a fully built host.
void SetBoardHost(CBoardHost* host) { sHost.store(host, std::memory_order_release); }

CBoardHost& GetBoardHost() {
    CBoardHost* host = sHost.load(std::memory_order_acquire);
    return host ? *host : sStandIn;
}
