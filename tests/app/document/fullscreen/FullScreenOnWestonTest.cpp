// Full screen in the running program on a Wayland desktop (weston, its panel
// across the top): Ctrl+F gives the board the whole output, above the panel
// and without a title bar, with the Tools palette above the board, and takes
// the document window back; each time anew.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "CCorvaneDoc.h"
#include "CCorvaneToolbar.h"
#include "CFullBoardScreen.h"
#include "CWindow.h"
#include "DisplayList.h"
#include "WestonForTheProgram.h"
#include "WestonSession.h"

using namespace std::chrono_literals;

namespace {

constexpr int kW = 1024, kH = 768;
constexpr int kOff = 48;  // how far from its place the compositor may show the palette

const auto* const kDesktop = AppTest::WestonForTheProgram::Register(kW, kH);

WestonSession& Desktop() { return AppTest::WestonForTheProgram::Desktop(); }

// The output's pixels may keep fewer bits a channel than the window's.
bool Near(QRgb inA, QRgb inB) {
    return std::abs(qRed(inA) - qRed(inB)) <= 8 && std::abs(qGreen(inA) - qGreen(inB)) <= 8 &&
           std::abs(qBlue(inA) - qBlue(inB)) <= 8;
}

// How much of a rectangle of the output, outside inExcept, shows what a window draws there (its own picture
// placed at inAt).
double ShareShowing(const QImage& inShot, const QImage& inWindow, QPoint inAt, const QRect& inPart,
                    const QRect& inExcept = {}) {
    int same = 0, all = 0;
    for (int y = inPart.top(); y <= inPart.bottom(); ++y) {
        for (int x = inPart.left(); x <= inPart.right(); ++x) {
            const QPoint own = QPoint(x, y) - inAt;
            if (!inShot.rect().contains(x, y) || !inWindow.rect().contains(own) || inExcept.contains(x, y)) continue;
            ++all;
            same += Near(inShot.pixel(x, y), inWindow.pixel(own));
        }
    }
    return all == 0 ? 0 : double(same) / all;
}

// The middle of a picture's coloured pixels (the palette's pens, where the board is black and white) within
// inPart; nullopt where it has none.
std::optional<QPoint> ColouredMiddle(const QImage& inPicture, const QRect& inPart) {
    qint64 x = 0, y = 0, count = 0;
    const QRect part = inPart.intersected(inPicture.rect());
    for (int row = part.top(); row <= part.bottom(); ++row) {
        for (int column = part.left(); column <= part.right(); ++column) {
            const QColor c = inPicture.pixelColor(column, row);
            if (c.hsvSaturation() < 128 || c.value() < 64) continue;
            x += column;
            y += row;
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    return QPoint(int(x / count), int(y / count));
}

class FullScreenOnWeston : public AppTest::AppOnWeston {
protected:
    // Runs the program while screenshots are taken until one shows what is wanted, or for a while: on a busy
    // machine the compositor takes seconds.
    template <class Wanted>
    QImage ShotShowing(Wanted inWanted) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        QImage shot;
        do {
            shot = ShotWhileRunning();
        } while (!inWanted(shot) && std::chrono::steady_clock::now() < deadline);
        return shot;
    }
};

}  // namespace

TEST_F(FullScreenOnWeston, CtrlFGivesTheBoardTheWholeOutputWithThePaletteAboveItEachTime) {
    CCorvaneDoc* doc = StartWithFocusedDocument();
    ASSERT_NE(doc, nullptr) << "no new document window with the keyboard: " << Desktop().ReadLog();
    LWindow* window = doc->GetDocWindow();

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("full screen, time " + std::to_string(round));
        Desktop().Key("ctrl+f");
        ASSERT_TRUE(RunUntil([&] { return doc->IsFullScreen(); }, 20s)) << "Ctrl+F did not reach the program";
        CFullBoardScreen* board = doc->GetFullBoardScreen();
        CCorvaneToolbar* palette = doc->GetToolbar();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(palette->IsVisible());
        // Where the palette was asked to be over the board; the compositor may put it a title bar's height off.
        const auto palettePlace = [&] {
            return palette->GetWidget()->geometry().translated(-board->GetWidget()->geometry().topLeft());
        };
        const QRect nearPlace = palettePlace().adjusted(-kOff, -kOff, kOff, kOff);
        // The output's top rows, where the panel or a title bar would be, and its bottom rows show the board.
        const auto covered = [&](const QImage& inShot) {
            const QImage own = board->GetWidget()->grab().toImage();
            return inShot.size() == QSize(kW, kH) && own.size() == QSize(kW, kH) &&
                   ShareShowing(inShot, own, {}, QRect(0, 0, kW, 3), nearPlace) > 0.97 &&
                   ShareShowing(inShot, own, {}, QRect(0, kH - 3, kW, 3), nearPlace) > 0.97;
        };
        // The whole palette shows near its place: found by its pens, it matches what it draws.
        const auto paletteShown = [&](const QImage& inShot) {
            const QImage own = palette->GetWidget()->grab().toImage();
            const std::optional<QPoint> pens = ColouredMiddle(own, own.rect());
            const std::optional<QPoint> shown = ColouredMiddle(inShot, nearPlace);
            if (!pens || !shown) return false;
            const QPoint at = *shown - *pens;
            return ShareShowing(inShot, own, at, own.rect().translated(at)) > 0.9;
        };
        const QImage shot = ShotShowing([&](const QImage& inShot) { return covered(inShot) && paletteShown(inShot); });
        EXPECT_TRUE(covered(shot)) << "the panel, a title bar or the desktop shows at the output's edges";
        EXPECT_TRUE(paletteShown(shot)) << "the palette is not shown over the board";
        EXPECT_TRUE(doc->IsFullScreen()) << "the board left full screen by itself";
        EXPECT_TRUE(HasFocus(board)) << "the board does not have the keyboard";

        Desktop().Key("ctrl+f");
        ASSERT_TRUE(RunUntil([&] { return !doc->IsFullScreen(); }, 20s)) << "the second Ctrl+F did not reach it";
        EXPECT_TRUE(RunUntil([&] { return HasFocus(window); }, 20s)) << "the document window has no keyboard";
        EXPECT_FALSE(palette->IsVisible());
    }
}

TEST_F(FullScreenOnWeston, LeavingFullScreenGivesTheWindowBackItsSizeAndItsMaximisedState) {
    CCorvaneDoc* doc = StartWithFocusedDocument();
    ASSERT_NE(doc, nullptr) << "no new document window with the keyboard: " << Desktop().ReadLog();
    QWidget* widget = doc->GetDocWindow()->GetWidget();
    // The states as the compositor last configured the window, and the size Qt committed for it.
    const auto maximised = [&] { return (widget->windowHandle()->windowStates() & Qt::WindowMaximized) != 0; };
    const QSize opened = widget->size();
    const struct {
        const char* name;
        bool maximised;
    } cases[] = {{"as it opened", false}, {"maximised", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What the title bar's maximise button does.
        if (c.maximised) widget->windowHandle()->showMaximized();
        ASSERT_TRUE(
            RunUntil([&] { return maximised() == c.maximised && (widget->size() != opened) == c.maximised; }, 20s));
        const QSize before = widget->size();

        Desktop().Key("ctrl+f");
        ASSERT_TRUE(RunUntil([&] { return doc->IsFullScreen() && !widget->isVisible(); }, 20s));
        Desktop().Key("ctrl+f");
        ASSERT_TRUE(RunUntil([&] { return !doc->IsFullScreen() && HasFocus(doc->GetDocWindow()); }, 20s));
        RunUntil([&] { return maximised() == c.maximised && widget->size() == before; }, 5s);
        EXPECT_EQ(maximised(), c.maximised);
        EXPECT_EQ(widget->size(), before);
    }
    // The restore button: back to the size the window had before it was maximised.
    widget->windowHandle()->showNormal();
    RunUntil([&] { return !maximised() && widget->size() == opened; }, 20s);
    EXPECT_FALSE(maximised());
    EXPECT_EQ(widget->size(), opened) << "the window keeps the maximised size";
}
