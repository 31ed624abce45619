// The board selection dialog over the real port manager: simulated touch
// boards on pseudo-terminals are plugged in and pulled out while it is open,
// and the stand-in user selects, probes and confirms.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "AlertSink.h"
#include "BoardDialogSupport.h"
#include "BoardKinds.h"
#include "CBoardSelectDialog.h"
#include "CColObjPortNode.h"
#include "CCorvaneHelpButton.h"
#include "CPortManager.h"
#include "CSmallPanes.h"
#include "CTouchBoardParser.h"
#include "CVirtualBoard.h"
#include "DiscoveryFixtures.h"
#include "Icons.h"
#include "TempFolder.h"
#include "TouchBoardSimProcess.h"

using namespace BoardDialogTest;

namespace {

// Runs the board selection dialog through its blocking call while a scripted user acts from inside
// it. The fixture holds the port manager, the two link paths and the application, and each test
// hands a User its pairs of condition and action before Open enters the dialog. Steps look a port
// up again by name, since boards come and go while the list is shown. What they see is mostly
// copied into locals, which are checked once the dialog has returned.
CColObjPortNode* RowOf(LWindow& inDialog, TableIndexT inRow) {
    // The cast gives null for a row object of another class, and the callers dereference the
    // result at once, so ask only for rows that show a port.
    return dynamic_cast<CColObjPortNode*>(ListOf(inDialog).GetObj(inRow));
}

// The row of the port whose name ends in inSuffix; 0 when none.
TableIndexT RowNamed(LWindow& inDialog, const std::string& inName) {
    CObjectColumn& list = ListOf(inDialog);
    // Rows count from 1, so the loop includes GetCount() itself, and 0 stays free to mean that no
    // row was found. The whole descriptor has to equal the name.
    for (TableIndexT r = 1; r <= list.GetCount(); ++r) {
        if (list.GetObj(r)->GetDescriptor() == inName) return r;
    }
    return 0;
}

struct BoardDialogFixture : ::testing::Test {
    BoardDialogFixture() {
        DialogQt();
        RegisterRecording<CBoardSelectDialog>();
        // The links need not exist yet: the first test starts the simulator behind linkB only when
        // the dialog is already open.
        CCarbonXSerialPort::SetExtraPortPaths({linkA, linkB});
        // The filter is a global that outlives each test. The first test counts its button presses
        // from this 0.
        gMerrowindRemoteIDFilter = 0;
        // As the board manager does before it opens the dialog: the dialog alone takes the offered boards.
        boards.configuration.StopChecking();
        manager.StartIdling();
    }
    ~BoardDialogFixture() override {
        // Runs in the destructor's body, while the port manager and the other members are still
        // alive; nullptr names no node to be kept.
        manager.KillAllNodesExcept(nullptr);
        sOpenDialog = nullptr;
    }
    bool Open(CVirtualBoard** ioRecord, bool* outCoordinates = nullptr, bool inCalibrate = false) {
        sOpenDialog = nullptr;
        return CBoardSelectDialog::HandleDialog(&app, ioRecord, outCoordinates, inCalibrate);
    }

    // Has to come before the links and the manager, which are initialised from it; being declared
    // first, it is also destroyed last.
    TempFolder folder;
    FakeUdevTree tree;
    const std::string linkA = folder / "board-a";
    const std::string linkB = folder / "board-b";
    CPortManager manager{folder / "no-panel"};
    TestRecordHost projector;
    TestBoardManager boards;
    LApplication app;
};

}  // namespace

// The steps run strictly in order: A is listed, B is plugged in, A is selected and probed, B is
// pulled out, the remote filter is stepped twice, and OK ends the dialog. Each condition waits for
// the effect of the action before it.
TEST_F(BoardDialogFixture, RowsFollowBoardsPluggedInAndPulledOutAndOKAdoptsTheChosenBoard) {
    TouchBoardSimProcess simA({"--link", linkA, "--interval", "2"});
    // Optional, so that one step can plug the board in with emplace and a later one can pull it
    // out with reset.
    std::optional<TouchBoardSimProcess> simB;
    // Starts at the value the check refuses, as remoteIDEnabled does, so a step that never ran
    // cannot pass for a good result.
    bool okBeforeProbe = true;
    UInt32 probedKinds = 0;
    std::string readyText;
    bool remoteIDEnabled = true;
    User user({
        {[](LWindow& d) { return ListOf(d).GetCount() == 1; },
         [&](LWindow& d) {
             okBeforeProbe = Enabled(d, "okok");
             simB.emplace(std::vector<std::string>{"--link", linkB, "--interval", "2"});
         }},
        {[&](LWindow& d) { return RowNamed(d, linkB) != 0; },
         [&](LWindow& d) {
             CObjectColumn& list = ListOf(d);
             list.SelectCell({RowNamed(d, linkA), 1});
         }},
        {[&](LWindow& d) {
             // A quick probe can be over between two looks at the dialog, so an enabled OK is
             // accepted too. In that case the product set read next may already be 0 again, which
             // is why the check on probedKinds allows 0.
             return RowOf(d, RowNamed(d, linkA))->mPortNode->GetProductSet() != 0 || Enabled(d, "okok");
         },
         [&](LWindow& d) { probedKinds = RowOf(d, RowNamed(d, linkA))->mPortNode->GetProductSet(); }},
        {[](LWindow& d) { return Enabled(d, "okok"); },
         [&](LWindow& d) {
             readyText = CColObjPortNode::StateText(RowOf(d, RowNamed(d, linkA))->mPortState);
             remoteIDEnabled = Enabled(d, "RmID");
             simB.reset();
         }},
        {[&](LWindow& d) { return RowNamed(d, linkB) == 0; }, [](LWindow& d) { Press(d, "RmID"); }},
        {Always, [](LWindow& d) { Press(d, "RmID"); }},
        {Always, [](LWindow& d) { Press(d, "okok"); }},
    });
    CVirtualBoard* record = nullptr;
    const bool answer = Open(&record);
    EXPECT_FALSE(user.timedOut) << "stopped after step " << user.StepsTaken();
    EXPECT_FALSE(okBeforeProbe) << "OK waits for a ready board";
    EXPECT_TRUE(probedKinds == 0 || probedKinds == BoardKinds::AllProbeBits())
        << "selecting the free port probes every kind";
    EXPECT_EQ(readyText, "Ready");
    EXPECT_FALSE(remoteIDEnabled) << "the board works without the panel remote";
    // These must stop the test on failure, because the record and its physical board are
    // dereferenced below.
    ASSERT_TRUE(answer);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->GetPhysicalBoard(), nullptr);
    EXPECT_EQ(record->GetPhysicalBoard()->GetPortName().GetString(), linkA);
    // From the fixture's 0, two presses lead to 3, so the button does not simply count upwards.
    EXPECT_EQ(gMerrowindRemoteIDFilter.load(), 3) << "two steps down from ABC, kept by OK";
    for (CPortNode* node : manager.GetNodes()) EXPECT_EQ(node->GetProductSet(), 0u) << "no probe outlives the dialog";

    // Opened again with that record, its board's row is selected; OK then keeps the record and answers false.
    TableIndexT selectedAtOpening = 0;
    // This user selects nothing itself: OK can only become enabled through the selection the
    // dialog makes from the record passed in.
    User again({{[](LWindow& d) { return Enabled(d, "okok"); },
                 [&](LWindow& d) {
                     selectedAtOpening = ListOf(d).SelectionIndex();
                     Press(d, "okok");
                 }}});
    // A second pointer goes in, so that a replaced record would show as a difference from the
    // first.
    CVirtualBoard* kept = record;
    EXPECT_FALSE(Open(&kept));
    EXPECT_EQ(kept, record);
    EXPECT_EQ(selectedAtOpening, 1u);
    // The record belongs to the test once the dialog has handed it out. It is deleted here, before
    // the fixture's destructor ends the port nodes.
    delete record;
}

// No simulator is started, so neither link leads to a board and the list stays empty for the whole
// dialog.
TEST_F(BoardDialogFixture, CancelRestoresTheRemoteFilterAndAnEmptyPortListIsReportedOnce) {
    RecordingAlertSink alerts;
    gMerrowindRemoteIDFilter = 2;
    User user({{Always,
                [](LWindow& d) {
                    for (int i = 0; i < 3; ++i) Press(d, "RmID");
                }},
               {Always, [](LWindow& d) { Press(d, "cncl"); }}});
    CVirtualBoard* record = nullptr;
    EXPECT_FALSE(Open(&record));
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(gMerrowindRemoteIDFilter.load(), 2);
    // Exactly one alert is required before the first is indexed; an alert repeated during the
    // dialog would fail here.
    ASSERT_EQ(alerts.mShown.size(), 1u);
    EXPECT_EQ(alerts.mShown[0].alertID, 1005);
}

TEST_F(BoardDialogFixture, TheKindFilterOpensOnAllBoardsAndTheCalibrationFormShowsItsButtons) {
    TouchBoardSimProcess simA({"--link", linkA, "--interval", "2"});
    bool coordinatesVisible = false, warningVisible = true;
    std::string okTitle, helpTopic;
    SInt16 iconID = 0;
    User user({{Always,
                [&](LWindow& d) {
                    // The cast is to a reference, so a pane of another class throws instead of
                    // giving null.
                    iconID = dynamic_cast<CIconSuitePane&>(*d.FindPaneByID(FourCC("Mric"))).mIconID;
                    auto* group = dynamic_cast<LRadioGroupView*>(d.FindPaneByID(FourCC("ChTy")));
                    EXPECT_EQ(group->GetCurrentRadioID(), PaneIDT(FourCC("tAll")));
                    coordinatesVisible = d.FindPaneByID(FourCC("Coor"))->IsVisible();
                    warningVisible = d.FindPaneByID(FourCC("Warn"))->IsVisible();
                    Str255 title;
                    d.FindPaneByID(FourCC("okok"))->GetDescriptor(title);
                    // A Str255 keeps its length in byte 0 and its text from byte 1: "Calibrate" is
                    // stored as 9 followed by nine characters.
                    okTitle.assign(reinterpret_cast<char*>(title + 1), title[0]);
                    if (auto* help = dynamic_cast<CCorvaneHelpButton*>(d.FindPaneByID(FourCC("HeLp")))) {
                        ConstStringPtr topic = help->GetHelpTopic();
                        helpTopic.assign(reinterpret_cast<const char*>(topic + 1), topic[0]);
                    }
                    // With a row selected, the next step can wait for 'Coor' to become enabled
                    // before it presses it.
                    ListOf(d).SelectFirst();
                }},
               {[](LWindow& d) { return Enabled(d, "Coor"); }, [](LWindow& d) { Press(d, "Coor"); }}});
    CVirtualBoard* record = nullptr;
    bool coordinates = false;
    // The answer is true although OK was not pressed; only the coordinates flag tells the caller
    // which of the two buttons ended the dialog.
    ASSERT_TRUE(Open(&record, &coordinates, true));
    EXPECT_FALSE(user.timedOut);
    EXPECT_TRUE(coordinatesVisible);
    EXPECT_TRUE(warningVisible);
    EXPECT_EQ(okTitle, "Calibrate");
    EXPECT_EQ(iconID, 1066);
    const Rect somewhere{0, 0, 32, 32};
    // Drawing the icon proves that its number leads to a resource, which comparing the number
    // alone would not.
    EXPECT_EQ(PlotIconID(&somewhere, kAlignAbsoluteCenter, kTransformNone, iconID), noErr) << "the icon is installed";
    EXPECT_EQ(helpTopic, "HardwareCalibration") << "the help button opens the calibration's help";
    EXPECT_TRUE(coordinates) << "'Coor' asks for the board's coordinates";
    ASSERT_NE(record, nullptr);
    delete record;
}
