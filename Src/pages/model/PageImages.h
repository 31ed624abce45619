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
// Draws the page into a new purgeable thumbnail picture without disk copy.
// A failure to make an offscreen image propagates.
void MakeThumbImage(CPenList& page);
// Makes the thumbnails that the pages lack in memory, several at once: the pages
// are drawn on worker threads while this thread waits, so they are only read
// meanwhile. A page with a backdrop picture is drawn on this thread, since pages
// may share a picture. A page that fails gets no thumbnail here; drawing it makes
// one or reports the failure, as before.
void MakeThumbImages(const std::vector<CPenList*>& pages);
// Draws the thumbnail scaled into bounds of the current port, making it first
// when it is not in memory; false when nothing could be drawn.
bool DrawThumbImage(CPenList& page, const Rect& bounds);
// While frozen, changes of the page keep the thumbnail; unfreezing drops it.
void FreezeThumb(CPenList& page, bool freeze);

// A picture of the whole page at the export size, with square nibs, purgeable
// and written to a temporary disk copy. The caller owns the reference.
CPicRef MakeVectorImage(CPenList& page);

// The whole page drawn over r of a new white 32-bit offscreen image, as the
// export writes it. A failure to make the image propagates.
std::unique_ptr<LGWorld> DrawExportImage(CPenList& page, const Rect& r);

}  // namespace PageImages
