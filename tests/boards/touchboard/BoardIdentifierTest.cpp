/*
 * Checks what a board identifier derives from its kind, model and two flags: icon, button layout,
 * kind text, size text and stream form. The fixture points the resource store at the source tree
 * before a test, because expected texts are read from the same string lists that the identifier is
 * compared with. Strip settings come through a global source that one test installs, and the
 * fixture resets both globals afterwards so that no test inherits them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "BoardSettings.h"
#include "CBoardIdentifier.h"
#include "CBoardMetrics.h"
#include "LHandleStream.h"
#include "ResourceStore.h"
#include "StringListIDs.h"

namespace {

class IdentifierTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceStore::SetRoot(CORVANE_SOURCE_DIR "/Resources"); }
    // Runs after the test body's locals are gone, so the settings source, which points at such a
    // local, is cleared before the next test can ask for it.
    void TearDown() override {
        ResourceStore::SetRoot("");
        BoardSettings::SetSource(nullptr);
    }
};

class LaserStrips : public ABoardSettingsSource {
public:
    SBoardSettings GetBoardSettings() const override {
        SBoardSettings s;
        s.mSoftKeysOn = true;
        s.mStripPosition = 3;
        return s;
    }
};

}  // namespace

TEST_F(IdentifierTest, ChoosesIconOrientationButtonsAndKindText) {
    struct Case {
        UInt16 kind, model;
        bool panelRemote, lightSensing;
        ResIDT icon;
        int orientation;
        SInt16 buttons;
        SInt16 kindItem;
        bool remote;
    };
    // The flags act separately. For kind 1, model 2, the panel-remote flag changes icon 1023 to
    // 1070 and text 1 to 5 but keeps orientation 6 and 10 buttons. Light sensing moves the text
    // alone: 7 by itself, 8 with the remote flag. Kind 4 counts as remote with neither flag set,
    // and kind 9 expects its own number as the icon.
    const Case cases[] = {
        {0, 0, false, false, 1071, 1, 0, 4, false},  {1, 2, false, false, 1023, 6, 10, 1, false},
        {1, 3, false, false, 1022, 5, 14, 1, false}, {1, 6, false, false, 1022, 5, 0, 1, false},
        {1, 2, true, false, 1070, 6, 10, 5, true},   {1, 4, true, true, 1070, 5, 14, 8, true},
        {1, 4, false, true, 1022, 5, 14, 7, false},  {2, 5, false, false, 1042, 1, 0, 2, false},
        {3, 0, false, false, 1042, 1, 0, 3, false},  {4, 0, false, false, 1072, 7, 0, 6, true},
        {9, 0, false, false, 9, 1, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " model " << c.model << " flags " << c.panelRemote
                                        << c.lightSensing);
        CBoardIdentifier id(c.kind, c.model, 0, c.panelRemote, c.lightSensing);
        EXPECT_EQ(id.GetBoardIcon(), c.icon);
        EXPECT_EQ(id.GetButtonOrientation(), c.orientation);
        EXPECT_EQ(id.GetButtonCount(), c.buttons);
        EXPECT_EQ(id.GetBoardKindString(), ResourceStore::GetIndString(STRx_BoardKinds, c.kindItem));
        // Two empty strings would also compare equal above, so this catches a resource list that
        // failed to load.
        EXPECT_FALSE(id.GetBoardKindString().empty());
        EXPECT_EQ(id.UsesMerrowindRemoteControl(), c.remote);
    }
}

TEST_F(IdentifierTest, LaserStripsFollowTheLaserSettings) {
    LaserStrips settings;
    BoardSettings::SetSource(&settings);
    CBoardIdentifier laser(kBoardKindLaser, 1), nimbo(kBoardKindNimbo, 0);
    // The orientation is the strip position from the settings, 3, passed through unchanged.
    EXPECT_EQ(laser.GetButtonOrientation(), 3);
    EXPECT_EQ(laser.GetButtonCount(), 8);
    EXPECT_EQ(nimbo.GetButtonCount(), 8);
    // A touch board keeps the 14 buttons of its model even while the laser settings are installed.
    EXPECT_EQ(CBoardIdentifier(kBoardKindTouch, 4).GetButtonCount(), 14);
}

TEST_F(IdentifierTest, DescribesTheSizeInFeet) {
    CBoardMetrics metrics(10000, 8000, 60.0, 48.0, 0.16, true);
    EXPECT_EQ(CBoardIdentifier(kBoardKindLaser, 5).GetBoardSizeString(metrics), "4 x 6");  // 66 inches wide
    // Height comes first: 48 / 12 = 4, then 60 / 12 = 5. Model 5 above has the same metrics but
    // counts as 66 inches, 5.5 feet, which is shown as 6.
    EXPECT_EQ(CBoardIdentifier(kBoardKindLaser, 2).GetBoardSizeString(metrics), "4 x 5");
    CBoardMetrics low(10000, 8000, 72.0, 42.0, 0.16, true);
    EXPECT_EQ(CBoardIdentifier(kBoardKindLaser, 1).GetBoardSizeString(low), "4 x 6");  // 48 inches high
    EXPECT_EQ(CBoardIdentifier(kBoardKindNimbo, 1).GetBoardSizeString(low), "4 x 6");
    EXPECT_EQ(CBoardIdentifier(kBoardKindTouch, 4).GetBoardSizeString(metrics),
              ResourceStore::GetIndString(STRx_TouchSizes, 5));
    EXPECT_EQ(CBoardIdentifier(kBoardKindRemoteReceiver, 0).GetBoardSizeString(metrics), "Interactive Panel");
    EXPECT_EQ(CBoardIdentifier(kBoardKindNone, 0).GetBoardSizeString(metrics), "");
}

TEST_F(IdentifierTest, StreamsKindModelAndReservedButNotTheFlags) {
    CBoardIdentifier id(kBoardKindTouch, 4, 0x01020304, true, true);
    LHandleStream out;
    id.StreamOut(out, false);
    ASSERT_EQ(out.GetLength(), 12);
    // Numbers go out high byte first: model 4 as 0, 4 and the reserved word 0x01020304 as 1, 2, 3,
    // 4.
    const UInt8 expected[12] = {0, 0, 0, 1, 0, 1, 0, 4, 1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(*out.GetDataHandle(), expected, 12), 0);

    // Writing left the marker behind the twelve bytes, so it must go back before they can be read.
    out.SetMarker(0, streamFrom_Start);
    CBoardIdentifier back;
    back.StreamIn(out, false);
    EXPECT_EQ(back.GetKind(), kBoardKindTouch);
    EXPECT_EQ(back.GetModel(), 4);
    EXPECT_EQ(back.GetReserved(), 0x01020304u);
    EXPECT_FALSE(back.IsPanelRemote());
    EXPECT_FALSE(back.IsLightSensing());
}

TEST_F(IdentifierTest, CopiesCarryEverythingButTheReservedWord) {
    CBoardIdentifier id(kBoardKindTouch, 2, 77, true, true);
    CBoardIdentifier copy(id);
    EXPECT_EQ(copy.GetReserved(), 0u);
    EXPECT_TRUE(copy.IsPanelRemote());
    CBoardIdentifier target(kBoardKindLaser, 1, 5);
    target = id;
    EXPECT_EQ(target.GetKind(), kBoardKindTouch);
    // Assignment keeps the target's own reserved word, 5, whereas the copy constructor above
    // starts it at 0 instead of taking 77.
    EXPECT_EQ(target.GetReserved(), 5u);
    EXPECT_TRUE(target.IsLightSensing());
    target.InitializeSelf();
    EXPECT_EQ(target.GetKind(), kBoardKindNone);
    EXPECT_FALSE(target.IsPanelRemote());
    // InitializeSelf clears the kind and the panel-remote flag but leaves light sensing as it was.
    EXPECT_TRUE(target.IsLightSensing());
}
