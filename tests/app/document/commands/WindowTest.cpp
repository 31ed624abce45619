/*
 * Exercises the document window of a started application: its shortcuts, tool palette, pane
 * layout, saved place, and the strokes that go through the document's undo. The fixture starts the
 * application and takes the front document and its window; the tests find panes by ID, work them
 * with simulated clicks, key events or a scripted mouse, and read the outcome from the controls,
 * the pages or the window's backing image. The image is read only after UpdatePort has redrawn it.
 * The modifier source and the file dialog provider are shared by the whole program, so they are
 * set back after use.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AppCommands.h"
#include "AppTestSupport.h"
#include "CAnnotateStrokeAction.h"
#include "CBoardComboView.h"
#include "CBoardStatusView.h"
#include "CBoardView.h"
#include "CBoardViewAnnotation.h"
#include "CCorvaneDoc.h"
#include "CCorvaneMainMultiPanelView.h"
#include "CCorvaneWindow.h"
#include "CPenList.h"
#include "CSmallBoardView.h"
#include "CSnapListView.h"
#include "CSplitterBar.h"
#include "CWhiteboard.h"
#include "CWindowHeader.h"
#include "EventPump.h"
#include "Events.h"
#include "LControl.h"
#include "LHandleStream.h"
#include "LMenuBar.h"
#include "LUndoer.h"
#include "LWindowWidget.h"
#include "MessageCounter.h"
#include "MouseSource.h"
#include "SnapMessages.h"
#include "TextUtils.h"
#include "UFileDialogs.h"
#include "ViewMessages.h"

namespace {

class DocumentWindow : public AppTest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The document comes from the application's own start-up, so it is looked up only after
        // that. A failed assertion in SetUp makes the test body be skipped, which lets the tests
        // use mDoc and mWindow unchecked.
        Start().StartUp();
        Idle();
        mDoc = CCorvaneDoc::FindFrontDoc();
        ASSERT_NE(mDoc, nullptr);
        mWindow = dynamic_cast<CCorvaneWindow*>(mDoc->GetDocWindow());
        ASSERT_NE(mWindow, nullptr);
    }
    void TearDown() override {
        // Tests install sources that report Ctrl as held. The source is taken away first, so that
        // neither the shutdown nor the next test sees the key down.
        UEventPump::SetModifierSource(nullptr);
        AppFixture::TearDown();
    }
    // Ctrl held in the front window until the buttons' key labels show.
    void HoldCtrlUntilTheLabelsShow() {
        // A set btnState means that the mouse button is up, so this reports Ctrl alone.
        UEventPump::SetModifierSource([] { return EventModifiers(cmdKey | btnState); });
        // A tick is a sixtieth of a second, so 70 ticks are a little more than the second for
        // which Ctrl must be held: one pass notices the key and a later one finds it held long
        // enough. The loop gives up silently after three passes, so callers assert IsShowingKeys
        // themselves.
        for (int pass = 0; pass < 3 && !mWindow->IsShowingKeys(); ++pass) {
            mWindow->SpendTime(EventRecord{});
            mClock->AdvanceTicks(70);
        }
    }
    EventRecord Key(char c, EventModifiers modifiers) {
        EventRecord key{};
        key.what = keyDown;
        // The character goes into the low byte of the message, and the key code stays 0. The cast
        // keeps a character above 127 from spreading its sign bits over the other bytes.
        key.message = UInt8(c);
        key.modifiers = modifiers;
        return key;
    }
    CCorvaneDoc* mDoc = nullptr;
    CCorvaneWindow* mWindow = nullptr;
};

// The pixels of a pane's frame in the window's backing image that pass the test.
template <typename Test>
int CountPixels(CCorvaneWindow& inWindow, PaneIDT inID, Test inTest) {
    Rect frame;
    // Port coordinates serve directly as pixel positions in the backing image. The right and
    // bottom edges are left out, as is the rule for QuickDraw rectangles, so panes that touch do
    // not share pixels.
    inWindow.FindPaneByID(inID)->CalcPortFrameRect(frame);
    const QImage& image = inWindow.GetBackingImage();
    int count = 0;
    for (int v = frame.top; v < frame.bottom; ++v) {
        for (int h = frame.left; h < frame.right; ++h) count += inTest(image.pixelColor(h, v)) ? 1 : 0;
    }
    return count;
}

TEST_F(DocumentWindow, CommandRPressesTheRedPenButtonAndRWithoutCommandDoesNothing) {
    MessageCounter colors(msg_GlobalPenColor);
    mApp->AddListener(&colors);
    auto* red = dynamic_cast<LControl*>(mWindow->FindPaneByID(kTool_RedPen));
    ASSERT_NE(red, nullptr);

    // The plain key goes first, while the button's value and the message count are still 0, so the
    // later 1 in both can only come from the shortcut.
    mWindow->HandleKeyPress(Key('r', 0));
    EXPECT_EQ(red->GetValue(), 0);
    EXPECT_EQ(colors.mCount, 0);
    UEventPump::SetModifierSource([] { return EventModifiers(cmdKey); });
    EXPECT_TRUE(mWindow->HandleKeyPress(Key('r', cmdKey)));
    EXPECT_EQ(red->GetValue(), 1);
    EXPECT_EQ(colors.mCount, 1) << "the document set the board's pen";
    mApp->RemoveListener(&colors);
}

TEST_F(DocumentWindow, HoldingCtrlLabelsTheButtonsLegiblyAndADialogInFrontTakesTheLabelsDown) {
    mWindow->Show();
    mWindow->UpdatePort();
    const auto dark = [](const QColor& c) { return c.lightness() < 100; };
    // The dark pixels of the tabs without key labels are the reference: the count must be exactly
    // the same once the labels are up, so a tab drawn over or left out would show.
    const int tabText = CountPixels(*mWindow, FourCC("TabV"), dark);
    ASSERT_GT(tabText, 0) << "the tabs are labelled";
    HoldCtrlUntilTheLabelsShow();
    ASSERT_TRUE(mWindow->IsShowingKeys()) << "held for a second in the front window";
    std::vector<std::string> texts;
    for (LPane* label : mWindow->GetKeyOverlays()) {
        Str255 text;
        label->GetDescriptor(text);
        texts.push_back(PString::ToString(text));
    }
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Ctrl+R");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ctrl+K"), texts.end())
        << "the Snapshot button's, as its menu says";
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Ctrl+H"), texts.end());
    Rect tabs;
    mWindow->FindPaneByID(FourCC("TabV"))->CalcPortFrameRect(tabs);
    const std::vector<LPane*>& labels = mWindow->GetKeyOverlays();
    // Each pair is compared once, with j starting above i. SectRect is true only for an overlap
    // that is not empty, so labels that merely touch pass.
    for (size_t i = 0; i < labels.size(); ++i) {
        Rect frame, other, common;
        labels[i]->CalcPortFrameRect(frame);
        EXPECT_FALSE(::SectRect(&frame, &tabs, &common)) << texts[i] << " lies over the tabs";
        for (size_t j = i + 1; j < labels.size(); ++j) {
            labels[j]->CalcPortFrameRect(other);
            EXPECT_FALSE(::SectRect(&frame, &other, &common)) << texts[i] << " covers " << texts[j];
        }
    }
    mWindow->UpdatePort();
    EXPECT_EQ(CountPixels(*mWindow, FourCC("TabV"), dark), tabText) << "the tab labels stay drawn under the key labels";

    mWindow->Deactivate();  // as a dialog coming to the front does
    EXPECT_FALSE(mWindow->IsShowingKeys());
    EXPECT_TRUE(mWindow->GetKeyOverlays().empty());
}

// The Save and Open dialogs record whether the key labels were still up when they came.
struct LabelWitness : NavDialogProvider {
    explicit LabelWitness(const CCorvaneWindow& inWindow)
        : mWindow(inWindow), mPrevious(UFileDialogs::SetProvider(this)) {}
    // The constructor puts this object in as the provider and keeps the one it replaces, which
    // goes back in here. The witness therefore has to outlive the dialogs it watches.
    ~LabelWitness() override { UFileDialogs::SetProvider(mPrevious); }
    bool StartPutFile(const NavDialogRequest&, NavPutFileDone inDone) override {
        Witness();
        // The cancel is posted and not called on the spot, so that StartPutFile can first return
        // true, meaning that an answer will follow, before the caller's completion runs.
        UEventPump::PostFrameworkCall([inDone] { inDone(kNavUserActionCancel, NavReplyRecord{}); });
        return true;
    }
    bool StartAskSaveChanges(const NavDialogRequest&, NavSaveChangesDone) override { return false; }
    bool ChooseOneFile(OSType, std::string&) override {
        Witness();
        return false;
    }
    void Witness() {
        ++mAsks;
        mLabelsUp = mLabelsUp || mWindow.IsShowingKeys();
    }
    const CCorvaneWindow& mWindow;
    NavDialogProvider* mPrevious;
    int mAsks = 0;
    bool mLabelsUp = false;
};

TEST_F(DocumentWindow, AShortcutThatOpensADialogOrAnotherWindowTakesTheKeyLabelsDownFirst) {
    if (LMenuBar::GetCurrentMenuBar() == nullptr) mApp->MakeMenuBar();
    mWindow->Show();
    mWindow->Select();
    LabelWitness dialogs(*mWindow);
    // Ctrl+S and Ctrl+O are expected to bring a file dialog, which the witness counts. Ctrl+F
    // brings the full-screen board and asks nothing, so it is judged by the document's state.
    for (const char key : {'s', 'o', 'f'}) {
        SCOPED_TRACE(std::string("Ctrl+") + key);
        HoldCtrlUntilTheLabelsShow();
        ASSERT_TRUE(mWindow->IsShowingKeys());
        const int asked = dialogs.mAsks;
        mApp->DispatchEvent(Key(key, cmdKey));
        EXPECT_FALSE(mWindow->IsShowingKeys());
        EXPECT_TRUE(mWindow->GetKeyOverlays().empty());
        if (key == 'f') {
            EXPECT_TRUE(mDoc->IsFullScreen()) << "the full-screen board came instead of the window";
            mApp->DispatchEvent(Key(key, cmdKey));
        } else {
            EXPECT_EQ(dialogs.mAsks, asked + 1) << "the dialog came";
        }
        EXPECT_FALSE(dialogs.mLabelsUp) << "the labels were still up under the dialog";
        // With Ctrl reported as up and one call of SpendTime, the window sees the key released, so
        // the next round begins a new hold instead of going on with the old one.
        UEventPump::SetModifierSource([] { return EventModifiers(0); });
        mWindow->SpendTime(EventRecord{});  // Ctrl let go
    }
}

TEST_F(DocumentWindow, TheLogoHidesWhenThereIsNoRoomBesideThePaletteAndComesBack) {
    LPane* logo = mWindow->FindPaneByID(FourCC("PLgo"));
    LPane* palette = mWindow->FindPaneByID(FourCC("TbrV"));
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(palette, nullptr);
    SDimension16 window, paletteSize, logoSize;
    mWindow->GetFrameSize(window);
    palette->GetFrameSize(paletteSize);
    logo->GetFrameSize(logoSize);
    // The room left beside the palette and the logo with its margin. With a window 800 wide, a
    // palette of 600 and 120 for logo and margin, it is 80: shrinking by 81 leaves one pixel too
    // few and hides the logo, and one pixel back is an exact fit and shows it.
    const SInt16 spare = SInt16(window.width - paletteSize.width - (logoSize.width + CCorvaneWindow::kLogoMargin));
    ASSERT_GE(spare, 0) << "the layout leaves room for the logo";
    EXPECT_TRUE(logo->IsVisible());

    mWindow->ResizeFrameBy(SInt16(-spare - 1), 0, false);
    EXPECT_FALSE(logo->IsVisible());
    mWindow->ResizeFrameBy(1, 0, false);
    EXPECT_TRUE(logo->IsVisible());
}

// Whether the pane is shown whole: visible, and not cut by any view around it.
testing::AssertionResult ShownWhole(LWindow& inWindow, PaneIDT inID) {
    LPane* pane = inWindow.FindPaneByID(inID);
    if (pane == nullptr) return testing::AssertionFailure() << "no pane " << inID;
    Rect frame, revealed;
    pane->CalcPortFrameRect(frame);
    // The revealed rectangle is the part of the frame that the surrounding views let through, so
    // the pane is whole only if the two are equal. The order of the conditions matters: the call
    // fills the rectangle before it is compared.
    if (!pane->IsVisible() || !pane->CalcPortRevealedRect(revealed) || !::EqualRect(&frame, &revealed)) {
        return testing::AssertionFailure() << "pane " << inID << " is cut or hidden";
    }
    return testing::AssertionSuccess();
}

SInt16 PortTop(LWindow& inWindow, PaneIDT inID) {
    Rect frame{};
    if (LPane* pane = inWindow.FindPaneByID(inID)) pane->CalcPortFrameRect(frame);
    return frame.top;
}

SInt16 PortBottom(LWindow& inWindow, PaneIDT inID) {
    Rect frame{};
    if (LPane* pane = inWindow.FindPaneByID(inID)) pane->CalcPortFrameRect(frame);
    return frame.bottom;
}

TEST_F(DocumentWindow, ShrunkToItsSmallestAndEnlargedItKeepsEveryButtonTheListsAndTheSmallBoardWholeAndDrawn) {
    AppTest::DrawDot(mApp->GetWhiteboard()->GetLivePage());
    mWindow->Show();
    // Measured before the first resize, so each size is held against the opening layout and not
    // against the one before.
    const SInt16 smallHeight = SInt16(PortBottom(*mWindow, FourCC("Smll")) - PortTop(*mWindow, FourCC("Smll")));
    // The sizes follow one another on the same window: a small one, a much larger one, then one
    // below the first. Each layout starts from the last, so a pane squeezed at one size must
    // recover at the next.
    for (auto [width, height] : {std::pair{760, 400}, std::pair{1300, 900}, std::pair{700, 300}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        mWindow->ResizeWindowTo(SInt16(width), SInt16(height));
        for (PaneIDT id :
             {FourCC("ArrB"), FourCC("LgEB"), kPenLineFat, FourCC("SnpB"), FourCC("eAll"), FourCC("LHdr"),
              FourCC("ScrL"), FourCC("SHdr"), FourCC("Smal"), FourCC("THdr"), FourCC("BrdV"), FourCC("Stus")}) {
            EXPECT_TRUE(ShownWhole(*mWindow, id));
        }
        // The left column stays one piece: list, bar and small board touch, the small board keeps its height.
        EXPECT_EQ(PortBottom(*mWindow, FourCC("Thmb")), PortTop(*mWindow, FourCC("Hspl")));
        EXPECT_EQ(PortBottom(*mWindow, FourCC("Hspl")), PortTop(*mWindow, FourCC("Smll")));
        EXPECT_EQ(PortBottom(*mWindow, FourCC("Smll")), PortBottom(*mWindow, FourCC("CmbV")));
        EXPECT_EQ(PortBottom(*mWindow, FourCC("Smll")) - PortTop(*mWindow, FourCC("Smll")), smallHeight);

        mWindow->UpdatePort();
        Rect small;
        mWindow->FindPaneByID(FourCC("Smal"))->CalcPortFrameRect(small);
        int dark = 0;
        const QImage& image = mWindow->GetBackingImage();
        for (int v = small.top; v < small.bottom; ++v) {
            for (int h = small.left; h < small.right; ++h) dark += image.pixelColor(h, v).lightness() < 128 ? 1 : 0;
        }
        EXPECT_GT(dark, 40) << "the small live board draws its page";
    }
}

TEST_F(DocumentWindow, ThePalettesToolsArePictureButtonsOneOfEachGroupAlwaysChosen) {
    const std::vector<PaneIDT> tools = {FourCC("ArrB"), FourCC("BlkB"), FourCC("BluB"), FourCC("RedB"),
                                        FourCC("GrnB"), FourCC("HilB"), FourCC("SmEB"), FourCC("LgEB"),
                                        kPenLineThin,   kPenLineMedium, kPenLineFat};
    for (PaneIDT id : tools) {
        auto* button = dynamic_cast<LPictureButton*>(mWindow->FindPaneByID(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_NE(button->GetPictureID(), 0) << id;
    }
    auto* black = dynamic_cast<LControl*>(mWindow->FindPaneByID(FourCC("BlkB")));
    auto* blue = dynamic_cast<LControl*>(mWindow->FindPaneByID(FourCC("BluB")));
    ASSERT_EQ(black->GetValue(), 1);
    // Clicking a button that is already on must not switch it off, or the group would be left
    // without a tool; clicking another one must switch the first off.
    black->SimulateHotSpotClick(1, 0);
    EXPECT_EQ(black->GetValue(), 1) << "the chosen pen stays chosen";
    blue->SimulateHotSpotClick(1, 0);
    EXPECT_EQ(blue->GetValue(), 1);
    EXPECT_EQ(black->GetValue(), 0);

    mWindow->Show();
    mWindow->Refresh();
    mWindow->UpdatePort();
    const auto pureBlue = [](const QColor& c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    const auto dark = [](const QColor& c) { return c.lightness() < 80; };
    EXPECT_GT(CountPixels(*mWindow, FourCC("BluB"), pureBlue), 100) << "the blue pen shows a blue swatch";
    EXPECT_EQ(CountPixels(*mWindow, FourCC("RedB"), pureBlue), 0);
    EXPECT_GT(CountPixels(*mWindow, kPenLineFat, dark), 2 * CountPixels(*mWindow, kPenLineThin, dark))
        << "the fat width draws a thicker line than the thin one";
}

TEST_F(DocumentWindow, ThePalettesPictureButtonsNameTheirToolInATooltip) {
    const std::pair<PaneIDT, const char*> tools[] = {
        {FourCC("ArrB"), "Arrow"},        {FourCC("BlkB"), "Black Pen"},    {FourCC("BluB"), "Blue Pen"},
        {FourCC("RedB"), "Red Pen"},      {FourCC("GrnB"), "Green Pen"},    {FourCC("HilB"), "Highlighter"},
        {FourCC("SmEB"), "Small Eraser"}, {FourCC("LgEB"), "Large Eraser"}, {kPenLineThin, "Thin Line"},
        {kPenLineMedium, "Medium Line"},  {kPenLineFat, "Fat Line"}};
    mWindow->Show();
    QWidget* widget = mWindow->GetWidget();
    for (const auto& [id, name] : tools) {
        Rect frame;
        mWindow->FindPaneByID(id)->CalcPortFrameRect(frame);
        // A QuickDraw Point holds the vertical coordinate first.
        Point centre{SInt16((frame.top + frame.bottom) / 2), SInt16((frame.left + frame.right) / 2)};
        mWindow->PortToGlobalPoint(centre);
        const QPoint global = LWindowWidget::FromGlobal(centre);
        // The centre goes from the port to global coordinates and from there to the widget's own,
        // since a help event carries both. sendEvent delivers it at once, so the tooltip can be
        // read straight after.
        QHelpEvent help(QEvent::ToolTip, widget->mapFromGlobal(global), global);
        QCoreApplication::sendEvent(widget, &help);
        EXPECT_TRUE(QToolTip::isVisible()) << name;
        EXPECT_EQ(QToolTip::text().toStdString(), name);
    }
}

TEST_F(DocumentWindow, AStrokeAfterAWidthChangeIsDrawnWiderOnTheMainAndTheSmallBoard) {
    CWhiteboard& board = *mApp->GetWhiteboard();
    mWindow->Show();
    const auto dark = [](const QColor& c) { return c.lightness() < 128; };
    // Chooses a width, draws the same line on an emptied page and returns the dark pixels it added
    // on the small and on the main board. Subtracting the counts taken before keeps whatever else
    // is dark in the two panes out of the comparison.
    const auto inkWith = [&](PaneIDT inWidth) {
        dynamic_cast<LControl*>(mWindow->FindPaneByID(inWidth))->SimulateHotSpotClick(1, 0);
        CPenList& live = board.GetLivePage();
        live.Erase(false);
        mWindow->UpdatePort();
        const int before[2] = {CountPixels(*mWindow, FourCC("Smal"), dark),
                               CountPixels(*mWindow, FourCC("BrdV"), dark)};
        CPenPosition sample{};
        sample.mPenKind = 2002;
        sample.mPenDown = true;
        // The level the board gives live samples of the width chosen.
        sample.mWidthLevel = board.GetPenLineType() == kPenLineFat ? 3 : 0;
        // Five samples run along y = 1500 from x = 1000 to 3000; a sixth with the pen up at the
        // last point ends the line.
        for (SInt32 x = 1000; x <= 3000; x += 500) {
            sample.mX = x;
            sample.mY = 1500;
            live.AddPenPosition(sample);
        }
        sample.mPenDown = false;
        live.AddPenPosition(sample);
        mWindow->UpdatePort();
        return std::pair{CountPixels(*mWindow, FourCC("Smal"), dark) - before[0],
                         CountPixels(*mWindow, FourCC("BrdV"), dark) - before[1]};
    };
    const auto thin = inkWith(kPenLineThin);
    const auto fat = inkWith(kPenLineFat);
    EXPECT_GT(thin.first, 0);
    EXPECT_GT(fat.first, thin.first * 2) << "the small board";
    EXPECT_GT(fat.second, thin.second * 2) << "the main board";
}

TEST_F(DocumentWindow, SavesItsPlaceAsTwentyFourBytesAndReadsThemBack) {
    LHandleStream place;
    mWindow->SavePlace(&place);
    EXPECT_EQ(place.GetLength(), 24);
    // Writing leaves the marker at the end, so it goes back to the start before reading. Ending at
    // 24 again shows that the whole record was read, so that anything stored behind it in the
    // stream would be met at its right place.
    place.SetMarker(0, streamFrom_Start);
    mWindow->RestorePlace(&place);
    EXPECT_EQ(place.GetMarker(), 24);
}

// The mouse of a drag, point by point, in global coordinates.
struct ScriptedMouse : AMouseSource {
    // The button counts as down while unread points remain, and only GetGlobalMouse moves on to
    // the next. After the last point it keeps giving that one, so the path must hold at least one
    // point before the mouse is asked.
    bool StillDown() override { return next < path.size(); }
    Point GetGlobalMouse() override { return next < path.size() ? path[next++] : path.back(); }
    std::vector<Point> path;
    size_t next = 0;
};

// A drag through points of the board's image, from the first, with the scripted mouse.
void DragOnBoard(LWindow& window, CBoardView& board, ScriptedMouse& mouse, std::vector<std::pair<int, int>> points) {
    const Rect image = board.GetLocalImageFrame();
    auto global = [&](const std::pair<int, int>& at) {
        // The pairs are x then y from the corner of the image, while a Point takes the vertical
        // part first, hence second before first.
        Point p{SInt16(image.top + at.second), SInt16(image.left + at.first)};
        board.LocalToPortPoint(p);
        window.PortToGlobalPoint(p);
        return p;
    };
    SMouseDownEvent click;
    click.macEvent.where = global(points.front());
    click.wherePort = click.macEvent.where;
    window.GlobalToPortPoint(click.wherePort);
    click.macEvent.what = mouseDown;
    mouse.path.clear();
    mouse.next = 0;
    // The first point is the press itself, so the path begins with index 1: of four points the
    // mouse gives three. It has to be filled before Click, which follows the mouse through the
    // drag.
    for (size_t k = 1; k < points.size(); ++k) mouse.path.push_back(global(points[k]));
    board.Click(click);
}

TEST_F(DocumentWindow, FindsEveryPaneItLooksUpInItsPanels) {
    auto* panels = dynamic_cast<CCorvaneMainMultiPanelView*>(mWindow->FindPaneByID(FourCC("iMuL")));
    ASSERT_NE(panels, nullptr);
    const std::vector<LView*> panelViews = panels->CollectPanels();
    ASSERT_EQ(panelViews.size(), 3u);
    ASSERT_NE(mWindow->GetMainBoardView(), nullptr);
    EXPECT_EQ(mWindow->GetMainBoardView()->GetPaneID(), PaneIDT(FourCC("BrdV")));
    EXPECT_TRUE(panelViews[0]->FindPaneByID(FourCC("BrdV")) == mWindow->GetMainBoardView())
        << "the main board view is the normal panel's";
    EXPECT_NE(mWindow->GetSmallBoardView(), nullptr);
    EXPECT_TRUE(mWindow->GetMainBoardView()->mLiveBoard);
    EXPECT_TRUE(mWindow->GetSmallBoardView()->mLiveBoard);

    struct Expected {
        PaneIDT id;
        // A lambda without captures converts to this plain function pointer, so each row brings
        // its own type check. A pane that is not found arrives as null, and a cast of null gives
        // null too, so it fails like a pane of the wrong class.
        bool (*isRightClass)(LPane*);
    };
    const Expected panes[] = {
        {FourCC("TabV"), [](LPane* p) { return dynamic_cast<LControl*>(p) != nullptr; }},
        {FourCC("CmbV"), [](LPane* p) { return dynamic_cast<CBoardComboView*>(p) != nullptr; }},
        {FourCC("Hspl"), [](LPane* p) { return dynamic_cast<CSplitterBar*>(p) != nullptr; }},
        {FourCC("Vspl"), [](LPane* p) { return dynamic_cast<CSplitterBar*>(p) != nullptr; }},
        {FourCC("Thmb"), [](LPane* p) { return dynamic_cast<CSnapScrollView*>(p) != nullptr; }},
        {FourCC("ThmL"), [](LPane* p) { return dynamic_cast<CSnapListView*>(p) != nullptr; }},
        {FourCC("Smal"), [](LPane* p) { return dynamic_cast<CSmallBoardView*>(p) != nullptr; }},
        {FourCC("Stus"), [](LPane* p) { return dynamic_cast<CBoardStatusView*>(p) != nullptr; }},
        {FourCC("TbrV"), [](LPane* p) { return p != nullptr; }},
        {FourCC("PLgo"), [](LPane* p) { return p != nullptr; }},
        {FourCC("THdr"), [](LPane* p) { return p != nullptr; }},
        {FourCC("LHdr"), [](LPane* p) { return p != nullptr; }},
        {FourCC("SHdr"), [](LPane* p) { return dynamic_cast<CWindowHeader*>(p) != nullptr; }},
        {FourCC("ScrL"), [](LPane* p) { return p != nullptr; }},
        {FourCC("FuBr"), [](LPane* p) { return p != nullptr; }},
    };
    for (const Expected& pane : panes) {
        EXPECT_TRUE(pane.isRightClass(mWindow->FindPaneByID(pane.id))) << PaneIDT(pane.id);
    }

    // Panel 2 is marked as the selection panel, panel 3 holds only a snapshot list.
    EXPECT_TRUE(mWindow->IsNormalPanel());
    mWindow->GoToSelectionPanel();
    EXPECT_EQ(panels->GetCurrentIndex(), 2);
    EXPECT_TRUE(mWindow->IsSelectionPanel());
    mWindow->GoToSnapListPanel();
    // Panel indexes count from 1 and the collected views from 0, so the panel with index 3 is
    // panelViews[2].
    EXPECT_EQ(panels->GetCurrentIndex(), 3);
    EXPECT_TRUE(panelViews[2]->IsVisible());
    EXPECT_FALSE(panelViews[0]->IsVisible());
    mWindow->DisplayCurrentBoard();
    EXPECT_TRUE(mWindow->IsNormalPanel()) << "showing the live board leaves the snapshot-list panel";
}

TEST_F(DocumentWindow, KeepsTheSplitterBarsWithItsPlaceAndRefusesBarsOutsideTheCombinedView) {
    auto* hbar = dynamic_cast<CSplitterBar*>(mWindow->FindPaneByID(FourCC("Hspl")));
    auto* vbar = dynamic_cast<CSplitterBar*>(mWindow->FindPaneByID(FourCC("Vspl")));
    ASSERT_NE(hbar, nullptr);
    ASSERT_NE(vbar, nullptr);
    long h0 = 0, v0 = 0, h1 = 0, v1 = 0;
    vbar->MoveBarBy(40, 0);
    hbar->MoveBarBy(0, -30);
    // Only v0 and h1 are compared later: 'Hspl' is moved up and down and 'Vspl' sideways, so the
    // other coordinate of each bar says nothing here.
    hbar->GetBarLocation(&h0, &v0);
    vbar->GetBarLocation(&h1, &v1);
    LHandleStream place;
    mWindow->SavePlace(&place);
    ASSERT_EQ(place.GetLength(), 24);
    const auto* bytes = reinterpret_cast<const UInt8*>(*place.GetDataHandle());
    EXPECT_EQ((bytes[12] << 24) | (bytes[13] << 16) | (bytes[14] << 8) | bytes[15], v0) << "'Hspl' v, big-endian";
    EXPECT_EQ((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19], h1) << "'Vspl' h, big-endian";

    // The bars now stand at 40 - 70 = -30 and -30 + 50 = 20 from where they opened, away from the
    // saved 40 and -30, so RestorePlace really has to move both.
    vbar->MoveBarBy(-70, 0);
    hbar->MoveBarBy(0, 50);
    place.SetMarker(0, streamFrom_Start);
    mWindow->RestorePlace(&place);
    long h = 0, v = 0;
    hbar->GetBarLocation(&h, &v);
    EXPECT_EQ(v, v0);
    vbar->GetBarLocation(&h, &v);
    EXPECT_EQ(h, h1);

    // A damaged record would leave the panes beside the bars a negative size: the bars stay.
    LHandleStream damaged;
    mWindow->SavePlace(&damaged);
    // The record stays valid up to byte 8; the four values then overwrite bytes 8 to 23. By the
    // offsets read above, 30000 lands in bytes 12 to 15 as the v of 'Hspl' and -30000 in bytes 16
    // to 19 as the h of 'Vspl'.
    damaged.SetMarker(8, streamFrom_Start);
    damaged << SInt32(0) << SInt32(30000) << SInt32(-30000) << SInt32(0);
    damaged.SetMarker(0, streamFrom_Start);
    mWindow->RestorePlace(&damaged);
    hbar->GetBarLocation(&h, &v);
    EXPECT_EQ(v, v0);
    vbar->GetBarLocation(&h, &v);
    EXPECT_EQ(h, h1);
}

TEST_F(DocumentWindow, AMouseStrokeOnTheMainBoardIsPostedToTheDocumentAndUndoesAndRedoes) {
    CBoardView* board = mWindow->GetMainBoardView();
    ASSERT_NE(board, nullptr);
    auto* annotation = board->FindAttachment<CBoardViewAnnotation>();
    ASSERT_NE(annotation, nullptr) << "the window attaches annotation to its board views";
    ScriptedMouse mouse;
    annotation->SetMouseSource(&mouse);
    CPenList& live = mApp->GetWhiteboard()->GetLivePage();
    ASSERT_EQ(board->GetPenList(), &live);
    board->mTool = EToolCode::RedPen;
    DragOnBoard(*mWindow, *board, mouse, {{40, 40}, {60, 50}, {90, 70}, {120, 80}});
    const size_t strokePens = live.GetPens().size();
    ASSERT_GE(strokePens, 3u);

    auto* undoer = mDoc->FindAttachment<LUndoer>();
    ASSERT_NE(undoer, nullptr);
    EXPECT_NE(dynamic_cast<CAnnotateStrokeAction*>(undoer->GetAction()), nullptr) << "posted to the document";
    // Undo has to take back both lists of the page: the pens that are drawn and the samples that
    // the replay plays.
    mDoc->ProcessCommand(cmd_Undo);
    EXPECT_TRUE(live.GetPens().empty());
    EXPECT_TRUE(live.GetReplay().empty());
    mDoc->ProcessCommand(cmd_Redo);
    EXPECT_EQ(live.GetPens().size(), strokePens) << "redo puts it back";

    // Ink that came after the stroke is not cut by its undo.
    CPenPosition later;
    later.mX = 500;
    later.mY = 500;
    later.mPenDown = true;
    live.AddPenPosition(later);
    later.mPenDown = false;
    live.AddPenPosition(later);
    const size_t withLater = live.GetPens().size();
    mDoc->ProcessCommand(cmd_Undo);
    EXPECT_EQ(live.GetPens().size(), withLater);
}

TEST_F(DocumentWindow, AStrokeAfterAnUndoneStrokeKeepsItsReplayWhenTheUndoneOneIsLetGo) {
    CBoardView* board = mWindow->GetMainBoardView();
    auto* annotation = board->FindAttachment<CBoardViewAnnotation>();
    ASSERT_NE(annotation, nullptr);
    ScriptedMouse mouse;
    annotation->SetMouseSource(&mouse);
    CPenList& live = mApp->GetWhiteboard()->GetLivePage();
    board->mTool = EToolCode::RedPen;
    // The two strokes start at x 40 and 150 and end 50 further right, at 90 and 200. Since they
    // end at different places, comparing the last x of the replay with that of the pens tells
    // whose samples the replay holds.
    auto stroke = [&](int x, int y) {
        DragOnBoard(*mWindow, *board, mouse, {{x, y}, {x + 20, y + 10}, {x + 50, y + 30}});
    };

    stroke(40, 40);
    mDoc->ProcessCommand(cmd_Undo);
    ASSERT_TRUE(live.GetReplay().empty());
    stroke(150, 100);  // its action replaces the undone one, which is let go
    ASSERT_FALSE(live.GetPens().empty());
    ASSERT_FALSE(live.GetReplay().empty()) << "the replay shows the new stroke";
    EXPECT_EQ(live.GetReplay().back().mX, live.GetPens().back().mX);
    mDoc->ProcessCommand(cmd_Undo);
    EXPECT_TRUE(live.GetReplay().empty());
    mDoc->ProcessCommand(cmd_Redo);
    EXPECT_FALSE(live.GetReplay().empty()) << "and redo puts it back";
}

TEST_F(DocumentWindow, TheStatusStripShowsTheIconOfTheBoardsState) {
    auto* status = dynamic_cast<CBoardStatusView*>(mWindow->FindPaneByID(FourCC("Stus")));
    ASSERT_NE(status, nullptr);
    LPane* icon = status->FindPaneByID(FourCC("icSt"));
    ASSERT_NE(icon, nullptr);
    mWindow->Show();
    status->SetStatus(2);  // working: a green check
    mWindow->UpdatePort();
    Rect frame;
    icon->CalcPortFrameRect(frame);
    int greenish = 0;
    const QImage& image = mWindow->GetBackingImage();
    for (int v = frame.top; v < frame.bottom; ++v) {
        for (int h = frame.left; h < frame.right; ++h) {
            const QColor c = image.pixelColor(h, v);
            // Greenish means clearly more green than red or blue: (30, 160, 60) counts, while a
            // light grey such as (200, 200, 200) does not, since its green is not 40 above its
            // red.
            if (c.green() > 120 && c.green() > c.red() + 40 && c.green() > c.blue() + 20) ++greenish;
        }
    }
    EXPECT_GT(greenish, 20) << "the icon of a working board is drawn in the strip";
}

TEST_F(DocumentWindow, DeletingTheShownSnapshotShowsTheLiveBoardAgain) {
    CSnapList& snaps = mDoc->GetSnapList();
    auto* first = new CPenList(4000, 3000);
    auto* second = new CPenList(4000, 3000);
    snaps.AddSnap(first, -1, msg_SnapAdded);
    snaps.AddSnap(second, -1, msg_SnapAdded);
    mWindow->SelectSnap(second);
    ASSERT_EQ(mWindow->GetShownSnap(), second);

    snaps.DeleteSnaps({first});
    EXPECT_EQ(mWindow->GetShownSnap(), second) << "another page leaving changes nothing shown";
    snaps.DeleteSnaps({second});
    EXPECT_EQ(mWindow->GetShownSnap(), nullptr);
    // The test frees both pages itself, and only after DeleteSnaps has taken them out of the list
    // and the window has stopped showing them.
    delete first;
    delete second;
}

TEST_F(DocumentWindow, ThePalettesSnapshotAndEraseButtonsActOnTheLiveBoard) {
    CPenList& live = mApp->GetWhiteboard()->GetLivePage();
    // Without ink on the page, the check that erasing empties it would pass by itself.
    AppTest::DrawDot(live);

    auto* snapshot = dynamic_cast<LControl*>(mWindow->FindPaneByID(FourCC("SnpB")));
    auto* erase = dynamic_cast<LControl*>(mWindow->FindPaneByID(FourCC("eAll")));
    ASSERT_NE(snapshot, nullptr);
    ASSERT_NE(erase, nullptr);
    snapshot->SimulateHotSpotClick(1, 0);
    EXPECT_EQ(mDoc->GetSnapList().Count(), 1);
    erase->SimulateHotSpotClick(1, 0);
    EXPECT_TRUE(live.GetPens().empty());
    EXPECT_EQ(mDoc->GetSnapList().Count(), 1) << "erasing takes no snapshot";
}

}  // namespace
