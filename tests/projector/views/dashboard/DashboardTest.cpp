// The dashboard window read from its view resource: which buttons a modal
// dialog, the annotation tools, a running annotation and automatic projector
// mode leave enabled; what each button asks of the projector; how the
// palette is cut off in front and the window folds.
#include <gtest/gtest.h>

#include "AOnscreenKeyboard.h"
#include "AppTestSupport.h"
#include "CDashboard.h"
#include "EventPump.h"
#include "LControl.h"
#include "ProjectorFakes.h"

namespace {

// Drives one dashboard window, built from its view resource, against a projector whose host is a
// recording fake. Buttons are clicked by their four-character pane ids, and the results are read
// from the host's records, from the projector or from the event queue. The parameterized tests set
// the dashboard's modes directly and compare which buttons stay enabled. The last test follows
// only the window's height through cutting and folding.
class Dashboard : public AppTest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        mDashboard = dynamic_cast<CDashboard*>(LWindow::CreateWindow(CDashboard::PPob_Dashboard, mApp.get()));
        ASSERT_NE(mDashboard, nullptr);
        mDashboard->SetProjector(&mRig.projector);
        ::FlushEvents(everyEvent, 0);
    }
    void TearDown() override {
        // The window goes first, because it was created with mApp as its commander and the base
        // fixture is torn down next.
        delete mDashboard;
        AppFixture::TearDown();
    }
    LControl& Button(const char (&id)[5]) {
        auto* control = dynamic_cast<LControl*>(mDashboard->FindPaneByID(FourCC(id)));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    bool Enabled(const char (&id)[5]) { return Button(id).IsEnabled(); }
    void Click(const char (&id)[5]) { Button(id).SimulateHotSpotClick(1, 0); }
    SInt16 Height() {
        SDimension16 size;
        mDashboard->GetFrameSize(size);
        return size.height;
    }

    SProjectorRig mRig;
    CDashboard* mDashboard = nullptr;
};

// The first four fields are the state to set up, the last three the expected buttons. The rows
// follow three rules: snapshots need no modal dialog or the tools on; Corvane needs the tools on,
// or neither a modal dialog nor an annotation; calibrate needs the same as Corvane and no
// automatic mode. So modal, annotating and automatic with the tools on gives true, true, false.
struct StateRow {
    bool modal, toolsEnabled, annotating, automatic;
    bool snapshots, corvane, calibrate;
};

class DashboardButtonStates : public Dashboard, public ::testing::WithParamInterface<StateRow> {};

TEST_P(DashboardButtonStates, FollowTheTruthTable) {
    const StateRow& row = GetParam();
    if (row.automatic) mRig.projector.SetAutomatic(true);
    mDashboard->EnableAnnotation(row.toolsEnabled);
    if (row.annotating) mDashboard->BeginAnnotation(nullptr);
    mDashboard->SetModalState(row.modal);
    EXPECT_EQ(Enabled("SnpA"), row.snapshots);
    EXPECT_EQ(Enabled("SnpM"), row.snapshots);
    EXPECT_EQ(Enabled("Corv"), row.corvane);
    EXPECT_EQ(Enabled("Cali"), row.calibrate);
    // These four stay enabled in each row, whatever the state.
    EXPECT_TRUE(Enabled("Keyb") && Enabled("Esca") && Enabled("Spot") && Enabled("Revl"));
}

// modal, tools, annotating, automatic -> snapshots, Corvane, calibrate
INSTANTIATE_TEST_SUITE_P(Rows, DashboardButtonStates,
                         ::testing::Values(StateRow{false, false, false, false, true, true, true},
                                           StateRow{false, true, false, false, true, true, true},
                                           StateRow{false, false, true, false, true, false, false},
                                           StateRow{false, true, true, false, true, true, true},
                                           StateRow{true, false, false, false, false, false, false},
                                           StateRow{true, true, false, false, true, true, true},
                                           StateRow{true, false, true, false, false, false, false},
                                           StateRow{true, true, true, false, true, true, true},
                                           StateRow{false, false, false, true, true, true, false},
                                           StateRow{true, true, true, true, true, true, false}));

TEST_F(Dashboard, EachButtonAsksTheProjectorForItsAction) {
    Click("SnpA");
    Click("SnpM");
    // Both snapshot buttons reach the same host call and differ only in the flag, false for SnpA
    // and true for SnpM.
    EXPECT_EQ(mRig.host.snaps, (std::vector<bool>{false, true}));

    bool keyboardMade = false;
    // Returning no keyboard is enough here, since the test checks only that the click asks for
    // one.
    mRig.projector.SetKeyboardMaker([&keyboardMade]() -> std::unique_ptr<AOnscreenKeyboard> {
        keyboardMade = true;
        return nullptr;
    });
    Click("Keyb");
    EXPECT_TRUE(keyboardMade);

    Click("Esca");
    EventRecord key;
    ASSERT_TRUE(::GetNextEvent(keyDownMask, &key));
    // A key event's message holds the character code in its low byte, 0x1B, and the key code in
    // the byte above, 0x35. The key up must carry the same message as the key down.
    EXPECT_EQ(key.message, 0x351Bu);
    ASSERT_TRUE(::GetNextEvent(keyUpMask, &key));
    EXPECT_EQ(key.message, 0x351Bu);

    // Counted from here, because earlier clicks may have sounded too.
    const int sounds = mRig.host.sounds;
    Click("Spot");
    Click("Revl");
    EXPECT_EQ(mRig.host.sounds, sounds + 2) << "spotlight and reveal run as dashboard actions";

    Click("Cali");
    EXPECT_EQ(mRig.host.choices, 1) << "calibrating turns projector mode on afresh";

    // With another program in front, the Corv button has something to return to, so the process
    // stack grows to one entry.
    mRig.host.front = false;
    Click("Corv");
    EXPECT_EQ(mRig.projector.GetProcessStackDepth(), 1u) << "the program behind is remembered for the way back";
}

TEST_F(Dashboard, PenButtonsStartAnAnnotationUnlessOneRunsAndTheArrowEndsIt) {
    mRig.projector.TurnOn();
    mDashboard->EnableAnnotation(true);  // the palette is the dashboard's while another program is in front
    int sounds = mRig.host.sounds;
    Click("RedB");
    EXPECT_EQ(mRig.host.sounds, sounds + 1) << "no annotation started";
    EXPECT_FALSE(mRig.projector.IsAnnotating()) << "no picture of the screen: nothing to annotate";

    // A non-null handle is all that lets the annotation start; it points at the rig and not at
    // picture data.
    mRig.host.screenPicture = reinterpret_cast<Handle>(&mRig);
    Click("BluB");
    ASSERT_TRUE(mRig.projector.IsAnnotating());
    // Read again after the pen that started the annotation, so only the next two clicks are
    // measured.
    sounds = mRig.host.sounds;
    Click("GrnB");
    Click("Prin");
    EXPECT_EQ(mRig.host.sounds, sounds) << "pen and print buttons act on the document while annotating";

    // Cleared so that the search below can find only a command the arrow itself sent.
    mRig.host.commands.clear();
    Button("ArrB").SetValue(0);
    EXPECT_TRUE(mRig.host.commands.empty()) << "the arrow turned off does nothing";
    Click("ArrB");
    EXPECT_NE(std::find(mRig.host.commands.begin(), mRig.host.commands.end(), cmd_ProjectorFullScreenOff),
              mRig.host.commands.end())
        << "the arrow leaves the annotation";
}

TEST_F(Dashboard, InFrontThePaletteIsCutOffAndTheFoldBoxFoldsTheWindow) {
    mDashboard->EnableAnnotation(true);
    const SInt16 whole = Height();
    mDashboard->EnableAnnotation(false);
    const SInt16 buttonsOnly = Height();
    EXPECT_LT(buttonsOnly, whole);
    // The cut must happen only on the change from enabled to disabled; cutting at each call would
    // shrink the window again.
    mDashboard->EnableAnnotation(false);
    EXPECT_EQ(Height(), buttonsOnly) << "a second disable changes nothing";

    Click("Fold");
    EXPECT_FALSE(mDashboard->IsContentShown());
    EXPECT_LT(Height(), buttonsOnly);
    // The height goes from whole to buttons only to folded, and unfolding must give whole. The
    // dashboard therefore has to remember the tools were enabled under the fold instead of
    // restoring the height it had when folded.
    mDashboard->EnableAnnotation(true);  // while folded: the change waits under the fold
    EXPECT_FALSE(mDashboard->IsContentShown());
    Click("Fold");
    EXPECT_EQ(Height(), whole);
}

}  // namespace
