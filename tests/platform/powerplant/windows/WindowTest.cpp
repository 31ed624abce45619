#include <gtest/gtest.h>

#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QToolTip>
#include <chrono>

#include "DisplayList.h"
#include "EventPump.h"
#include "LApplication.h"
#include "QDGuards.h"
#include "QuickDraw.h"
#include "WindowTestSupport.h"

namespace {

struct Swatch : LPane {
    Swatch(const SPaneInfo& info, RGBColor color) : LPane(info), mColor(color) {}
    void DrawSelf() override {
        Rect r;
        CalcLocalFrameRect(r);
        RGBForeColor(&mColor);
        PaintRect(&r);
        ++draws;
    }
    void ClickSelf(const SMouseDownEvent& e) override {
        clicks.push_back(e.whereLocal);
        if (throwOnClick) {
            throw std::runtime_error("click failed");
        }
    }
    RGBColor mColor;
    int draws = 0;
    std::vector<Point> clicks;
    bool throwOnClick = false;
};

SPaneInfo In(LView* super, PaneIDT id, SInt32 left, SInt32 top, SInt16 w, SInt16 h) {
    SPaneInfo info;
    info.paneID = id;
    info.left = left;
    info.top = top;
    info.width = w;
    info.height = h;
    info.superView = super;
    return info;
}

// Steps until nothing is queued or a limit is reached.
void Settle(LApplication& app, int steps = 5) {
    for (int i = 0; i < steps; ++i) {
        app.ProcessNextEvent();
    }
}

struct WindowFixture : ::testing::Test {
    WindowFixture() {
        TestApp();
        app.SetSleepTime(0);
        window = new LWindow(&app, Rect{100, 100, 250, 300}, Title("Test"));
        swatch = new Swatch(In(window, 'swch', 20, 10, 50, 40), RGBColor{0, 0, 0xFFFF});
        window->Show();
        window->Select();
    }
    ~WindowFixture() override { delete window; }
    LApplication app;
    LWindow* window;
    Swatch* swatch;
};

}  // namespace

TEST_F(WindowFixture, AnUpdateDrawsThePanesIntoTheBackingImageAndTheWidgetShowsIt) {
    Settle(app);
    EXPECT_GE(swatch->draws, 1);
    EXPECT_FALSE(window->HasUpdate());
    const QImage& image = window->GetBackingImage();
    EXPECT_EQ(image.size(), QSize(200, 150));
    EXPECT_EQ(image.pixel(20, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(69, 49), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(70, 50), qRgb(255, 255, 255));
    const QImage shown = window->GetWidget()->grab().toImage();
    EXPECT_EQ(shown.pixel(30, 20), qRgb(0, 0, 255));

    const int before = swatch->draws;
    swatch->Refresh();
    Settle(app);
    EXPECT_EQ(swatch->draws, before + 1);
}

TEST_F(WindowFixture, AClickReachesThePaneInLocalCoordinates) {
    Settle(app);
    SendMouse(window, QEvent::MouseButtonPress, 30, 25);
    SendMouse(window, QEvent::MouseButtonRelease, 30, 25);
    Settle(app);
    ASSERT_EQ(swatch->clicks.size(), 1u);
    EXPECT_EQ(swatch->clicks[0], (Point{25, 30}));
}

TEST_F(WindowFixture, PressesCloseInTimeAndPlaceCountAsMultipleClicks) {
    Settle(app);
    struct Row {
        int x;
        SInt16 count;
    };
    for (Row row : {Row{30, 1}, Row{31, 2}, Row{32, 3}, Row{60, 1}}) {
        SendMouse(window, QEvent::MouseButtonPress, row.x, 25);
        SendMouse(window, QEvent::MouseButtonRelease, row.x, 25);
        Settle(app, 3);
        EXPECT_EQ(LPane::GetClickCount(), row.count) << row.x;
    }
}

TEST_F(WindowFixture, ResizingTheWidgetResizesTheFrameAndBoundPanes) {
    swatch->SetFrameBinding(SBooleanRect{true, true, true, true});
    window->ResizeWindowTo(260, 180);
    SDimension16 size;
    window->GetFrameSize(size);
    EXPECT_EQ(size, (SDimension16{260, 180}));
    swatch->GetFrameSize(size);
    EXPECT_EQ(size, (SDimension16{110, 70}));
    Settle(app);
    EXPECT_EQ(window->GetBackingImage().size(), QSize(260, 180));
    EXPECT_EQ(window->GetBackingImage().pixel(120, 70), qRgb(0, 0, 255));
}

TEST_F(WindowFixture, KeysGoToTheTargetAsMacCharacters) {
    struct KeyTarget : LCommander {
        using LCommander::LCommander;
        bool HandleKeyPress(const EventRecord& e) override {
            keys.push_back(e);
            return true;
        }
        std::vector<EventRecord> keys;
    };
    auto* target = new KeyTarget(window);
    LCommander::SwitchTarget(target);
    SendKey(window, Qt::Key_A, "a");
    SendKey(window, Qt::Key_W, QString(QChar(23)), Qt::ControlModifier);
    SendKey(window, Qt::Key_Escape, QString(QChar(27)));
    SendKey(window, Qt::Key_Eacute, QString::fromUtf8("\xC3\xA9"));
    Settle(app);
    ASSERT_EQ(target->keys.size(), 4u);
    EXPECT_EQ(target->keys[0].message & charCodeMask, UInt32('a'));
    EXPECT_EQ(target->keys[1].message & charCodeMask, UInt32('w'));
    EXPECT_TRUE(target->keys[1].modifiers & cmdKey);
    EXPECT_EQ(target->keys[2].message & 0xFFFF, 0x351Bu);      // Escape, as the projector posts it
    EXPECT_EQ(target->keys[3].message & charCodeMask, 0x8Eu);  // e acute in Mac OS Roman
}

TEST_F(WindowFixture, TheCloseBoxAsksTheWindowInsideAFrameworkStep) {
    Settle(app);
    const UInt32 id = window->GetWindowID();
    window->GetWidget()->close();
    EXPECT_NE(LWindow::FetchWindowObject(id), nullptr);  // nothing happens inside Qt's call
    Settle(app);
    EXPECT_EQ(LWindow::FetchWindowObject(id), nullptr);
    window = nullptr;
}

// A view that names one of its panes, as a palette names its picture buttons.
struct NamingView : LView {
    NamingView(const SPaneInfo& info, const LPane* named)
        : LView(info, SViewInfo{{100, 40}, {0, 0}, {1, 1}, 0}), mNamed(named) {}
    std::string GetHelpTextFor(const LPane& inPane) const override { return &inPane == mNamed ? "Blue Swatch" : ""; }
    const LPane* mNamed;
};

TEST_F(WindowFixture, TheTooltipIsWhatThePaneUnderThePointerOrItsSuperViewSays) {
    auto* view = new NamingView(In(window, 'view', 20, 80, 100, 40), nullptr);
    auto* named = new Swatch(In(view, 'name', 0, 0, 30, 30), RGBColor{0, 0, 0xFFFF});
    new Swatch(In(view, 'anon', 50, 0, 30, 30), RGBColor{0, 0xFFFF, 0});
    view->mNamed = named;
    Settle(app);
    QWidget* widget = window->GetWidget();
    const auto tipAt = [widget](int x, int y) {
        QHelpEvent help(QEvent::ToolTip, QPoint(x, y), widget->mapToGlobal(QPoint(x, y)));
        QCoreApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Qt hides a tip after a short delay.
    const auto tipHides = [] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (QToolTip::isVisible() && std::chrono::steady_clock::now() < limit)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !QToolTip::isVisible();
    };
    EXPECT_EQ(tipAt(30, 90), "Blue Swatch");
    tipAt(80, 90);  // a pane nobody names
    EXPECT_TRUE(tipHides());
    EXPECT_EQ(tipAt(30, 90), "Blue Swatch");
    tipAt(30, 20);  // a pane outside the view
    EXPECT_TRUE(tipHides());
}

TEST_F(WindowFixture, FindWindowAnswersTheWindowUnderAGlobalPoint) {
    Rect bounds;
    window->GetGlobalBounds(bounds);
    EXPECT_EQ(bounds, (Rect{100, 100, 250, 300}));
    LWindow* found = nullptr;
    EXPECT_EQ(LWindow::FindWindow(Point{120, 150}, &found), inContent);
    EXPECT_EQ(found, window);
    EXPECT_EQ(LWindow::FindWindow(Point{10, 10}, &found), inNoWindow);
    EXPECT_EQ(found, nullptr);
}

namespace {

// The regions Qt is asked to paint.
struct PaintRecorder : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    QRegion painted;
};

}  // namespace

TEST_F(WindowFixture, DrawingOutsideAnUpdateReachesTheScreenWhereItWasDrawnBelowTheMenuBar) {
    auto* widget = static_cast<LWindowWidget*>(window->GetWidget());
    widget->SetMenuBar(new QLabel("File Edit"));
    ASSERT_GT(widget->ContentTop(), 0);
    Settle(app);
    PaintRecorder recorder;
    widget->installEventFilter(&recorder);

    // Live ink: a pane draws a one-pixel line at once, not in an update.
    ASSERT_TRUE(swatch->FocusDraw());
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    Rect line;
    swatch->CalcLocalFrameRect(line);
    line.top = SInt16(line.top + 35);
    line.bottom = SInt16(line.top + 1);
    PaintRect(&line);
    Rect port;
    swatch->CalcPortFrameRect(port);
    LWindow::FlushAllWindows();
    for (int i = 0; i < 5 && recorder.painted.isEmpty(); ++i) UEventPump::PumpQt(20);

    EXPECT_TRUE(recorder.painted.contains(QRect(port.left, port.top + 35 + widget->ContentTop(), 50, 1)))
        << "painted: " << recorder.painted.boundingRect().y() << ".." << recorder.painted.boundingRect().bottom();
    widget->removeEventFilter(&recorder);
}

// A tracking loop draws a step and waits for the next move, a button drawn pressed pauses before it is drawn
// again: what was drawn is on the screen during that wait.
TEST_F(WindowFixture, WhatWasDrawnIsPaintedWhileThePumpWaitsNotAfter) {
    struct Case {
        const char* name;
        void (*wait)();
    };
    for (const Case& c :
         {Case{"a pump's wait", [] { UEventPump::PumpQt(100); }}, Case{"a pause", [] { UEventPump::PauseFor(100); }}}) {
        SCOPED_TRACE(c.name);
        Settle(app);
        PaintRecorder recorder;
        window->GetWidget()->installEventFilter(&recorder);
        swatch->Refresh();
        window->UpdatePort();
        c.wait();
        Rect port;
        swatch->CalcPortFrameRect(port);
        EXPECT_TRUE(recorder.painted.contains(QRect(port.left, port.top, 50, 40)));
        window->GetWidget()->removeEventFilter(&recorder);
    }
}

TEST_F(WindowFixture, PaintingNowDrawsThePendingUpdateAndShowsItWithoutTheEventLoop) {
    Settle(app);
    const int drawsBefore = swatch->draws;
    PaintRecorder recorder;
    window->GetWidget()->installEventFilter(&recorder);
    swatch->Refresh();
    window->PaintNow();
    EXPECT_GT(swatch->draws, drawsBefore) << "the update is drawn into the backing image";
    EXPECT_FALSE(recorder.painted.isEmpty()) << "and the widget painted before any event was pumped";
    EXPECT_FALSE(window->HasUpdate());
    window->GetWidget()->removeEventFilter(&recorder);
}

// Covering a display: its bounds whole, in the platform's full-screen state, above the other windows, without a
// frame or a cursor; a window already shown stays shown although its flags change. The rows are the calibration's
// kinds of window: a modal dialog, and a backdrop with no close box.
TEST_F(WindowFixture, CoveringADisplayShowsTheWindowOverItWholeWithoutFrameOrCursor) {
    FakeDisplayList displays;
    GDHandle main = displays.AddDisplay(Rect{0, 0, 768, 1024}, true);
    GDHandle second = displays.AddDisplay(Rect{0, 1024, 600, 1824}, false);
    struct SRow {
        UInt32 attributes;
        GDHandle asked;
        GDHandle covered;
        bool shownBefore;
    };
    for (const SRow& row : {SRow{windAttr_Modal | windAttr_Targetable, nullptr, main, true},
                            SRow{windAttr_Regular, second, second, false}}) {
        LWindow cover(&app, Rect{100, 100, 250, 300}, Title("Cover"), row.attributes);
        if (row.shownBefore) cover.Show();
        cover.CoverDisplay(row.asked);
        Rect bounds;
        cover.GetGlobalBounds(bounds);
        EXPECT_TRUE(EqualRect(&bounds, &row.covered->gdRect))
            << bounds.top << "," << bounds.left << "," << bounds.bottom << "," << bounds.right;
        EXPECT_TRUE(cover.IsVisible());
        EXPECT_TRUE(cover.GetWidget()->isVisible()) << "shown before: " << row.shownBefore;
        EXPECT_TRUE(cover.IsPlatformFullScreen());
        const Qt::WindowFlags flags = cover.GetWidget()->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(cover.GetWidget()->cursor().shape(), Qt::BlankCursor);
    }
}

namespace {

// Stripes of seven rows whose colours follow the column and the stripe, so that a pixel out of place shows;
// it keeps the bounds of what each draw was allowed to reach.
struct Stripes : LPane {
    explicit Stripes(const SPaneInfo& info) : LPane(info) {}
    void DrawSelf() override {
        StNewRgn clip;
        GetClip(clip);
        Rect reached;
        GetRegionBounds(clip, &reached);
        drawn.push_back(reached);
        Rect frame;
        CalcLocalFrameRect(frame);
        for (SInt16 top = frame.top; top < frame.bottom; top = SInt16(top + 7)) {
            for (SInt16 left = frame.left; left < frame.right; left = SInt16(left + 10)) {
                const int stripe = (top - frame.top) / 7;
                const int shift = stripe == 4 || stripe == 5 ? shade : 0;
                const RGBColor colour{UInt16((stripe * 37 + shift) % 256 * 257), UInt16(left * 2 % 256 * 257),
                                      UInt16(stripe % 2 * 0xFFFF)};
                RGBForeColor(&colour);
                const Rect cell{top, left, SInt16(top + 7), SInt16(left + 10)};
                PaintRect(&cell);
            }
        }
    }
    std::vector<Rect> drawn;
    int shade = 0;  // of the fifth and sixth stripes, local rows 28 to 42
};

}  // namespace

// A scroll moves the pixels that stay in the frame and draws only the band it uncovers; an update still
// pending where the pixels move goes with them. Either way the window shows what a whole redraw shows.
TEST_F(WindowFixture, AScrollMovesThePixelsAndDrawsOnlyWhatItUncovers) {
    auto* view = new LView(In(window, 'view', 30, 60, 100, 70), SViewInfo{{300, 400}, {0, 0}, {1, 1}, 0});
    auto* stripes = new Stripes(In(view, 'strp', 0, 0, 300, 400));
    view->Show();
    stripes->Show();
    Settle(app);
    struct SRow {
        SInt32 dh;
        SInt32 dv;
        bool pendingChange;
        int drawnHeight;  // of the one draw the scroll causes; 0: not checked
    };
    for (const SRow& row : {SRow{0, 13, false, 13}, SRow{0, -5, false, 5}, SRow{17, 0, false, 70},
                            SRow{-9, 11, false, 0}, SRow{0, 20, true, 0}, SRow{0, 150, false, 70}}) {
        stripes->drawn.clear();
        if (row.pendingChange) {
            stripes->shade += 91;
            stripes->RefreshRect(Rect{28, 0, 42, 300});  // inside the frame, which shows local rows 19 to 89
        }
        view->ScrollImageBy(row.dh, row.dv, true);
        window->UpdatePort();
        if (row.drawnHeight != 0) {
            ASSERT_EQ(stripes->drawn.size(), 1u) << row.dh << "," << row.dv;
            EXPECT_EQ(stripes->drawn[0].bottom - stripes->drawn[0].top, row.drawnHeight) << row.dh << "," << row.dv;
        }
        const QImage scrolled = window->GetBackingImage().copy();
        window->Refresh();
        window->UpdatePort();
        EXPECT_EQ(scrolled, window->GetBackingImage()) << row.dh << "," << row.dv;
    }
}
