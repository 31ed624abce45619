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

// A page's thumbnail: its pixels as drawn, and the picture recorded from them.
struct SThumb {
    std::unique_ptr<LGWorld> pixels;
    PicHandle picture = nullptr;
};

// The page drawn at thumbnail size and recorded; reads the page only.
SThumb DrawThumb(CPenList& page) {
    StGrafPortSaver saver;
    StColorPenState state;
    const Rect r = GetThumbRect(page);
    SThumb thumb;
    // A thumbnail's pixel holds many samples of a heavy page.
    thumb.pixels = DrawPage(page, r, true, 0, true);
    thumb.picture = RecordPixels(*thumb.pixels, r);
    return thumb;
}

// The page takes the picture; the pixels go where they are kept.
void SetThumb(CPenList& page, SThumb thumb, ThumbPixels* keep) {
    if (thumb.picture == nullptr) return;
    page.SetThumbnail(CPicRef(new CPicHandle(thumb.picture, true, false, false)));
    if (keep != nullptr) keep->Keep(page, std::move(thumb.pixels));
}

void MakeThumb(CPenList& page, ThumbPixels* keep) {
    page.DumpThumbImage();
    SetThumb(page, DrawThumb(page), keep);
}

// The thumbnail in memory, unpacked into an image of its frame; nullptr where that image cannot be
// had, and the picture is drawn as it is.
std::unique_ptr<LGWorld> UnpackThumb(CPenList& page) {
    const Rect frame = page.GetThumbnail()->GetPicFrame();
    if (::EmptyRect(&frame)) return nullptr;
    try {
        auto pixels = std::make_unique<LGWorld>(frame, 32, useTempMem);
        StGrafPortSaver saver(pixels->GetMacGWorld());
        StColorPenState state;
        if (!page.GetThumbnail()->DrawPicture(frame)) return nullptr;
        return pixels;
    } catch (const LGWorldError&) {
        return nullptr;
    }
}

}  // namespace

size_t ThumbPixels::Bytes() const { return mPixels == nullptr ? 0 : mPixels->PixelBytes(); }

void ThumbPixels::Release() {
    mPixels.reset();
    mPictureID = 0;
}

bool ThumbPixels::AreOf(const CPenList& page) const {
    const CPicRef& thumb = page.GetThumbnail();
    return mPixels != nullptr && thumb->IsInMemory() && thumb->GetID() == mPictureID;
}

bool ThumbPixels::Draw(const CPenList& page, const Rect& bounds) const {
    if (!AreOf(page)) return false;
    Rect frame;
    mPixels->GetBounds(frame);
    GrafPtr port = GetQDPort();
    if (port == nullptr) return false;
    // As the picture draws its pixels: black on white, copied over the bounds.
    RGBForeColor(&QDColors::kBlack);
    RGBBackColor(&QDColors::kWhite);
    CopyBits(GetPortBitMapForCopyBits(mPixels->GetMacGWorld()), GetPortBitMapForCopyBits(port), &frame, &bounds,
             srcCopy, nullptr);
    return true;
}

void ThumbPixels::Keep(const CPenList& page, std::unique_ptr<LGWorld> pixels) {
    mPixels = std::move(pixels);
    mPictureID = mPixels != nullptr ? page.GetThumbnail()->GetID() : 0;
}

void MakeThumbImage(CPenList& page) { MakeThumb(page, nullptr); }

void MakeThumbImages(const std::vector<ThumbRequest>& requests) {
    std::vector<ThumbRequest> alone;
    size_t samples = 0;
    for (const ThumbRequest& request : requests) {
        CPenList* page = request.page;
        if (page == nullptr) continue;
        if (page->GetThumbnail()->IsInMemory()) {
            if (request.keep != nullptr && !request.keep->AreOf(*page)) request.keep->Keep(*page, UnpackThumb(*page));
            continue;
        }
        if (page->GetBackdrop()->HoldsPicture()) {
            MakeThumb(*page, request.keep);
        } else {
            alone.push_back(request);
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
    std::vector<SThumb> thumbs(alone.size());
    ParallelTasks::Run(
        alone.size(),
        [&](size_t i) {
            try {
                thumbs[i] = DrawThumb(*alone[i].page);
            } catch (...) {
                thumbs[i] = SThumb{};
            }
        },
        threads);
    for (size_t i = 0; i < alone.size(); ++i) {
        alone[i].page->DumpThumbImage();
        SetThumb(*alone[i].page, std::move(thumbs[i]), alone[i].keep);
    }
}

bool IsMet(const ThumbRequest& request) {
    if (request.page == nullptr) return true;
    if (!request.page->GetThumbnail()->IsInMemory()) return false;
    return request.keep == nullptr || request.keep->AreOf(*request.page);
}

bool DrawThumbImage(CPenList& page, const Rect& bounds, ThumbPixels* keep) {
    if (keep == nullptr) {
        if (!page.GetThumbnail()->IsInMemory()) MakeThumbImage(page);
        return page.GetThumbnail()->DrawPicture(bounds);
    }
    if (keep->Draw(page, bounds)) return true;
    // A thumbnail made here keeps the pixels it was drawn in; one made before is drawn from its picture,
    // which costs no more than unpacking it, and is unpacked in idle time.
    if (!page.GetThumbnail()->IsInMemory()) {
        MakeThumb(page, keep);
        if (keep->Draw(page, bounds)) return true;
    }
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
