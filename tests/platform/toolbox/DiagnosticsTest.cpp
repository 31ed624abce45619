// A failure that goes no further (in a destructor) leaves one line naming
// what failed.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Diagnostics.h"

namespace {

// Runs fail and returns the lines logged for what it threw. LogCaughtFailure is given only the
// message, so it must be called inside the handler, where the exception is still current.
std::vector<std::string> LogOfCaught(const std::function<void()>& fail) {
    std::vector<std::string> log;
    const DiagnosticSink previous = SetDiagnosticSink([&](const std::string& line) { log.push_back(line); });
    try {
        fail();
    } catch (...) {
        LogCaughtFailure("~CThing: stopping failed");
    }
    // The sink refers to the local log, so it must go before log does.
    SetDiagnosticSink(previous);
    return log;
}

}  // namespace

TEST(CaughtFailure, IsOneLineNamingWhatFailedWithTheExceptionsTextWhenItHasOne) {
    using Log = std::vector<std::string>;
    EXPECT_EQ(LogOfCaught([] { throw std::runtime_error("port gone"); }), Log{"~CThing: stopping failed (port gone)"});
    // A thrown int carries no text, so no parentheses follow.
    EXPECT_EQ(LogOfCaught([] { throw 42; }), Log{"~CThing: stopping failed"});
    EXPECT_EQ(LogOfCaught([] {}), Log{}) << "nothing failed";
}
