// Reveal and spotlight over another program on a desktop with a window
// manager and no compositor (openbox): the full-screen board covers the
// screen with the curtain or the dimmed picture, and the revealed part and
// the spot show the screen itself, live, also where the curtain is dragged.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <functional>
#include <string>

#include "AppCommands.h"
#include "AppOnDesktop.h"
#include "AppTestSupport.h"
#include "CBoardView.h"
#include "CCorvaneDoc.h"
#include "CFullBoardScreen.h"
#include "CPenList.h"
#include "CProjectorLink.h"
#include "ProjectorFakes.h"
#include "ProjectorTestSupport.h"
#include "QuickDrawTestSupport.h"
#include "UFrontProcess.h"

namespace {

using namespace std::chrono_literals;
using ProgramTest::XSession;

constexpr int kW = XSession::kScreenWidth, kH = XSession::kScreenHeight;

class CoverOnDesktop : public ProgramTest::AppOnDesktop {
protected:
    explicit CoverOnDesktop(int inWidth = kW, int inHeight = kH)
        : AppOnDesktop({"Xvfb", "openbox", "xdotool", "xlogo", "xsetroot", "import"}, inWidth, inHeight) {}

    // Projector mode on, with the cursor's moves recorded (mLink). A failed set-up is fatal, so that the test
    // stops with its message: each of these is called in ASSERT_NO_FATAL_FAILURE.
    void StartProjecting() {
        Start().StartUp();
        Idle();
        mApp->InstallProjector();
        mLink = mApp->GetProjectorLink();
        ASSERT_NE(mLink, nullptr);
        mLink->GetProjector().SetCursorDeviceMaker([this] {
            return std::make_unique<CCursorDeviceLike>(std::make_unique<CRecordingPoster>(mPosted, mMutex));
        });
        AppTest::KeepWholeBoardCalibration(*mApp, mScreen);
        UFrontProcess::SetOracle([] { return true; });
        const bool on = mApp->ProcessCommand(cmd_ToggleProjector);
        UFrontProcess::SetOracle(nullptr);
        ASSERT_TRUE(on) << "projector mode did not turn on";
    }
    // Projector mode on, with another program in front, away from the middle and the top of the screen.
    void StartBehindAnotherProgram() {
        ASSERT_NO_FATAL_FAILURE(StartProjecting());
        mOther = OpenOtherProgram("300x200+20+560");
        ASSERT_FALSE(mOther.empty()) << "the other program showed no window";
        mSession->Output("xdotool windowactivate --sync " + mOther);
        ASSERT_TRUE(RunUntil([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 10s))
            << "the program stayed active behind the other one";
    }
    // Projector mode on with the document window in front, holding the keys.
    void StartInFront() {
        ASSERT_NO_FATAL_FAILURE(StartProjecting());
        CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
        ASSERT_NE(doc, nullptr) << "the program opened no document";
        mSession->Output("xdotool windowactivate --sync " +
                         std::to_string(doc->GetDocWindow()->GetWidget()->windowHandle()->winId()));
        ASSERT_TRUE(RunUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 10s))
            << "the program never came to the front";
    }
    // A shot of the screen; a null image when it could not be read.
    QImage Shot() {
        const std::string file = (mHome / "screen.png").string();
        mSession->Output("import -window root " + file);
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }
    // The screen once two shots running show a part of it alike; a null image when it never settles.
    QImage SettledScreen(const QRect& inPart) {
        QImage previous;
        QImage shot;
        const bool settled = RunUntil(
            [&] {
                shot = Shot();
                const bool same =
                    !previous.isNull() && shot.size() == previous.size() && shot.copy(inPart) == previous.copy(inPart);
                previous = shot;
                return same;
            },
            20s);
        return settled ? shot : QImage();
    }
    // The screen after the cover is up: the desktop behind it turns green, which only the screen itself shows.
    // Shot until it shows what inWanted looks for, or the last shot after a while: a busy machine draws late.
    QImage ScreenWithGreenDesktop(const std::function<bool(const QImage&)>& inWanted) {
        mSession->Output("xsetroot -solid '#00C000'");
        QImage shot;
        RunUntil(
            [&] {
                shot = Shot();
                return shot.size() == QSize(kW, kH) && inWanted(shot);
            },
            10s);
        return shot;
    }
    static bool Green(QRgb inPixel) { return qRed(inPixel) < 16 && qGreen(inPixel) > 0xB0 && qBlue(inPixel) < 16; }
    static bool Black(QRgb inPixel) { return qRed(inPixel) < 16 && qGreen(inPixel) < 16 && qBlue(inPixel) < 16; }

    std::vector<SPosted> mPosted;
    std::mutex mMutex;
    CProjectorLink* mLink = nullptr;
    std::string mOther;  // the other program's window
};

// How many pixels of a part of one shot differ from the other's, the latter shifted by inShift.
long Differing(const QImage& inBefore, const QImage& inDuring, const QRect& inPart, QPoint inShift) {
    long differing = 0;
    for (int y = inPart.top(); y <= inPart.bottom(); ++y)
        for (int x = inPart.left(); x <= inPart.right(); ++x)
            if (inDuring.pixel(x + inShift.x(), y + inShift.y()) != inBefore.pixel(x, y)) ++differing;
    return differing;
}

// The shift, within three pixels each way, at which a part of the screen matches best what it was before.
QPoint ShiftBetween(const QImage& inBefore, const QImage& inDuring, const QRect& inPart) {
    QPoint best;
    long fewest = -1;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const long differing = Differing(inBefore, inDuring, inPart, QPoint(dx, dy));
            if (fewest < 0 || differing < fewest) {
                fewest = differing;
                best = QPoint(dx, dy);
            }
        }
    }
    return best;
}

TEST_F(CoverOnDesktop, TheSpotShowsTheScreenAndTheRestIsDimmed) {
    ASSERT_NO_FATAL_FAILURE(StartBehindAnotherProgram());
    CProjectorLink& link = *mLink;
    link.GetProjector().Spotlight();
    ASSERT_TRUE(RunUntil([&] { return link.GetProjector().IsSpotlighting(); }, 10s));
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_TRUE(doc != nullptr && doc->IsFullBoardVisible());

    const auto dimmed = [](const QImage& inShot) {
        const QRgb pixel = inShot.pixel(kW / 2, kH - 60);
        return !Green(pixel) && pixel != qRgb(255, 255, 255);
    };
    const QImage shot = ScreenWithGreenDesktop(
        [&](const QImage& inShot) { return Green(inShot.pixel(kW / 2, kH / 2)) && dimmed(inShot); });
    ASSERT_EQ(shot.size(), QSize(kW, kH));
    EXPECT_TRUE(Green(shot.pixel(kW / 2, kH / 2))) << "the spot does not show the screen";
    EXPECT_TRUE(dimmed(shot)) << "the rest is not the dimmed picture";

    ASSERT_TRUE(link.GetProjector().ReturnFromAnnotation(true));
    EXPECT_FALSE(doc->IsFullBoardVisible());
}

TEST_F(CoverOnDesktop, TheRevealedPartShowsTheScreenAndFollowsTheCurtain) {
    ASSERT_NO_FATAL_FAILURE(StartBehindAnotherProgram());
    CProjectorLink& link = *mLink;
    link.GetProjector().Reveal();
    ASSERT_TRUE(RunUntil([&] { return link.GetProjector().IsRevealing(); }, 10s));
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_TRUE(doc != nullptr && doc->IsFullBoardVisible());
    const CBoardImage& renderer = doc->GetFullBoardScreen()->GetBoardView()->mBoardImage;
    const int line = renderer.mRevealTop;
    ASSERT_GT(line, 20);

    QImage shot = ScreenWithGreenDesktop(
        [&](const QImage& inShot) { return Green(inShot.pixel(40, line / 2)) && Black(inShot.pixel(kW / 2, kH / 2)); });
    ASSERT_EQ(shot.size(), QSize(kW, kH));
    EXPECT_TRUE(Green(shot.pixel(40, line / 2))) << "the revealed part does not show the screen";
    EXPECT_TRUE(Black(shot.pixel(kW / 2, kH / 2))) << "the curtain does not cover the rest";

    // The pen drags the curtain down: the screen shows down to where it was let go. The whole drag may come in
    // one pass of the program's loop, as on a busy machine.
    mSession->Output("xdotool mousemove 600 400 mousedown 1 mousemove 600 450 mousemove 600 500 mouseup 1");
    ASSERT_TRUE(RunUntil([&] { return renderer.mRevealTop >= line + 100; }, 10s)) << "the curtain did not move";
    EXPECT_TRUE(Released()) << "the release never came";
    shot = ScreenWithGreenDesktop([&](const QImage& inShot) { return Green(inShot.pixel(40, line + 80)); });
    EXPECT_TRUE(Green(shot.pixel(40, line + 80))) << "the part the curtain uncovered does not show the screen";
    EXPECT_TRUE(link.GetProjector().IsRevealing()) << "let go above the bottom, the curtain stays";

    ASSERT_TRUE(link.GetProjector().ReturnFromAnnotation(true));
}

// Over this program's own window the spot and the revealed part show the screen as it was before the cover: the
// window with the page it showed, not a picture of the screen as a page of the document.
TEST_F(CoverOnDesktop, OverThisProgramsWindowTheSpotAndTheRevealedPartShowTheScreenAsItWas) {
    ASSERT_NO_FATAL_FAILURE(StartInFront());
    CProjectorLink& link = *mLink;
    CProjector& projector = link.GetProjector();
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    Rect window;
    doc->GetDocWindow()->GetGlobalBounds(window);
    // Inside the spot, in the middle of the screen, and inside the document window's contents.
    const QRect inSpot = QRect(kW / 2 - 60, kH / 2 - 60, 120, 120) &
                         QRect(window.left, window.top, window.right - window.left, window.bottom - window.top);
    ASSERT_FALSE(inSpot.isEmpty()) << "the document window is not in the middle of the screen";
    struct SCover {
        const char* name;
        std::function<void()> toggle;
        std::function<bool()> on;
    };
    const SCover covers[] = {
        {"Spotlight", [&] { projector.Spotlight(); }, [&] { return projector.IsSpotlighting(); }},
        {"Reveal", [&] { projector.Reveal(); }, [&] { return projector.IsRevealing(); }},
    };
    for (const SCover& cover : covers) {
        SCOPED_TRACE(cover.name);
        const size_t pages = doc->GetSnapList().GetSnaps().size();
        const QImage before = SettledScreen(QRect(0, 0, kW, kH));
        ASSERT_FALSE(before.isNull()) << "the screen never settled";
        cover.toggle();
        ASSERT_TRUE(RunUntil([&] { return cover.on() && doc->IsFullBoardVisible(); }, 10s))
            << "the cover did not begin";
        const CBoardImage& renderer = doc->GetFullBoardScreen()->GetBoardView()->mBoardImage;
        QRect shown = inSpot;
        if (projector.IsRevealing()) {
            // The curtain pulled down to below the middle of the screen.
            const std::string at = std::to_string(kW / 2);
            mSession->Output("xdotool mousemove " + at + " " + std::to_string(renderer.mRevealTop) +
                             " mousedown 1 mousemove " + at + " " + std::to_string(kH / 2 + 100) + " mouseup 1");
            ASSERT_TRUE(RunUntil([&] { return renderer.mRevealTop >= kH / 2 + 90; }, 10s))
                << "the curtain did not move";
            EXPECT_TRUE(Released());
        }
        const QWindow* board = doc->GetFullBoardScreen()->GetWidget()->windowHandle();
        QImage during;
        RunUntil(
            [&] {
                if (board == nullptr || !board->isExposed()) return false;
                during = Shot();
                return during.size() == before.size() && during.copy(shown) == before.copy(shown);
            },
            10s);
        ASSERT_EQ(during.size(), before.size());
        EXPECT_EQ(Differing(before, during, shown, {}), 0) << "the cover shows something else than the window";
        EXPECT_EQ(doc->GetTemporaryPage(), nullptr) << "the screen was added as a page";
        EXPECT_EQ(doc->GetSnapList().GetSnaps().size(), pages);
        cover.toggle();
        ASSERT_TRUE(RunUntil([&] { return !cover.on() && !doc->IsFullBoardVisible(); }, 10s)) << "the cover stayed";
        EXPECT_EQ(doc->GetSnapList().GetSnaps().size(), pages);
    }
}

// The pages the dashboard's Snapshot and Screen take over the presented program show the screen without the
// dashboard, also where the window manager takes the dashboard's frame down late.
TEST_F(CoverOnDesktop, SnapshotAndScreenPagesShowTheScreenWithoutTheDashboard) {
    ASSERT_NO_FATAL_FAILURE(StartBehindAnotherProgram());
    CProjectorLink& link = *mLink;
    CProjector& projector = link.GetProjector();
    mSession->Output("xsetroot -solid '#00C000'");
    auto* dashboard = dynamic_cast<LWindow*>(projector.GetDashboard());
    ASSERT_TRUE(dashboard != nullptr && dashboard->IsVisible());
    Rect place;
    dashboard->GetGlobalBounds(place);
    // The dashboard with the frame the window manager put around it.
    const QRect covered =
        QRect(place.left, place.top, place.right - place.left, place.bottom - place.top).adjusted(-4, -30, 4, 4) &
        QRect(0, 0, kW, kH);
    ASSERT_FALSE(covered.intersects(QRect(10, 550, 320, 220))) << "the dashboard lies over the other program";
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    // Only the desktop is to be left where the dashboard was.
    mSession->Output("xdotool windowmove --sync " +
                     std::to_string(doc->GetDocWindow()->GetWidget()->windowHandle()->winId()) + " 120 " +
                     std::to_string(covered.bottom() + 40));
    const std::string window = std::to_string(dashboard->GetWidget()->windowHandle()->winId());
    const auto shownOnTheServer = [&] {
        return RunUntil(
            [&] { return mSession->Output("xwininfo -id " + window).find("IsViewable") != std::string::npos; }, 10s);
    };
    ASSERT_TRUE(shownOnTheServer());
    for (const bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "Screen" : "Snapshot");
        const size_t pages = doc->GetSnapList().GetSnaps().size();
        screen ? projector.ScreenShot() : projector.Snapshot();
        ASSERT_TRUE(RunUntil([&] { return doc->GetSnapList().GetSnaps().size() == pages + 1; }, 10s))
            << "no page was added";
        const CPenList* page = doc->GetSnapList().GetSnaps().back();
        ASSERT_TRUE(page->GetBackdrop()->HoldsPicture());
        QDTest::ImagePort played(kW, kH);
        const Rect frame{0, 0, kH, kW};
        DrawPicture(page->GetBackdrop()->GetPicture(), &frame);
        long shown = 0;
        for (int y = covered.top(); y <= covered.bottom(); ++y)
            for (int x = covered.left(); x <= covered.right(); ++x)
                if (!Green(played.Image().pixel(x, y))) ++shown;
        EXPECT_EQ(shown, 0) << "the page shows the dashboard";
        EXPECT_TRUE(dashboard->IsVisible() && shownOnTheServer()) << "the dashboard did not come back";
    }
}

// On the screen size where it was seen.
class AnnotationOnDesktop : public CoverOnDesktop {
protected:
    AnnotationOnDesktop() : CoverOnDesktop(1024, 768) {}

    // The screen once inReady holds for what it shows; a null image when it never does.
    QImage ScreenWhen(const std::function<bool(const QImage&)>& inReady) {
        const std::string file = (mHome / "screen.png").string();
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            Passes(3);
            mSession->Output("import -window root " + file);
            QImage shot(QString::fromStdString(file));
            if (!shot.isNull() && inReady(shot)) return shot;
        }
        return {};
    }
};

TEST_F(AnnotationOnDesktop, TheAnnotationShowsTheScreenWhereItIs) {
    ASSERT_NO_FATAL_FAILURE(StartBehindAnotherProgram());
    CProjectorLink& link = *mLink;
    // The other program's window and what is around it: edges both ways.
    const QRect around(10, 545, 320, 215);
    QImage previous;
    const QImage before = ScreenWhen([&](const QImage& shot) {
        const bool settled = !previous.isNull() && Differing(previous, shot, around, {}) == 0;
        previous = shot;
        return settled;
    });
    ASSERT_FALSE(before.isNull());
    link.GetProjector().Annotate(msg_RedPen, false);
    ASSERT_TRUE(RunUntil([&] { return link.GetProjector().IsAnnotating(); }, 10s));
    // The program moves away behind the annotation, which keeps showing the screen as it was.
    mSession->Output("xdotool windowmove " + mOther + " 600 100");
    CFullBoardScreen* cover = CCorvaneDoc::FindFrontDoc()->GetFullBoardScreen();
    const QImage during = ScreenWhen([&](const QImage& shot) {
        const QWindow* window = cover->GetWidget()->windowHandle();
        return window != nullptr && window->isExposed() &&
               Differing(before, shot, around, ShiftBetween(before, shot, around)) <
                   around.width() * around.height() / 100;
    });
    ASSERT_FALSE(during.isNull()) << "the annotation never showed the screen";
    const QPoint shift = ShiftBetween(before, during, around);
    EXPECT_EQ(shift, QPoint(0, 0)) << "the screen shows shifted by " << shift.x() << "," << shift.y();
    ASSERT_TRUE(link.GetProjector().ReturnFromAnnotation(true));
}

}  // namespace
