#include "PicturePages.h"

#include "CPenList.h"
#include "CPicRef.h"

namespace PicturePages {

CPenList* MakePicturePage(PicHandle inPicture) {
    // The reference made here lets go when the page holds its own.
    const CPicRef picture(new CPicHandle(inPicture, true, true, false));
    return new CPenList(picture);
}

bool AnyHasBackdrop(std::span<CPenList* const> inPages) {
    for (const CPenList* page : inPages) {
        if (page != nullptr && page->GetBackdrop()->HasPicture()) return true;
    }
    return false;
}

void RemoveBackdrops(std::span<CPenList* const> inPages) {
    for (CPenList* page : inPages) {
        if (page != nullptr) page->SetBackdrop(CPicRef());
    }
}

}  // namespace PicturePages
