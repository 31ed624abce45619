// Where the on-screen keyboard opens: the bottom of the screen, centred, and
// never over the dashboard, wherever that stands and whatever the screen.
#include <gtest/gtest.h>

#include "KeyboardPlace.h"

namespace {

struct SPlaceCase {
    const char* what;
    Rect screen;
    SInt16 width, height;
    Rect keepClear;
    Point expected;
};

// The keyboard with its frame is 952 x 185; the dashboard with its frame 574 x 125, 5 from the screen's side.
const SPlaceCase kCases[] = {
    {"no dashboard", {0, 0, 768, 1024}, 952, 185, {}, {583, 36}},
    {"dashboard top right, 1024x768", {0, 0, 768, 1024}, 952, 185, {20, 445, 145, 1019}, {583, 36}},
    {"dashboard top right, 1920x1080", {0, 0, 1080, 1920}, 952, 185, {20, 1341, 145, 1915}, {895, 484}},
    {"dashboard bottom right, 1024x768", {0, 0, 768, 1024}, 952, 185, {638, 445, 763, 1019}, {453, 36}},
    {"dashboard bottom left, 1920x1080", {0, 0, 1080, 1920}, 952, 185, {950, 5, 1075, 579}, {765, 484}},
    {"dashboard bottom left beside the keyboard", {0, 0, 1080, 1920}, 952, 185, {950, 5, 1075, 479}, {895, 484}},
    {"dashboard in the middle, clear", {0, 0, 768, 1024}, 952, 185, {300, 100, 425, 674}, {583, 36}},
    {"dashboard just overlapping the top", {0, 0, 768, 1024}, 952, 185, {500, 100, 584, 674}, {315, 36}},
    {"second screen to the right", {0, 1024, 768, 2304}, 952, 185, {20, 1700, 145, 2274}, {583, 1188}},
    {"screen narrower than the keyboard", {0, 0, 600, 800}, 952, 185, {}, {415, 0}},
    {"no room above the dashboard", {0, 0, 300, 1024}, 952, 185, {150, 100, 275, 674}, {115, 36}},
};

TEST(KeyboardPlace, OpensAtTheBottomCentredAndAboveTheDashboardWhereThatCoversIt) {
    for (const SPlaceCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const Point at = KeyboardPlace::ClearOf(c.screen, c.width, c.height, c.keepClear);
        EXPECT_EQ(at.v, c.expected.v);
        EXPECT_EQ(at.h, c.expected.h);
    }
}

}  // namespace
