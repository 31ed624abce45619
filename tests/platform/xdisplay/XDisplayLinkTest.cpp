/*
 * Checks the monitor name read from hand-built EDID blocks, then a live link to an Xvfb server,
 * from connecting and listing outputs to noticing that the server has stopped.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "XDisplayLink.h"
#include "XvfbServer.h"

namespace {

// A base EDID block whose descriptors are given as (offset, tag, text).
std::vector<std::uint8_t> Edid(std::initializer_list<std::pair<std::uint8_t, const char*>> descriptors) {
    std::vector<std::uint8_t> edid(128, 0);
    // Descriptors start at byte 54 and take 18 bytes each, so at most four fit in the block. Text
    // may fill its 13 bytes but not exceed them.
    std::size_t at = 54;
    for (const auto& [tag, text] : descriptors) {
        edid[at + 3] = tag;
        std::memset(&edid[at + 5], ' ', 13);
        std::memcpy(&edid[at + 5], text, std::strlen(text));
        at += 18;
    }
    return edid;
}

TEST(XDisplay, ReadsTheMonitorNameOfAnEdid) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> edid;
        std::size_t length;
        const char* name;
    } cases[] = {
        {"name after a serial number", Edid({{0xFF, "12345"}, {0xFC, "LPM150B\n"}}), 128, "LPM150B"},
        {"thirteen characters, no line feed", Edid({{0xFC, "TabletMonitor"}}), 128, "TabletMonitor"},
        {"no name descriptor", Edid({{0xFE, "LPM150B\n"}}), 128, ""},
        {"block cut short", Edid({{0xFC, "LPM150B\n"}}), 60, ""},
    };
    // The length passed can be less than the block: at 60 the descriptor starting at 54 is
    // incomplete, so no name is returned.
    for (const auto& c : cases) EXPECT_EQ(XDisplay::EdidMonitorName(c.edid.data(), c.length), c.name) << c.what;
}

TEST(XDisplayLink, ListsXvfbsScreenAndTellsWhenTheServerGoes) {
    XvfbServer xvfb("800x600");
    setenv("DISPLAY", xvfb.Display().c_str(), 1);
    std::unique_ptr<XDisplayLink> link = XDisplayLink::Connect();
    ASSERT_TRUE(link);
    const std::vector<XOutputInfo> outputs = link->ListOutputs();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].width, 800);
    EXPECT_EQ(outputs[0].height, 600);
    EXPECT_EQ(outputs[0].monitorName, "") << "Xvfb's output has no EDID";
    EXPECT_TRUE(link->FindOutput(outputs[0].id));
    EXPECT_FALSE(link->FindOutput(outputs[0].id + 1000));
    EXPECT_TRUE(link->DrainEvents());

    xvfb.Stop();
    pollfd waiting{link->Fd(), POLLIN, 0};
    // The closed connection makes the descriptor readable; waiting for that, up to five seconds,
    // keeps DrainEvents from running too early.
    ASSERT_EQ(poll(&waiting, 1, 5000), 1);
    EXPECT_FALSE(link->DrainEvents());
    EXPECT_TRUE(link->HasFailed());

    setenv("DISPLAY", ":65000", 1);
    EXPECT_FALSE(XDisplayLink::Connect());
    unsetenv("DISPLAY");
}

}  // namespace
