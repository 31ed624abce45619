// The oval nib along a stroke paints (or copies) the swept area once where that
// changes nothing, so it must leave exactly the pixels of an oval at every step.
#include <gtest/gtest.h>

#include <functional>

#include "QDLineSweep.h"
#include "QDRaster.h"
#include "QuickDrawTestSupport.h"

using QDTest::ImagePort;
using QDTest::R;

namespace {

const RGBColor kRed{0xFFFF, 0, 0};
const RGBColor kYellow{0xFFFF, 0xFFFF, 0};

// The nib's rectangle, centred on a point of the path.
Rect NibAt(Point p, int w, int h) {
    const int left = p.h - w / 2;
    const int top = p.v - h / 2;
    return R(SInt16(left), SInt16(top), SInt16(left + w), SInt16(top + h));
}

// What the stroke must draw: `nib` at every step of each line, one at a time.
void EachNibInTurn(const std::vector<Point>& path, const std::function<void(const Rect&)>& nib) {
    PenState pen;
    GetPenState(&pen);
    Point from = pen.pnLoc;
    std::vector<Point> steps;
    for (const Point& to : path) {
        QDRaster::LineSteps(from, to, steps);
        for (const Point& p : steps) nib(NibAt(p, pen.pnSize.h, pen.pnSize.v));
        from = to;
    }
    MoveTo(path.back().h, path.back().v);
}

// Short lines back over themselves, a repeated point, every direction; and long
// lines, flat, steep and slanting, that leave the clip and the image.
const std::vector<Point> kShortPath{{41, 40}, {43, 43}, {40, 44}, {40, 44}, {37, 42},
                                    {38, 38}, {36, 41}, {44, 39}, {41, 40}};
const std::vector<Point> kLongPath{{20, 150}, {100, 155}, {10, 20}, {95, 60}, {60, -30}, {70, 70}};
// Steep and shallow both ways, straight, diagonal: where a row's extreme nib lies.
const std::vector<Point> kEveryWayPath{{90, 40},   {100, 0}, {60, 10},  {40, 90}, {40, 140},
                                       {100, 140}, {50, 90}, {90, 130}, {20, 160}};
// To and fro over rows that overlap, as an eraser scrubs: runs heaped many a row.
const std::vector<Point> kScrubPath{{40, 150}, {42, 20}, {44, 150}, {46, 20}, {48, 150}, {50, 20}, {52, 150}, {54, 20}};

struct Stroke {
    const char* name;
    const std::vector<Point>* path;
};
const Stroke kStrokes[] = {{"short lines", &kShortPath},
                           {"long lines", &kLongPath},
                           {"lines every way", &kEveryWayPath},
                           {"scrubbing", &kScrubPath}};
const SInt16 kNibs[][2] = {{1, 1}, {2, 2}, {5, 5}, {6, 9}, {9, 4}, {40, 40}, {57, 57}};

// A port of colours under a clip of two rectangles, the pen at (50, 40).
void Prepare(QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) & 0xFF));
    StNewRgn clip(R(0, 0, 120, 60));
    UnionRgn(clip, StNewRgn(R(30, 70, 180, 110)), clip);
    SetClip(clip);
    MoveTo(50, 40);
}

TEST(QuickDrawOvalNib, PaintsWhatAnOvalAtEveryStepPaints) {
    struct Mode {
        const char* name;
        SInt16 mode;
        const Pattern* pattern;
    };
    const Mode modes[] = {
        {"copy", patCopy, &QDPatterns::kBlack},
        {"copy of a pattern", patCopy, &QDPatterns::kGray},
        {"min", adMin, &QDPatterns::kBlack},
        {"xor paints overlaps again", patXor, &QDPatterns::kBlack},
    };
    for (const Stroke& stroke : kStrokes) {
        for (const Mode& mode : modes) {
            for (const auto& nib : kNibs) {
                auto draw = [&](ImagePort& port, bool together) {
                    Prepare(port.Image());
                    RGBForeColor(&kRed);
                    RGBBackColor(&kYellow);
                    PenSize(nib[0], nib[1]);
                    PenMode(mode.mode);
                    PenPat(mode.pattern);
                    if (together)
                        OvalNibLinesTo(stroke.path->data(), stroke.path->size());
                    else
                        EachNibInTurn(*stroke.path, [](const Rect& r) { PaintOval(&r); });
                    Point pen;
                    GetPen(&pen);
                    return pen;
                };
                ImagePort apart(170, 120);
                const Point penApart = draw(apart, false);
                ImagePort together(170, 120);
                const Point penTogether = draw(together, true);
                const std::string what = std::string(stroke.name) + ", " + mode.name + ", nib " +
                                         std::to_string(nib[0]) + "x" + std::to_string(nib[1]);
                EXPECT_EQ(together.Image(), apart.Image()) << what;
                EXPECT_EQ(penTogether, penApart) << what;
            }
        }
    }
}

TEST(QuickDrawOvalNib, CopiesWhatAnOvalMaskAtEveryStepCopies) {
    const Rect bounds = R(0, 0, 170, 120);
    LGWorld source(bounds);
    {
        StGrafPortSaver saver(source.GetMacGWorld());
        for (SInt16 x = 0; x < 170; x += 10) {
            const RGBColor band{UInt16(x * 380), 0x8000, UInt16(0xFFFF - x * 380)};
            RGBForeColor(&band);
            const Rect r = R(x, 0, SInt16(x + 10), 120);
            PaintRect(&r);
        }
    }
    const BitMap* from = GetPortBitMapForCopyBits(source.GetMacGWorld());
    for (const Stroke& stroke : kStrokes) {
        for (const auto& nib : kNibs) {
            auto draw = [&](ImagePort& port, bool together) {
                Prepare(port.Image());
                PenSize(nib[0], nib[1]);
                const BitMap* to = GetPortBitMapForCopyBits(port.Port());
                if (together) {
                    CopyOvalNibLinesTo(from, stroke.path->data(), stroke.path->size());
                    return;
                }
                StNewRgn oval;
                EachNibInTurn(*stroke.path, [&](const Rect& r) {
                    OpenRgn();
                    FrameOval(&r);
                    CloseRgn(oval);
                    CopyBits(from, to, &r, &r, srcCopy, oval);
                });
            };
            ImagePort apart(170, 120);
            draw(apart, false);
            ImagePort together(170, 120);
            draw(together, true);
            EXPECT_EQ(together.Image(), apart.Image()) << stroke.name << ", nib " << nib[0] << "x" << nib[1];
        }
    }
}

// A picture must hold what the nibs drew one by one: an oval (or a masked copy) a step.
TEST(QuickDrawOvalNib, IntoAPictureRecordsAnOvalAtEveryStep) {
    LGWorld source(R(0, 0, 60, 50));
    const BitMap* from = GetPortBitMapForCopyBits(source.GetMacGWorld());
    auto record = [&](const std::function<void()>& draw) {
        const Rect frame = R(0, 0, 60, 50);
        ImagePort port(60, 50);
        PicHandle pic = OpenPicture(&frame);
        PenSize(7, 5);
        MoveTo(10, 10);
        draw();
        ClosePicture();
        const auto* bytes = reinterpret_cast<const UInt8*>(*pic);
        std::vector<UInt8> held(bytes, bytes + GetHandleSize(pic));
        KillPicture(pic);
        return held;
    };
    const std::vector<Point> path{{20, 30}, {22, 12}};
    EXPECT_EQ(record([&] { OvalNibLinesTo(path.data(), path.size()); }),
              record([&] { EachNibInTurn(path, [](const Rect& r) { PaintOval(&r); }); }));
    const BitMap* to = nullptr;
    EXPECT_EQ(record([&] { CopyOvalNibLinesTo(from, path.data(), path.size()); }), record([&] {
                  to = GetPortBitMapForCopyBits(GetQDPort());
                  StNewRgn oval;
                  EachNibInTurn(path, [&](const Rect& r) {
                      OpenRgn();
                      FrameOval(&r);
                      CloseRgn(oval);
                      CopyBits(from, to, &r, &r, srcCopy, oval);
                  });
              }));
}

// The rows of one line's swept oval, against the union of the oval at each of its
// steps: lines of every slope, short and far longer than the nib (where a row's
// furthest nib lies away from both ends of the nibs covering it), up to an eraser's nib.
TEST(QuickDrawOvalNib, SweepsTheUnionOfTheOvalsAtItsSteps) {
    const int offsets[] = {-140, -100, -37, -4, -1, 0, 1, 3, 9, 60, 132};
    const int nibs[][2] = {{1, 1}, {2, 2}, {13, 13}, {20, 9}, {9, 31}, {115, 115}, {116, 116}};
    std::vector<Point> steps;
    for (const auto& nib : nibs) {
        for (const int dh : offsets) {
            for (const int dv : offsets) {
                const Point from{10, 20};
                const Point to{SInt16(10 + dv), SInt16(20 + dh)};
                SpanList swept;
                const Point ends[] = {from, to};
                QDRaster::OvalLineSpans(ends, 2, nib[0], nib[1], QDRaster::kWholePlane, swept);
                SpanList ovals;
                QDRaster::LineSteps(from, to, steps);
                for (const Point& p : steps) {
                    const Rect r = R(p.h, p.v, SInt16(p.h + nib[0]), SInt16(p.v + nib[1]));
                    const SpanList one = QDRaster::OvalSpans(r, QDRaster::kWholePlane);
                    ovals.insert(ovals.end(), one.begin(), one.end());
                }
                const QRegion want = QDRaster::SpansToRegion(QDRaster::MergeSpans(ovals));
                EXPECT_EQ(QDRaster::SpansToRegion(QDRaster::MergeSpans(swept)), want)
                    << "nib " << nib[0] << "x" << nib[1] << ", line by " << dh << ", " << dv;
            }
        }
    }
}

// The steps an oval nib is drawn at: the longer axis moves each step, the other
// once its share of the line has grown by a whole pixel.
TEST(QuickDrawOvalNib, StepsThroughEveryPixelOfTheLongerAxis) {
    std::vector<Point> steps;
    QDRaster::LineSteps(Point{0, 0}, Point{2, 5}, steps);
    EXPECT_EQ(steps, (std::vector<Point>{{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}}));
    QDRaster::LineSteps(Point{4, 1}, Point{0, 0}, steps);
    EXPECT_EQ(steps, (std::vector<Point>{{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 0}}));
    QDRaster::LineSteps(Point{3, 3}, Point{3, 3}, steps);
    EXPECT_EQ(steps, (std::vector<Point>{{3, 3}}));
}

}  // namespace
