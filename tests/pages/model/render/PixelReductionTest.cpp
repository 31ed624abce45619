// A page drawn from its samples reduced to the view's pixels must show the very
// pixels of the page drawn from every sample, each placed by a division.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>

#include "CBoardImage.h"
#include "PageMapping.h"
#include "RenderTestSupport.h"

using namespace RenderTest;

namespace {

std::unique_ptr<CPenList> PageOfUnits(int width, int height, double penSize = 0.0) {
    auto page = std::make_unique<CPenList>(0, 0);
    page->SetMetrics(CBoardMetrics(width, height, 50.0, 28.125, penSize, false));
    return page;
}

TEST(ViewGrid, PlacesEveryPositionWhereTheDivisionDoes) {
    struct Case {
        int units;
        unsigned long pixels;
    };
    // Thumbnails of common boards, pixels finer than units, one pixel, no pixel.
    const Case cases[] = {{8000, 100}, {4500, 56}, {10000, 76}, {7, 100}, {3, 3}, {1, 57}, {999, 1}, {640, 0}};
    std::mt19937 random(7);
    for (const Case& c : cases) {
        auto page = PageOfUnits(c.units, c.units);
        PageMapping::ViewGrid grid(*page, c.pixels, c.pixels);
        std::vector<SInt32> values{INT_MIN, INT_MIN + 1, -1, 0, INT_MAX, INT_MAX - 1};
        for (SInt32 v = -5; v <= c.units + 5; ++v) values.push_back(v);
        // In order, and again in jumps, as strokes land far from the one before.
        const size_t ordered = values.size();
        std::uniform_int_distribution<SInt32> any(-c.units, 2 * c.units);
        for (size_t i = 0; i < ordered; ++i) values.push_back(any(random));
        for (const SInt32 v : values) {
            CPenPosition byGrid;
            byGrid.mX = v;
            // The other axis runs the other way, held within the sample's range at the extremes.
            byGrid.mY = SInt32(std::clamp<std::int64_t>(std::int64_t(c.units) - v, INT_MIN, INT_MAX));
            CPenPosition byDivision = byGrid;
            grid.MapToViewPosition(byGrid);
            PageMapping::MapToViewPosition(*page, c.pixels, c.pixels, byDivision);
            ASSERT_EQ(byGrid.mX, byDivision.mX) << c.units << " units in " << c.pixels << " pixels, at " << v;
            ASSERT_EQ(byGrid.mY, byDivision.mY) << c.units << " units in " << c.pixels << " pixels, at " << v;
        }
    }
    EXPECT_FALSE(PageMapping::ViewGrid::Fits(*PageOfUnits(0, 4500)));
    EXPECT_FALSE(PageMapping::ViewGrid::Fits(*PageOfUnits(8000, -1)));
}

// A lesson's page with every pen kind and width: slow strokes (many samples a
// pixel, repeated samples), fast ones, one-sample strokes, strokes running off
// the board, a pen change inside a stroke, board and view erasers, and straight
// strokes along rows, columns, diagonals and nearly so, some turning back.
std::unique_ptr<CPenList> HeavyPage(unsigned seed, double penSize) {
    auto page = PageOfUnits(8000, 4500, penSize);
    page->SetCustomPenColor(RGBColor{0x9999, 0x3333, 0xCCCC});
    const SInt32 kinds[] = {msg_BluePen,
                            msg_GreenPen,
                            msg_BlackPen,
                            msg_RedPen,
                            msg_CustomColorPen,
                            msg_HighlighterPen,
                            msg_LargeEraser,
                            msg_SmallEraser,
                            kPenKind_LargeViewEraser,
                            kPenKind_SmallViewEraser};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 9), level(0, 9), step(0, 90), spot(-300, 8300);
    for (int s = 0; s < 120; ++s) {
        SInt32 kind = kinds[pick(random)];
        const SInt32 width = level(random);
        const RGBColor colour{UInt16(random()), UInt16(random()), UInt16(random())};
        const int samples = s % 17 == 0 ? 1 + s % 2 : 20 + step(random);
        const int speed = s % 3 == 0 ? 2 : 1 + step(random);
        double x = spot(random), y = spot(random) * 0.56;
        for (int i = 0; i < samples; ++i) {
            if (s % 11 == 0 && i == samples / 2) kind = kinds[pick(random)];
            CPenPosition p = Pen(SInt32(x), SInt32(y), i + 1 < samples, kind, width, colour);
            p.mPenWidth = 0.1f * float(width);
            page->AddPenPosition(p);
            if (i % 5 != 0) page->AddPenPosition(p);
            if (s % 4 == 1) {
                // Straight: the direction one of eight, or a little off it; back the other way halfway.
                const double angle = (s / 4 % 8) * 0.7853981633974483 + (s % 3 == 0 ? 0.02 : 0.0);
                const double way = s % 5 == 0 && i > samples / 2 ? -1.0 : 1.0;
                x += way * speed * std::cos(angle);
                y += way * speed * std::sin(angle);
            } else {
                x += speed * std::cos(0.07 * i + s);
                y += speed * std::sin(0.05 * i + s) * 0.9;
            }
        }
    }
    return page;
}

QImage DrawThumb(CPenList& page, bool reduced, int nibs, bool thinPens) {
    Canvas canvas(100, 56);
    CBoardImage image(&page);
    image.mReduceToPixels = reduced;
    image.mNibOverride = nibs;
    image.mThinPens = thinPens;
    image.DrawBoard(0, 0, 100, 56, nullptr, false);
    return canvas.Image().copy();
}

size_t Colours(const QImage& image) {
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
    return seen.size();
}

TEST(ReducedToPixels, ThumbnailsOfHeavyPagesKeepEveryPixel) {
    for (const bool backdrop : {false, true}) {
        for (const double penSize : {0.0, 0.16, 1.0}) {
            for (const int nibs : {1, 2}) {
                const unsigned seed = unsigned(nibs * 10 + int(penSize * 10) + (backdrop ? 100 : 0));
                auto page = HeavyPage(seed, penSize);
                if (backdrop) page->SetBackdrop(Landscape());
                const QImage everySample = DrawThumb(*page, false, nibs, true);
                EXPECT_EQ(DrawThumb(*page, true, nibs, true), everySample)
                    << "pen size " << penSize << ", nibs " << nibs << ", backdrop " << backdrop;
                EXPECT_GE(Colours(everySample), 12u) << "every pen leaves its colour";
            }
        }
    }
}

}  // namespace
