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
#include "CProjectorLink.h"
#include "ProjectorFakes.h"
#include "ProjectorTestSupport.h"
#include "UFrontProcess.h"

namespace {

using namespace std::chrono_literals;
using ProgramTest::XSession;

constexpr int kW = XSession::kScreenWidth, kH = XSession::kScreenHeight;

class CoverOnDesktop : public ProgramTest::AppOnDesktop {
protected:
    explicit CoverOnDesktop(int inWidth = kW, int inHeight = kH)
        : AppOnDesktop({"Xvfb", "openbox", "xdotool", "xlogo", "xsetroot", "import"}, inWidth, inHeight) {}

    // Projector mode on, with another program in front, away from the middle and the top of the screen.
    CProjectorLink& StartBehindAnotherProgram() {
        Start().StartUp();
        Idle();
        mApp->InstallProjector();
        CProjectorLink& link = *mApp->GetProjectorLink();
        link.GetProjector().SetCursorDeviceMaker([this] {
            return std::make_unique<CCursorDeviceLike>(std::make_unique<CRecordingPoster>(mPosted, mMutex));
        });
        AppTest::KeepWholeBoardCalibration(*mApp, mScreen);
        UFrontProcess::SetOracle([] { return true; });
        EXPECT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
        UFrontProcess::SetOracle(nullptr);
        mOther = OpenOtherProgram("300x200+20+560");
        EXPECT_FALSE(mOther.empty());
        mSession->Output("xdotool windowactivate --sync " + mOther);
        EXPECT_TRUE(RunUntil([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 10s))
            << "the program stayed active behind the other one";
        return link;
    }
    // The screen after the cover is up: the desktop behind it turns green, which only the screen itself shows.
    // Shot until it shows what inWanted looks for, or the last shot after a while: a busy machine draws late.
    QImage ScreenWithGreenDesktop(const std::function<bool(const QImage&)>& inWanted) {
        mSession->Output("xsetroot -solid '#00C000'");
        const std::string file = (mHome / "screen.png").string();
        QImage shot;
        RunUntil(
            [&] {
                mSession->Output("import -window root " + file);
                shot = QImage(QString::fromStdString(file));
                return shot.size() == QSize(kW, kH) && inWanted(shot);
            },
            10s);
        return shot;
    }
    static bool Green(QRgb inPixel) { return qRed(inPixel) < 16 && qGreen(inPixel) > 0xB0 && qBlue(inPixel) < 16; }
    static bool Black(QRgb inPixel) { return qRed(inPixel) < 16 && qGreen(inPixel) < 16 && qBlue(inPixel) < 16; }

    std::vector<SPosted> mPosted;
    std::mutex mMutex;
    std::string mOther;  // the other program's window
};

TEST_F(CoverOnDesktop, TheSpotShowsTheScreenAndTheRestIsDimmed) {
    CProjectorLink& link = StartBehindAnotherProgram();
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
    CProjectorLink& link = StartBehindAnotherProgram();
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
    CProjectorLink& link = StartBehindAnotherProgram();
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
