// A window too large for its screen comes up inside the screen's free area,
// frame included; one that fits is left exactly as it is.
#include <gtest/gtest.h>

#include "LWindowFit.h"

namespace {

// A 1024x768 screen with a 24-pixel panel on top; openbox's frame: a 1-pixel border and a 23-pixel title bar.
const QRect kArea(0, 24, 1024, 744);
const QMargins kFrame(1, 23, 1, 1);

struct FitCase {
    const char* what;
    QRect whole;
    QSize minimum;
    bool resizable;
    bool movable;
    QRect expected;
};

const FitCase kCases[] = {
    {"a window that fits stays", {100, 200, 600, 400}, {}, true, true, {100, 200, 600, 400}},
    {"one that fits against the edges stays", {1, 47, 1022, 720}, {}, true, true, {1, 47, 1022, 720}},
    {"too wide: shrinks to the area less the frame", {0, 31, 1040, 687}, {}, true, true, {1, 47, 1022, 687}},
    {"too tall: shrinks and comes below the panel", {10, 0, 600, 900}, {}, true, true, {10, 47, 600, 720}},
    {"never below its minimum, top-left kept on", {0, 31, 1040, 687}, {1100, 300}, true, true, {1, 47, 1100, 687}},
    {"one that fits in size moves in", {900, 700, 300, 200}, {}, true, true, {723, 567, 300, 200}},
    {"a fixed window keeps its size and moves in", {500, 400, 800, 500}, {}, false, true, {223, 267, 800, 500}},
    {"a fixed window larger than the area keeps its top-left on",
     {-50, 10, 1200, 300},
     {},
     false,
     true,
     {1, 47, 1200, 300}},
    {"where windows are not placed, only the size changes", {0, 0, 1046, 800}, {}, true, false, {0, 0, 1022, 720}},
    {"where windows are not placed, a fixed one stays", {0, 0, 1046, 800}, {}, false, false, {0, 0, 1046, 800}},
};

TEST(WindowFit, PutsTheFramedWindowInsideTheScreensFreeArea) {
    for (const FitCase& c : kCases) {
        EXPECT_EQ(LWindowFit::FitInside(c.whole, kFrame, kArea, c.minimum, c.resizable, c.movable), c.expected)
            << c.what;
    }
}

TEST(WindowFit, AWindowWithoutAFrameMayFillTheArea) {
    EXPECT_EQ(LWindowFit::FitInside({0, 0, 1280, 800}, {}, {0, 0, 1024, 768}, {}, true, true), QRect(0, 0, 1024, 768));
    EXPECT_EQ(LWindowFit::FitInside({0, 0, 1024, 768}, {}, {0, 0, 1024, 768}, {}, true, true), QRect(0, 0, 1024, 768));
}

}  // namespace
