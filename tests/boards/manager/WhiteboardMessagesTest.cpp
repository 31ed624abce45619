// The board manager's messages: what board messages become, where pen
// samples go, the requests it sends to the configured board, the deferred
// queue and its stream.
#include <gtest/gtest.h>

#include "BoardRequestMessages.h"
#include "LCommander.h"
#include "LHandleStream.h"
#include "ManagerFixtures.h"
#include "ViewMessages.h"
#include "WhiteboardMessages.h"

namespace {

// Drives the board manager without a port manager: messages go in through ListenToMessage, samples
// through TakePenSample and requests through its own methods. Results are read where they come
// out, as broadcasts in the log, calls on the recording services, requests on a RequestBoard or
// ink on the live page. Tests that need a board call Configure first, which adds the record
// without synchronizing. Deferred messages wait until a test calls SpendTime.
class WhiteboardTest : public ::testing::Test {
protected:
    WhiteboardTest() : board(folder.Path().string()) {
        board.SetServices({&app, &projector, &settings, &dialogs});
        board.AddListener(&log);
    }

    // A configured record around a board that records its requests.
    RequestBoard& Configure() {
        // The fixture owns the board while the record just points to it. Call this once per test:
        // a second call would destroy the board that the first record still refers to.
        physical = std::make_unique<RequestBoard>();
        board.GetBoardConfiguration().AddBoard(new CVirtualBoard(physical.get(), 0, 0));
        return *physical;
    }

    static CPenPosition Sample(SInt32 x, SInt32 y, bool down = true) {
        // The width level is left unset here because the manager fills it in from the pen line
        // type.
        CPenPosition p;
        p.mX = x;
        p.mY = y;
        p.mPenDown = down;
        p.mPenKind = msg_BlackPen;
        return p;
    }

    TempFolder folder;
    RecordingApplication app;
    RecordingProjector projector;
    RecordingSettings settings;
    ScriptedDialogs dialogs;
    // Declared before board and so destroyed after it, which keeps the pointer in the configured
    // record valid while the manager is torn down.
    std::unique_ptr<RequestBoard> physical;
    CWhiteboard board;
    ManagerLog log;
};

// Packs a number into the message parameter itself. Some messages, such as
// msg_ProjectorModeChanged, pass the address of an SInt32 instead, so the two forms must not be
// mixed up.
void* Value(std::intptr_t v) { return reinterpret_cast<void*>(v); }

}  // namespace

TEST_F(WhiteboardTest, StartsWithTheBlackPenThinLinesAndNoSnapshotAndIsNotReadyBeforeItsFirstSynchronize) {
    EXPECT_EQ(board.GetColor(), msg_BlackPen);
    EXPECT_EQ(board.GetPenLineType(), kPenLineThin);
    EXPECT_EQ(board.GetSnapshotChangeCount(), -1);
    EXPECT_FALSE(board.Ready());
    EXPECT_FALSE(board.HaveBoards());
    // With no record configured the identifier still has to be usable, and reports the kind for no
    // board.
    EXPECT_EQ(board.GetBoardIdentifier().GetKind(), kBoardKindNone);
    ASSERT_NE(board.GetPanelLink(), nullptr);
    EXPECT_EQ(board.GetPanelLink()->GetClientName(), "Corvane1");
}

TEST_F(WhiteboardTest, TurnsBoardMessagesIntoTheApplicationsActionsAndItsOwnBroadcasts) {
    struct Case {
        MessageT message;
        void* parameter;
        std::vector<MessageT> broadcasts;
        std::vector<std::string> appCalls;
        std::vector<std::string> projectorCalls;
    };
    // This message passes a pointer, and the loop below checks that the same address is broadcast,
    // so the variable has to outlive the loop.
    SInt32 allowed = msg_PageUpButton;
    // Each row gives the full expected output at all three places, so an empty list means that
    // nothing may arrive there. The numbers in the colour calls are the pen messages in decimal,
    // and the last two rows are messages the manager must swallow.
    const std::vector<Case> cases = {
        {msg_BoardButtonBlocked, nullptr, {msg_WhiteboardButtonBlocked}, {}, {}},
        {msg_ProjectorButton, nullptr, {}, {"toggle board"}, {}},
        {msg_SnapshotButton, nullptr, {msg_SnapshotTool}, {}, {}},
        {msg_EraseAllButton, nullptr, {msg_EraseAllTool}, {}, {}},
        {msg_PageUpButton, nullptr, {msg_PageUpButton}, {}, {}},
        {msg_PageDownButton, nullptr, {msg_PageDownButton}, {}, {}},
        {msg_ToolButton, nullptr, {msg_ToolButton}, {}, {}},
        {msg_ShowBoardButton, nullptr, {msg_ShowBoardButton}, {}, {}},
        {msg_PrintButton, nullptr, {msg_PrintButton}, {}, {}},
        {msg_AllowButtonMessage, &allowed, {msg_AllowButtonMessage}, {}, {}},
        {msg_ToggleKeyboardButton, nullptr, {}, {}, {"keyboard"}},
        {msg_RedPen, nullptr, {}, {"color 2003"}, {}},
        {msg_HighlighterPen, nullptr, {}, {"color 2010"}, {}},
        {1504, nullptr, {}, {}, {}},
        {msg_BoardCheckTimedOut, nullptr, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Recordings pile up across messages, so all three are emptied before each row.
        log.messages.clear();
        app.calls.clear();
        projector.calls.clear();
        board.ListenToMessage(c.message, c.parameter);
        EXPECT_EQ(log.Messages(), c.broadcasts);
        EXPECT_EQ(app.calls, c.appCalls);
        EXPECT_EQ(projector.calls, c.projectorCalls);
        // Broadcasts carry no parameter, except for the allowed button, whose pointer is passed
        // through unchanged.
        for (auto& [message, parameter] : log.messages)
            EXPECT_EQ(parameter, message == msg_AllowButtonMessage ? c.parameter : nullptr);
    }
}

TEST_F(WhiteboardTest, APenChangeOfTheBoardBecomesTheCurrentPenOfTheApplicationAndOfEveryConfiguredBoard) {
    RequestBoard& physical = Configure();
    board.ListenToMessage(msg_GreenPen, nullptr);
    EXPECT_EQ(app.calls, std::vector<std::string>{"color 2001"});
    // The fake application just records the colour and never calls back, so the manager must have
    // set its current pen and told the board by itself.
    EXPECT_EQ(board.GetColor(), msg_GreenPen);
    EXPECT_EQ(physical.requests, (std::vector<std::pair<long, std::intptr_t>>{{msg_GreenPen, 0}}));
}

TEST_F(WhiteboardTest, ABoardStatusBecomesTheApplicationsBoardStatus) {
    board.ListenToMessage(msg_PhysicalBoardStatus, Value(3));
    board.ListenToMessage(msg_PhysicalBoardStatus, Value(2));
    // Each status is passed on as it came and in order, without being held back or merged.
    EXPECT_EQ(app.statuses, (std::vector<SInt32>{3, 2}));
}

TEST_F(WhiteboardTest, SendsEveryRequestToTheConfiguredBoardWithItsParameter) {
    RequestBoard& physical = Configure();
    SInt32 on = 1;
    SInt32 off = 0;
    struct Case {
        std::function<void()> request;
        long message;
        std::intptr_t parameter;
    };
    // The rows hold lambdas that run later in the loop, not while the table is built. ErrorSound
    // therefore sees the value 5 that is set below the table, which is the parameter its row
    // expects.
    const std::vector<Case> cases = {
        {[&] { board.SetBoardColor(msg_CustomColorPen); }, msg_CustomColorPen, 0},
        {[&] { board.WakeUp(); }, msg_WakeBoard, 0},
        {[&] { board.BoardSound(7); }, msg_BoardSound, 7},
        {[&] { board.ErrorSound(); }, msg_BoardErrorSound, 5},
        {[&] { board.SetProjectionMode(true); }, msg_ProjectionModeOn, 0},
        {[&] { board.SetProjectionMode(false); }, msg_ProjectionModeOff, 0},
        {[&] { board.ListenToMessage(msg_ProjectorModeChanged, &on); }, msg_ProjectionModeOn, 0},
        {[&] { board.ListenToMessage(msg_ProjectorModeChanged, &off); }, msg_ProjectionModeOff, 0},
        {[&] { board.Suspend(true); }, msg_SuspendBoard, 0},
        {[&] { board.Suspend(false); }, msg_ResumeBoard, 0},
        {[&] { board.Resume(); }, msg_ResumeBoard, 0},
        {[&] { board.NotifyTouchStripEnabled(true); }, msg_TouchStripEnabled, 0},
        {[&] { board.NotifyTouchStripEnabled(false); }, msg_TouchStripDisabled, 0},
    };
    settings.errorSound = 5;
    for (const Case& c : cases) {
        physical.requests.clear();
        c.request();
        // Comparing the whole list shows that each call leads to exactly one request. No
        // Synchronize has run, so requests reach a configured board even before the manager is
        // ready.
        EXPECT_EQ(physical.requests, (std::vector<std::pair<long, std::intptr_t>>{{c.message, c.parameter}}))
            << "request " << c.message;
    }
}

TEST_F(WhiteboardTest, LiveSamplesAreAnnouncedThenAddedWithTheWidthOfThePenLineType) {
    // The levels are not evenly spaced: medium is 1 but fat is 3. A type the manager does not know
    // falls back to the thin level 0.
    for (auto [type, level] : std::vector<std::pair<OSType, SInt32>>{
             {kPenLineThin, 0}, {kPenLineMedium, 1}, {kPenLineFat, 3}, {FourCC("what"), 0}}) {
        // The live page is shared by all passes, and without erasing it the pen counts below would
        // carry on from the previous type.
        board.GetLivePage().Erase(true);
        board.SetPenLineType(type);
        log.inkArrivingAt.clear();
        CPenPosition down = Sample(100, 100);
        CPenPosition up = Sample(200, 300, false);
        board.TakePenSample(down);
        board.TakePenSample(up);
        // The log notes the page's pen count during the broadcast: 0 before the first sample and 1
        // before the second. Announcing after adding would give 1 and 2.
        EXPECT_EQ(log.inkArrivingAt, (std::vector<int>{0, 1})) << "announced before each sample is added";
        const auto& pens = board.GetLivePage().GetPens();
        ASSERT_EQ(pens.size(), 2u);
        EXPECT_EQ(pens[0].mWidthLevel, level);
        EXPECT_EQ(pens[1].mWidthLevel, level);
        EXPECT_EQ(pens[1].mX, 200);
    }
}

TEST_F(WhiteboardTest, WhileACalibrationCollectsPointsSamplesGoOnlyToIt) {
    board.SetCalibrating(true);
    CPenPosition sample = Sample(10, 20);
    board.TakePenSample(sample);
    // A single message means that msg_LiveInkArriving was not sent either.
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].first, msg_CalibrationPenPosition);
    // The parameter is the address of the caller's own sample, so a listener has to read it during
    // the broadcast.
    EXPECT_EQ(log.messages[0].second, &sample);
    EXPECT_TRUE(board.GetLivePage().GetPens().empty());
}

TEST_F(WhiteboardTest, TheFirstInkAfterASnapshotOrOnAnEmptyPageRefreshesTheCommands) {
    CPenPosition a = Sample(100, 100);
    CPenPosition b = Sample(900, 200);
    CPenPosition c = Sample(300, 800);
    // The flag is static and shared by all commanders, so it is cleared before each step and once
    // more at the end, to keep it from leaking into later tests.
    LCommander::SetUpdateCommandStatus(false);
    board.TakePenSample(a);
    EXPECT_TRUE(LCommander::GetUpdateCommandStatus()) << "first sample on an empty page";

    LCommander::SetUpdateCommandStatus(false);
    board.TakePenSample(b);
    EXPECT_FALSE(LCommander::GetUpdateCommandStatus()) << "a snapshot was already possible";

    // A snapshot count equal to the page's change count means nothing was drawn since the
    // snapshot, so the next sample makes a snapshot possible again.
    board.SetSnapshotChangeCount(board.GetLivePage().GetChangeCount());
    board.TakePenSample(c);
    EXPECT_TRUE(LCommander::GetUpdateCommandStatus()) << "first sample after the snapshot";
    LCommander::SetUpdateCommandStatus(false);
}

TEST_F(WhiteboardTest, TheAnnotateButtonEndsRevealAndStartsAnnotationAtTheNextIdleTime) {
    board.ListenToMessage(msg_AnnotateButton, nullptr);
    EXPECT_TRUE(projector.calls.empty()) << "nothing while the projector is off";

    projector.on = true;
    projector.spotlighting = true;
    board.ListenToMessage(msg_AnnotateButton, nullptr);
    // The return happens at once while the annotation waits for idle time. The fake clears its
    // spotlight flag on return, so the projector is in no special mode when the annotation starts.
    EXPECT_EQ(projector.calls, std::vector<std::string>{"return"});
    board.SpendTime(EventRecord{});
    // One annotate call, not two: the button press made while the projector was off left nothing
    // in the queue.
    EXPECT_EQ(projector.calls, (std::vector<std::string>{"return", "annotate 2002"}));
    board.SpendTime(EventRecord{});
    EXPECT_EQ(projector.calls.size(), 2u) << "the queue is empty again";

    projector.calls.clear();
    projector.annotating = true;
    board.ListenToMessage(msg_AnnotateButton, nullptr);
    // Idle time is given on purpose, since an annotation queued by mistake would show up only now.
    board.SpendTime(EventRecord{});
    EXPECT_EQ(projector.calls, std::vector<std::string>{"return"}) << "during annotation it only ends it";
}

TEST_F(WhiteboardTest, AnIdleCallHandlesEveryDeferredMessageInOrderAlsoThoseQueuedMeanwhile) {
    projector.on = true;
    projector.revealing = true;
    board.PerformDuringNextIdle(msg_SnapshotButton, nullptr);
    board.PerformDuringNextIdle(msg_AnnotateButton, nullptr);  // queues another annotate
    board.PerformDuringNextIdle(msg_PrintButton, nullptr);
    // Handling the annotate button calls the return and appends a new message behind the print
    // button. The queue thus grows while it is being emptied, and this single call must reach the
    // added message too.
    board.SpendTime(EventRecord{});
    EXPECT_EQ(log.Messages(), (std::vector<MessageT>{msg_SnapshotTool, msg_PrintButton}));
    EXPECT_EQ(projector.calls, (std::vector<std::string>{"return", "annotate 2002"}));
}

TEST_F(WhiteboardTest, PreferenceChangesGiveTheLivePageThePenSizeAndCustomColour) {
    // Both values differ from the defaults of the fake settings, so they can arrive on the page
    // only by being read again.
    settings.penSize = 0.5;
    settings.customColor = RGBColor{1, 2, 3};
    board.ListenToMessage(msg_PrefsChanged, nullptr);
    EXPECT_EQ(board.GetLivePage().GetMetrics().mPenSize, 0.5);
    EXPECT_EQ(board.GetLivePage().GetCustomPenColor(), (RGBColor{1, 2, 3}));
}

TEST_F(WhiteboardTest, SynchronizingGivesTheLivePageTheConfiguredGeometryAndMakesTheManagerReady) {
    board.Synchronize();
    EXPECT_TRUE(board.Ready());
    EXPECT_EQ(log.readyChanges, 1);
    EXPECT_EQ(board.GetLivePage().GetMetrics().mWidth, 8000) << "the empty page takes the default geometry";
    CPenPosition sample = Sample(100, 100);
    board.TakePenSample(sample);
    board.Synchronize();
    EXPECT_EQ(board.GetLivePage().GetPens().size(), 1u) << "the same geometry keeps the ink";

    // GetDefaultMetrics returns a reference, so this assignment changes the configuration itself;
    // the live page follows at the next Synchronize.
    board.GetBoardConfiguration().GetDefaultMetrics() = CBoardMetrics(12000, 9000, 72, 48, 0.16, false);
    board.Synchronize();
    EXPECT_TRUE(board.GetLivePage().GetPens().empty()) << "another geometry erases the page";
    EXPECT_EQ(board.GetLivePage().GetMetrics().mWidth, 12000);
    EXPECT_EQ(board.GetBoardMetrics()->mWidth, 12000);
    // Three calls to Synchronize have run by now, but readiness changed just in the first, so it
    // was announced once.
    EXPECT_EQ(log.readyChanges, 1);

    // The configured record's messages and samples reach the manager from now on.
    RequestBoard& physical = Configure();
    board.Synchronize();
    physical.BroadcastMessage(msg_SnapshotButton, nullptr);
    EXPECT_EQ(log.Messages().back(), msg_SnapshotTool);
    // RequestBoard answers no probe, so the test marks it ready by hand before it hands in a
    // touch.
    physical.SetReady(true);
    physical.HandleTouch(Sample(300, 300));
    EXPECT_EQ(board.GetLivePage().GetPens().size(), 1u) << "the board's sample became live ink";
}

TEST_F(WhiteboardTest, StreamsTheLivePageThenTheConfigurationAndReadsThemBack) {
    CPenPosition a = Sample(100, 100);
    CPenPosition b = Sample(700, 400, false);
    board.TakePenSample(a);
    board.TakePenSample(b);
    board.GetBoardConfiguration().GetDefaultMetrics() = CBoardMetrics(12000, 9000, 72, 48, 0.16, false);

    LHandleStream out;
    board.StreamOut(out, false);
    // Page and configuration are also written to streams of their own, which gives the expected
    // lengths and bytes without spelling out their formats here.
    LHandleStream page;
    board.GetLivePage().StreamOut(page, false);
    LHandleStream configuration;
    board.GetBoardConfiguration().StreamOut(configuration, false);
    ASSERT_EQ(out.GetLength(), 4 + page.GetLength() + configuration.GetLength());
    const char* bytes = *out.GetDataHandle();
    // The stream opens with a four-byte number 1, highest byte first. Both strings get an explicit
    // length because the zero bytes would otherwise end them early.
    EXPECT_EQ(std::string(bytes, 4), std::string("\0\0\0\1", 4));
    EXPECT_EQ(std::string(bytes + 4, page.GetLength()), std::string(*page.GetDataHandle(), page.GetLength()));

    TempFolder other;
    CWhiteboard copy(other.Path().string());
    // Writing left the marker at the end of the stream, so it has to go back to the start before
    // reading.
    out.SetMarker(0, streamFrom_Start);
    copy.StreamIn(out, false);
    EXPECT_EQ(copy.GetLivePage().GetPens().size(), 2u);
    EXPECT_EQ(copy.GetBoardConfiguration().GetDefaultMetrics().mWidth, 12000);
}

TEST_F(WhiteboardTest, TheIdentifierIsACopyOfTheConfiguredRecordsOne) {
    Configure();
    // The kind comes from RequestBoard's default by way of the record, and no Synchronize is
    // needed for it.
    EXPECT_EQ(board.GetBoardIdentifier().GetKind(), kBoardKindTouch);
    EXPECT_EQ(board.GetBoardIdentifier().GetReserved(), 0u);
}
