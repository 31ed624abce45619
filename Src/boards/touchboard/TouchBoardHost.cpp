/*
 * Holds the application's host pointer atomically and falls back to a default object while it is
 * null.
 */
#include "TouchBoardHost.h"

#include <atomic>

namespace {
ATouchBoardHost gStandIn;
std::atomic<ATouchBoardHost*> gHost{nullptr};
}  // namespace

void SetTouchBoardHost(ATouchBoardHost* host) { gHost.store(host); }

ATouchBoardHost& GetTouchBoardHost() {
    ATouchBoardHost* host = gHost.load();
    return host ? *host : gStandIn;
}
