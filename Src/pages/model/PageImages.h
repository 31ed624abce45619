// A page's title, its cached thumbnail and its full-size picture: what the
// snapshot list, drags, printouts, the clipboard and the export show of a page.
#pragma once

#include <memory>
#include <vector>

#include "CPicRef.h"
#include "CString.h"
#include "LGWorld.h"
#include "QuickDraw.h"

class CPenList;

namespace PageImages {

// The box every thumbnail fits in.
constexpr SInt16 kThumbWidth = 100;
constexpr SInt16 kThumbHeight = 76;

// The stored title, or one made from the time stamp (now when there is none):
// the short date, a blank, the time with seconds. A made title is not stored.
CString GetTitle(const CPenList& page);

// The thumbnail rectangle at the origin, of the page's physical aspect.
Rect GetThumbRect(const CPenList& page);
// A thumbnail's pixels, kept beside its packed picture by a view that draws the
// thumbnail again and again, so that drawing it copies them rather than
// unpacking the picture. They stand for the one picture they were taken from:
// once the page's thumbnail is made anew (the page changed) or is gone, they are
// not drawn, and the picture is drawn until new pixels are kept.
class ThumbPixels {
public:
    bool IsKept() const { return mPixels != nullptr; }
    // Whether they are the pixels of the page's thumbnail as it is.
    bool AreOf(const CPenList& page) const;
    // The memory the pixels take.
    size_t Bytes() const;
    void Release();

    // Draws the kept pixels scaled into bounds of the current port, as drawing the
    // page's thumbnail would; false (nothing drawn) unless they are the pixels of the
    // page's thumbnail as it is.
    bool Draw(const CPenList& page, const Rect& bounds) const;
    // Keeps pixels drawn for the page's thumbnail as it is.
    void Keep(const CPenList& page, std::unique_ptr<LGWorld> pixels);

private:
    SInt32 mPictureID = 0;
    std::unique_ptr<LGWorld> mPixels;
};

// Draws the page into a new purgeable thumbnail picture without disk copy.
// A failure to make an offscreen image propagates.
void MakeThumbImage(CPenList& page);
// A page whose thumbnail is wanted, and where its pixels are kept (or nullptr).
struct ThumbRequest {
    CPenList* page;
    ThumbPixels* keep = nullptr;
};
// Makes the thumbnails that the pages lack in memory, several at once: the pages
// are drawn on worker threads while this thread waits, so they are only read
// meanwhile. A page with a backdrop picture is drawn on this thread, since pages
// may share a picture. A page that fails gets no thumbnail here; drawing it makes
// one or reports the failure, as before. The pixels drawn are kept where asked,
// and a thumbnail already made is unpacked where its pixels are asked for.
void MakeThumbImages(const std::vector<ThumbRequest>& requests);
// Whether the request has what it asks for: the thumbnail, and its pixels where they are kept.
bool IsMet(const ThumbRequest& request);
// Draws the thumbnail scaled into bounds of the current port, making it first
// when it is not in memory; false when nothing could be drawn. With keep, the
// pixels kept there are drawn when they are the thumbnail's, and a thumbnail
// made here keeps its pixels there for the next draw.
bool DrawThumbImage(CPenList& page, const Rect& bounds, ThumbPixels* keep = nullptr);
// While frozen, changes of the page keep the thumbnail; unfreezing drops it.
void FreezeThumb(CPenList& page, bool freeze);

// A picture of the whole page at the export size, with square nibs, purgeable
// and written to a temporary disk copy. The caller owns the reference.
CPicRef MakeVectorImage(CPenList& page);

// The whole page drawn over r of a new white 32-bit offscreen image, as the
// export writes it. A failure to make the image propagates.
std::unique_ptr<LGWorld> DrawExportImage(CPenList& page, const Rect& r);

}  // namespace PageImages
