// Pages made from pictures (screen grabs, imported images), and the backdrop
// pictures of a document's pages as one set.
#pragma once

#include <span>

#include "Pictures.h"

class CPenList;

namespace PicturePages {

// A new page, sized to the picture, whose backdrop is the picture. The page
// takes the handle over; the picture is purgeable with a disk copy, so a
// large grab may leave memory and come back when it is drawn.
CPenList* MakePicturePage(PicHandle inPicture);

// Whether any of the pages has a backdrop picture, its bytes perhaps released.
bool AnyHasBackdrop(std::span<CPenList* const> inPages);

// Each page gets an empty backdrop of its own; the pictures go with their last holder.
void RemoveBackdrops(std::span<CPenList* const> inPages);

}  // namespace PicturePages
