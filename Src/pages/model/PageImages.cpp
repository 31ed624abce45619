#include "PageImages.h"

#include <algorithm>
#include <ctime>

#include "CBoardImage.h"
#include "CPenList.h"
#include "DateText.h"
#include "FloatToInt.h"
#include "LException.h"
#include "LGWorld.h"
#include "MacRoman.h"
#include "ParallelTasks.h"
#include "QDGuards.h"
#include "Ticks.h"

namespace {

constexpr UInt32 kSecondsFrom1904To1970 = 2082844800u;

// The page keeps the frozen flag to itself and offers no setter of it; its
// change operations read it to keep a frozen thumbnail.
struct ThumbFreezer : CPenList {
    static bool& Frozen(CPenList& page) { return page.*(&ThumbFreezer::mThumbFrozen); }
};

// A picture recorded from the pixels of a drawn offscreen image.
PicHandle RecordPixels(const LGWorld& drawn, const Rect& r) {
    LGWorld host(r);
    StGrafPortSaver saver(host.GetMacGWorld());
    PicHandle picture = OpenPicture(&r);
    if (picture == nullptr) return nullptr;
    CopyBits(GetPortBitMapForCopyBits(drawn.GetMacGWorld()), GetPortBitMapForCopyBits(host.GetMacGWorld()), &r, &r,
             srcCopy, nullptr);
    ClosePicture();
    return picture;
}

// Draws the whole page over r of a new white offscreen image.
std::unique_ptr<LGWorld> DrawPage(CPenList& page, const Rect& r, bool thinPens, int nibOverride,
                                  bool reduceToPixels = false) {
    auto world = std::make_unique<LGWorld>(r, 32, useTempMem);
    StGrafPortSaver saver(world->GetMacGWorld());
    StColorPenState state;
    CBoardImage image(&page);
    image.mShowBackdropMark = true;
    image.mThinPens = thinPens;
    image.mNibOverride = nibOverride;
    image.mReduceToPixels = reduceToPixels;
    image.DrawBoard(r.left, r.top, r.right, r.bottom, nullptr, false);
    return world;
}

}  // namespace

namespace PageImages {

CString GetTitle(const CPenList& page) {
    if (page.GetStoredTitle().Length() > 0) return page.GetStoredTitle();
    const UInt32 stamp = page.GetTimeStamp() != 0 ? page.GetTimeStamp() : GetDateTime();
    // The stamp counts local time, so the broken-down time is read as UTC.
    const std::time_t local = std::time_t(SInt64(stamp) - SInt64(kSecondsFrom1904To1970));
    std::tm parts{};
    gmtime_r(&local, &parts);
    return CString(MacRoman::FromUtf8(DateText::ShortDateTime(parts)));
}

Rect GetThumbRect(const CPenList& page) {
    const double a = page.GetMetrics().mAspect;
    const double box = double(kThumbWidth) / double(kThumbHeight);
    if (a == box) return Rect{0, 0, kThumbHeight, kThumbWidth};
    if (a < box) return Rect{0, 0, kThumbHeight, TruncateToInt16(a * kThumbHeight)};
    return Rect{0, 0, TruncateToInt16(kThumbWidth / a), kThumbWidth};
}

namespace {

// The page drawn at thumbnail size and recorded; reads the page only.
PicHandle DrawThumbPicture(CPenList& page) {
    StGrafPortSaver saver;
    StColorPenState state;
    const Rect r = GetThumbRect(page);
    // A thumbnail's pixel holds many samples of a heavy page.
    std::unique_ptr<LGWorld> drawn = DrawPage(page, r, true, 0, true);
    return RecordPixels(*drawn, r);
}

void SetThumbPicture(CPenList& page, PicHandle picture) {
    if (picture == nullptr) return;
    page.SetThumbnail(CPicRef(new CPicHandle(picture, true, false, false)));
}

}  // namespace

void MakeThumbImage(CPenList& page) {
    page.DumpThumbImage();
    SetThumbPicture(page, DrawThumbPicture(page));
}

void MakeThumbImages(const std::vector<CPenList*>& pages) {
    std::vector<CPenList*> alone;
    size_t samples = 0;
    for (CPenList* page : pages) {
        if (page == nullptr || page->GetThumbnail()->IsInMemory()) continue;
        if (page->GetBackdrop()->HoldsPicture()) {
            MakeThumbImage(*page);
        } else {
            alone.push_back(page);
            samples += page->GetPens().size();
        }
    }
    // A thread is worth making for about a millisecond of drawing, not for a few light pages.
    constexpr size_t kSamplesPerThread = 20000;
    // A board draw the projector asked to pass over is counted off by whichever draw comes next, on this
    // thread, as it always was.
    const size_t threads = gHackSuppressBoardImageDraw > 0
                               ? 1
                               : std::min(ParallelTasks::DefaultThreads(), 1 + samples / kSamplesPerThread);
    std::vector<PicHandle> pictures(alone.size(), nullptr);
    ParallelTasks::Run(
        alone.size(),
        [&](size_t i) {
            try {
                pictures[i] = DrawThumbPicture(*alone[i]);
            } catch (...) {
                pictures[i] = nullptr;
            }
        },
        threads);
    for (size_t i = 0; i < alone.size(); ++i) {
        alone[i]->DumpThumbImage();
        SetThumbPicture(*alone[i], pictures[i]);
    }
}

bool DrawThumbImage(CPenList& page, const Rect& bounds) {
    if (!page.GetThumbnail()->IsInMemory()) MakeThumbImage(page);
    return page.GetThumbnail()->DrawPicture(bounds);
}

void FreezeThumb(CPenList& page, bool freeze) {
    bool& frozen = ThumbFreezer::Frozen(page);
    if (frozen == freeze) return;
    if (freeze) {
        if (!page.GetThumbnail()->IsInMemory()) MakeThumbImage(page);
        page.GetThumbnail()->SetPurge(false);
        frozen = true;
    } else {
        frozen = false;
        page.DumpThumbImage();
    }
}

CPicRef MakeVectorImage(CPenList& page) {
    const Rect r = ViewServices::GetExportBounds(page.GetMetrics().mAspect, nullptr);
    std::unique_ptr<LGWorld> drawn = DrawPage(page, r, false, 2);
    PicHandle picture = RecordPixels(*drawn, r);
    ThrowIfNil_(picture);
    return CPicRef(new CPicHandle(picture, true, true, false));
}

std::unique_ptr<LGWorld> DrawExportImage(CPenList& page, const Rect& r) { return DrawPage(page, r, false, 0); }

}  // namespace PageImages
