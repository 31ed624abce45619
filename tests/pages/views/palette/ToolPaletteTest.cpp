/*
 * Drives the tool palette through its buttons and through messages, with fakes in place of the
 * document, the application and the board manager. Button presses travel from the palette to the
 * document's listener, which logs them. Pen kind, suspend and projector messages come in from the
 * application's broadcaster, and line type changes from the document's. The fixture builds the
 * panes but leaves the palette's own FinishCreate to each test, so services can still be altered
 * before it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "CCorvaneToolView.h"
#include "LControl.h"
#include "LMoreControls.h"
#include "SnapTestSupport.h"
#include "ViewMessages.h"
#include "ViewServices.h"
#include "ViewTestSupport.h"

namespace {

// Offers a broadcaster but no live page and no button strip, enough for the palette to finish.
struct FakeBoardManager : ABoardManager {
    CPenList* GetLivePage() override { return nullptr; }
    SButtonStrip GetButtonStrip() const override { return {}; }
    LBroadcaster* GetBroadcaster() override { return &broadcaster; }
    LBroadcaster broadcaster;
};

// Packs a number into the pointer argument of a message; it must be read back as a number and
// never dereferenced.
void* Value(SInt32 v) { return reinterpret_cast<void*>(std::intptr_t(v)); }

// A palette laid out by hand as its view resource would: two radio groups and loose buttons.
struct PaletteFixture : ::testing::Test {
    explicit PaletteFixture(bool withDoc = true) : services(withDoc ? &doc : nullptr) {
        services.HandTo(root.services);
        root.services.mBoardManager = &boardManager;
        palette = new CCorvaneToolView(PaneIn(&root, 0, 0, 400, 40), ImageOf(400, 40));
        auto* colours = new LRadioGroupView(PaneIn(palette, 0, 0, 200, 40, FourCC("CoGR")), ImageOf(200, 40));
        int x = 0;
        for (const char* id : {"BluB", "GrnB", "BlkB", "RedB", "CusB", "HilB", "LgEB", "SmEB"}) {
            // FourCC takes a reference to an array of five chars, so each id in the list must be
            // exactly four characters and the terminator.
            const PaneIDT pid = FourCC(*reinterpret_cast<const char(*)[5]>(id));
            new LControl(PaneIn(colours, x += 20, 0, 20, 20, pid), pid, 0, 0, 1);
        }
        auto* widths = new LRadioGroupView(PaneIn(palette, 200, 0, 60, 40, FourCC("PtGR")), ImageOf(60, 40));
        x = 0;
        for (PaneIDT pid : {kPenLineThin, kPenLineMedium, kPenLineFat}) {
            // The thin button starts on, while the document below asks for fat, so a palette that
            // ignored the document would be noticed.
            new LControl(PaneIn(widths, x += 20, 0, 20, 20, pid), pid, pid == kPenLineThin ? 1 : 0, 0, 1);
        }
        // These sit directly in the palette, so switching one on does not turn off a pen or a
        // width.
        for (PaneIDT pid : {PaneIDT(kTool_Arrow), PaneIDT(FourCC("Prin")), PaneIDT(FourCC("SnpB")), PaneIDT(1504)}) {
            new LControl(PaneIn(palette, x += 20, 20, 20, 20, pid), pid, 0, 0, 1);
        }
        // The groups are finished here by hand, once their buttons exist and before a test
        // finishes the palette.
        colours->FinishCreate();
        widths->FinishCreate();
        doc.mLineType = kPenLineFat;
    }
    LRadioGroupView& Group(const char (&id)[5]) {
        return *dynamic_cast<LRadioGroupView*>(palette->FindPaneByID(FourCC(id)));
    }
    LPane& Button(PaneIDT id) { return *palette->FindPaneByID(id); }

    FakeSnapDoc doc;
    SnapFakes services;
    FakeBoardManager boardManager;
    // Declared after the document, services and board manager, so it is destroyed while they still
    // exist.
    ServingRootView root{600, 100};
    CCorvaneToolView* palette;
};

// Passes no document to the services; the doc member exists but the palette is not given it.
struct DashboardPaletteFixture : PaletteFixture {
    DashboardPaletteFixture() : PaletteFixture(false) {}
};

}  // namespace

TEST_F(PaletteFixture, FinishingWiresTheToolsToTheDocumentAndShowsItsPenWidth) {
    palette->FinishCreate();
    EXPECT_EQ(palette->GetPenLineType(), kPenLineFat);
    // Drops whatever finishing sent, so that the list holds only what the presses cause.
    doc.mListener.messages.clear();
    for (PaneIDT pid : {kTool_RedPen, kPenLineThin, FourCC("Prin"), FourCC("SnpB"), kTool_Arrow}) {
        Button(pid).SetValue(1);
    }
    // The width group turns the fat button off before the thin one's own message arrives.
    EXPECT_EQ(doc.mListener.messages, (std::vector<MessageT>{kTool_RedPen, kPenLineFat, kPenLineThin, FourCC("Prin"),
                                                             FourCC("SnpB"), kTool_Arrow}));
    EXPECT_FALSE(Button(1504).IsEnabled());  // no projector support
}

TEST_F(PaletteFixture, WithoutABoardManagerFinishingFails) {
    root.services.mBoardManager = nullptr;
    try {
        palette->FinishCreate();
        FAIL() << "no error";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
}

// Several pen kinds share a button: 2010 and 2006 both show the highlighter, 2004 and 2007 the
// large eraser.
TEST_F(PaletteFixture, TheColourGroupShowsTheBoardsPenKind) {
    palette->FinishCreate();
    struct Case {
        SInt32 kind;
        PaneIDT shown;
    };
    const Case cases[] = {{2010, kTool_Highlighter}, {2006, kTool_Highlighter}, {2004, kTool_LargeEraser},
                          {2007, kTool_LargeEraser}, {2000, kTool_BluePen},     {2005, kTool_SmallEraser}};
    for (const Case& c : cases) {
        services.application.broadcaster.BroadcastMessage(msg_GlobalPenColor, Value(c.kind));
        EXPECT_EQ(Group("CoGR").GetCurrentRadioID(), c.shown) << c.kind;
    }
}

TEST_F(PaletteFixture, SetPenLineTypeBroadcastsOnlyAChange) {
    palette->FinishCreate();
    doc.mListener.messages.clear();
    // Fat is already current from the document, so nothing may be sent.
    palette->SetPenLineType(kPenLineFat);
    EXPECT_TRUE(doc.mListener.messages.empty());
    doc.mBroadcaster.BroadcastMessage(msg_PenLineTypeChanged, Value(SInt32(kPenLineMedium)));
    EXPECT_EQ(palette->GetPenLineType(), kPenLineMedium);
    // Looks at the last message only, because the group may first report the fat button going off.
    EXPECT_EQ(doc.mListener.messages.back(), kPenLineMedium);
}

TEST_F(PaletteFixture, GroupsFollowSuspendResumeAndTheProjectorMode) {
    // Set before finishing, after which button 1504 is expected to be enabled; with the fixture's
    // default capabilities it ends up disabled.
    root.services.mCapabilities = {true, false};
    palette->FinishCreate();
    LBroadcaster& app = services.application.broadcaster;
    EXPECT_TRUE(Button(1504).IsEnabled());

    app.BroadcastMessage(msg_AppSuspended);  // projector mode off: stays
    EXPECT_TRUE(Group("CoGR").IsVisible());

    // The toggle message carries no state, so the flag has to be changed before it is broadcast.
    services.application.projectorOn = true;
    app.BroadcastMessage(MessageT(cmd_ToggleProjector));
    EXPECT_EQ(Button(1504).GetValue(), 1);
    EXPECT_TRUE(Group("PtGR").IsVisible());
    app.BroadcastMessage(msg_AppSuspended);
    EXPECT_FALSE(Group("CoGR").IsVisible());
    EXPECT_FALSE(Group("PtGR").IsVisible());

    // No resume message is sent: leaving projector mode is enough to bring back the groups hidden
    // by the suspend.
    services.application.projectorOn = false;
    app.BroadcastMessage(MessageT(cmd_ToggleProjector));
    EXPECT_EQ(Button(1504).GetValue(), 0);
    EXPECT_TRUE(Group("CoGR").IsVisible());
    EXPECT_TRUE(Group("PtGR").IsVisible());
}

TEST_F(PaletteFixture, ErasersAndTheArrowForTheDashboard) {
    palette->FinishCreate();
    palette->EnableErasers(false);
    EXPECT_FALSE(Button(kTool_SmallEraser).IsEnabled());
    EXPECT_FALSE(Button(kTool_LargeEraser).IsEnabled());
    EXPECT_TRUE(Button(kTool_RedPen).IsEnabled());
    palette->EnableErasers(true);
    EXPECT_TRUE(Button(kTool_LargeEraser).IsEnabled());
    doc.mListener.messages.clear();
    palette->SetAnnotationArrow();
    // Setting the arrow from code also reports it to the document, exactly once, as a press would.
    EXPECT_EQ(Button(kTool_Arrow).GetValue(), 1);
    EXPECT_EQ(doc.mListener.messages, std::vector<MessageT>{kTool_Arrow});
}

TEST_F(DashboardPaletteFixture, WithoutADocumentTheGroupsStayAndANullListenerIsIgnored) {
    palette->FinishCreate();
    EXPECT_EQ(palette->GetDoc(), nullptr);
    palette->ConnectAnnotationTools(nullptr, true);
    // With a document these two steps would hide the groups.
    services.application.projectorOn = true;
    services.application.broadcaster.BroadcastMessage(msg_AppSuspended);
    EXPECT_TRUE(Group("CoGR").IsVisible());

    MessageLog dashboard;
    palette->ConnectAnnotationTools(&dashboard, true);
    Button(kTool_GreenPen).SetValue(1);
    // Passing false disconnects the listener, so the black pen below must not reach its log.
    palette->ConnectAnnotationTools(&dashboard, false);
    Button(kTool_BlackPen).SetValue(1);
    EXPECT_EQ(dashboard.messages, std::vector<MessageT>{kTool_GreenPen});
}
