// A full redraw of a page that mixes every kind of stroke must keep its exact
// pixels: the reference images were drawn by the plain renderer that painted
// each line on its own and the whole image white first, so any change to how
// strokes, nibs, erasers, the backdrop or the button strip are painted shows
// here as a pixel that moved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "BoardViewTestSupport.h"
#include "RenderTestSupport.h"
#include "ViewMessages.h"

using namespace RenderTest;

namespace {

// A 16:9 board of 8000 x 4500 units with pen size, as the benchmarks use.
void FillMixedPage(CPenList& page) {
    page.SetMetrics(CBoardMetrics(8000, 4500, 50.0, 28.125, 0.16, false));
    page.SetCustomPenColor(RGBColor{0x9999, 0x3333, 0xCCCC});
    const SInt32 kinds[] = {msg_BlackPen, msg_BluePen, msg_RedPen, msg_GreenPen, msg_CustomColorPen};
    for (int s = 0; s < 10; ++s) {
        const SInt32 y0 = 400 + s * 380;
        for (int i = 0; i <= 50; ++i) {
            const SInt32 x = 300 + i * 140;
            const SInt32 y = y0 + SInt32(220.0 * std::sin(i * 0.45 + s));
            page.AddPenPosition(Pen(x, y, i < 50, kinds[s % 5], s % 3));
        }
    }
    // Steep zig-zags, so that rows rather than columns lead, and a stroke running off every edge.
    for (int i = 0; i <= 12; ++i) page.AddPenPosition(Pen(7400 + (i % 2) * 160, 200 + i * 340, i < 12, msg_RedPen, 1));
    const SPoint32 around[] = {{-500, 2000}, {4000, -300}, {8600, 2300}, {4100, 4900}, {-400, 2100}};
    for (size_t i = 0; i < std::size(around); ++i)
        page.AddPenPosition(Pen(around[i].h, around[i].v, i + 1 < std::size(around), msg_BluePen, 2));
    // Dots, a repeated sample and a stroke whose width changes halfway.
    for (int i = 0; i < 6; ++i) {
        page.AddPenPosition(Pen(1000 + i * 300, 4200, true, msg_BlackPen, i % 3));
        page.AddPenPosition(Pen(1000 + i * 300, 4200, false, msg_BlackPen, i % 3));
    }
    page.AddPenPosition(Pen(3500, 4100, true, msg_GreenPen, 0));
    page.AddPenPosition(Pen(3900, 4150, true, msg_GreenPen, 0));
    page.AddPenPosition(Pen(3900, 4150, true, msg_GreenPen, 0));
    page.AddPenPosition(Pen(4300, 4000, true, msg_GreenPen, 2));
    page.AddPenPosition(Pen(4700, 4200, false, msg_GreenPen, 2));
    // The highlighter across the waves, darkening only.
    for (int i = 0; i <= 14; ++i)
        page.AddPenPosition(
            Pen(500 + i * 450, 900 + i * 190, i < 14, msg_HighlighterPen, 1, RGBColor{0xFFFF, 0xFFFF, 0x4040}));
    // A board eraser down the middle and a view eraser band across the right.
    for (int i = 0; i <= 8; ++i) page.AddPenPosition(Pen(3800 + i * 40, 300 + i * 480, i < 8, msg_SmallEraser));
    for (int i = 0; i <= 6; ++i) {
        CPenPosition p = Pen(5200 + i * 250, 700 + i * 520, i < 6, kPenKind_LargeViewEraser);
        p.mPenWidth = 1.5f;
        page.AddPenPosition(p);
    }
    page.AddPenPosition(Pen(6000, 1200, true, msg_BlackPen, 0));
    page.AddPenPosition(Pen(6800, 1250, false, msg_BlackPen, 0));
}

// Pixels that differ from the reference, which is read from the test data (and
// written there first with CORVANE_WRITE_GOLDEN set); when it differs or is
// missing, the drawing is saved in the build tree for a look.
int PixelsUnlike(const QImage& drawn, const std::string& name, std::string& first) {
    const std::string saved = std::string(CORVANE_BINARY_DIR) + "/" + name;
    const QString path = QString::fromStdString(std::string(CORVANE_TEST_DATA) + "/pages/redraw/" + name);
    if (std::getenv("CORVANE_WRITE_GOLDEN") != nullptr) drawn.save(path);
    const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (reference.size() != drawn.size()) {
        drawn.save(QString::fromStdString(saved));
        first = "no reference of this size; the drawing is in " + saved;
        return drawn.width() * drawn.height();
    }
    int unlike = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if ((drawn.pixel(x, y) & 0xFFFFFFu) == (reference.pixel(x, y) & 0xFFFFFFu)) continue;
            if (unlike++ == 0) first = "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    if (unlike != 0) drawn.save(QString::fromStdString(saved));
    return unlike;
}

TEST(BoardViewRedraw, MixedPageKeepsItsExactPixels) {
    struct Case {
        const char* reference;
        bool backdrop;
        bool circularNibs;
        SButtonStrip strip;
        Rect area;  // port coordinates; empty for the whole view
    };
    const Case cases[] = {
        {"mixed-plain.png", false, false, {}, {}},
        {"mixed-backdrop.png", true, false, {}, {}},
        {"mixed-backdrop-round-strip.png", true, true, {6, 1}, {}},
        {"mixed-round-strip-below.png", false, true, {6, 6}, {}},
        {"mixed-backdrop-area.png", true, false, {6, 1}, {40, 20, 250, 330}},
    };
    for (const Case& c : cases) {
        BoardViewFixture f(420, 320);
        f.settings.settings.mCircularNibs = c.circularNibs;
        f.board.strip = c.strip;
        f.view->mShowButtons = c.strip.mCount != 0;
        FillMixedPage(f.board.livePage);
        if (c.backdrop) f.board.livePage.SetBackdrop(Landscape());
        SSelectBoard live{nullptr, true};
        f.view->ListenToMessage(msg_SelectBoard, &live);
        f.view->FitToWindow();
        // Twice: the second redraw takes the backdrop from the erasers' copy.
        for (int pass = 0; pass < 2; ++pass) {
            if (EmptyRect(&c.area)) {
                f.view->Draw(nullptr);
            } else {
                StNewRgn area(c.area);
                f.view->Draw(area);
            }
            std::string first;
            EXPECT_EQ(PixelsUnlike(f.root.image, c.reference, first), 0)
                << c.reference << ", redraw " << pass + 1 << ": " << first;
        }
    }
}

}  // namespace
