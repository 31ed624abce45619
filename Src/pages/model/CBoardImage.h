// Draws one page into the current port inside a rectangle the caller gives on
// every call: the backdrop, every stroke with its pen, highlighter or eraser,
// then the reveal shade or the spotlight when they are on. Views embed one by
// value; thumbnails, page pictures and exports build one on the stack.
#pragma once

#include <memory>
#include <vector>

#include "CPenPosition.h"
#include "CString.h"
#include "LGWorld.h"
#include "QuickDraw.h"
#include "ViewServices.h"

class CPenList;
namespace PageImages {
class ThumbPixels;
}

// While above 0, each DrawBoard only counts it down and draws nothing: the
// projector sets it before a reveal or spotlight starts so the one redraw
// that the switch causes is skipped.
extern UInt32 gHackSuppressBoardImageDraw;

class CBoardImage {
public:
    explicit CBoardImage(CPenList* page = nullptr);
    CBoardImage(const CBoardImage&) = delete;
    CBoardImage& operator=(const CBoardImage&) = delete;
    virtual ~CBoardImage();

    // Back to a fresh renderer for the page: modes off, reveal line 100, own
    // backdrop options dropped, caches released. The marks and nib settings stay.
    void Reset(CPenList* page);

    // Rectangles are left, top, right, bottom in the current port's local coordinates.
    void DrawBoard(int left, int top, int right, int bottom, RgnHandle clip, bool useThumb);
    // The segment that the newest sample adds, clipped to the rectangle; the
    // area it painted goes to outDrawn (empty when nothing was drawn).
    void NewPenPosition(int left, int top, int right, int bottom, Rect* outDrawn = nullptr);
    // which: 0 all samples, 1 without eraser samples, 2 eraser samples only.
    void DrawList(int left, int top, int right, int bottom, int which);
    void DrawBackdrop(int left, int top, int right, int bottom);
    void UpdateEraserWorld(int left, int top, int right, int bottom);
    // Whether the next DrawBoard in this rectangle starts by copying the backdrop
    // over every pixel of it, so that what lies below needs no drawing.
    bool CoversWithBackdrop(int left, int top, int right, int bottom);
    void DeleteEraserWorld();

    void SetUpPen(const CPenPosition& sample, int width, int height);
    void DoPenColor(int kind, const RGBColor& colour);

    // Takes ownership; nullptr returns to the settings' options.
    void SetBackdropOptions(SBackdropOptions* options);
    SBackdropOptions GetBackdropOptions() const;

    // The setters do not redraw; the owner refreshes its view.
    void SetSpotlightMode(bool on);
    void SetRevealMode(bool on);
    bool GetSpotlightMode() const { return mSpotlightMode; }
    bool GetRevealMode() const { return mRevealMode; }
    // The ring mSpotlightEdgeBand pixels either side of the spotlight oval's rim, where a drag resizes it.
    RgnHandle GetSpotlightEdgeRegion();
    // 0 off the edge ring; 1 top, 2 bottom, 3 left, 4 right, 5-8 the quarters
    // upper left, upper right, lower left, lower right.
    int GetSpotlightEdgeCode(Point pt);
    void DisposeSpotlightEdgeRegion();
    // What drawing the spotlight changes around its oval: the oval and the ring drawn just outside its rim.
    Rect SpotlightDrawnRect() const;
    // The width of the ring drawn outside the oval's rim, which shows where the edge takes a resize.
    static constexpr SInt16 kSpotlightRimWidth = 3;

    Rect GetThumbRect() const;
    CString GetTitle() const;
    double GetAspectRatio() const;
    void DrawProjectorGhost(int left, int top, int right, int bottom);

    CPenList* mPenList = nullptr;
    bool mShowBackdropMark = true;
    // Pens one pixel wide (the highlighter three) when the metrics give no pen size.
    bool mThinPens = false;
    int mNibOverride = 0;  // 0 as the pen preferences say, 1 circular, 2 square
    // The samples reduced to what the view's pixels show, for views that show many
    // samples a pixel (thumbnails): each placed on its pixel by comparisons, not a
    // division, and a stroke's points that add no pixel to it left out. Only for
    // drawing into an image's pixels, where a stroke is painted once as one area:
    // the pixels drawn stay the same.
    bool mReduceToPixels = false;
    // Where a view that draws the thumbnail again and again keeps its pixels (not owned; nullptr: not kept).
    PageImages::ThumbPixels* mThumbPixels = nullptr;
    std::vector<SPoint32> mProjectorOutline;
    // The projector of the view drawing this (not owned; nullptr: none): while it reveals or spotlights,
    // a slow redraw shows no watch cursor over the presentation.
    const AProjectorState* mProjector = nullptr;
    int mRevealTop = 100;
    Rect mSpotlightRect{0, 0, 0, 0};
    // Half the width of the edge ring; the owner sets it for the screen (a pen must be able to hit it).
    SInt16 mSpotlightEdgeBand = 3;

private:
    void DrawBackdropInto(const Rect& r);
    void DrawBackdropFromCopy(int left, int top, int right, int bottom);
    void DrawPenTo(const CPenPosition& sample, bool circular);
    void ComposeModes(RgnHandle clip);
    void DrawSpotlightRim();
    void ReleaseModeWorlds();

    std::unique_ptr<SBackdropOptions> mBackdropOptions;
    // What the erasers' copy of the backdrop was drawn from. Pictures are told apart by their
    // number, which no later picture takes again, and by the bytes they hold.
    struct SEraserSource {
        const CPenList* page = nullptr;
        SInt32 picture = 0;
        PicHandle pixels = nullptr;
        SBackdropOptions options;
        bool cornerMark = false;
        Rect thumb{0, 0, 0, 0};
        Rect bounds{0, 0, 0, 0};
        bool operator==(const SEraserSource& other) const;
    };
    SEraserSource CurrentEraserSource(const Rect& bounds) const;

    std::unique_ptr<LGWorld> mEraserWorld;
    SEraserSource mEraserSource;
    bool mRevealMode = false;
    bool mSpotlightMode = false;
    RgnHandle mSpotlightEdgeRgn = nullptr;
    std::unique_ptr<LGWorld> mPageCopyWorld;
    std::unique_ptr<LGWorld> mDimWorld;
    std::unique_ptr<LGWorld> mCompositeWorld;
};

// Lines with a rectangular nib centred on the path, from the pen location.
void SquareLineTo(int h, int v);
// The same through each point in turn, as one stroke: where neighbouring lines
// overlap, their pixels are painted once.
void SquareLinesTo(const Point* points, size_t count);
// Lines of oval nibs from the pen location; with a source, each nib copies the
// source's pixels at that place instead of painting (erasers over a backdrop).
void CircularLineTo(int h, int v, const LGWorld* source);
// The same through each point in turn, as one stroke: where neighbouring lines
// overlap, their pixels are painted (or copied) once.
void CircularLinesTo(const Point* points, size_t count, const LGWorld* source);
// Records the oval into the region; a region is recorded in the port in focus.
void MakeOvalRgn(RgnHandle rgn, const Rect& r);
