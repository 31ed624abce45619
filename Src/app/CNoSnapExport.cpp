/*
 * Refuses page drags and image imports by returning false. The caller's result, if a pointer was
 * given, is cleared first, so no stale trash flag or picture handle is taken for an outcome.
 */
#include "CNoSnapExport.h"

bool CNoSnapExport::HandleDrag(LPane*, const SMouseDownEvent&, CSnapGroup*, bool* outToTrash) {
    if (outToTrash != nullptr) *outToTrash = false;
    return false;
}

bool CNoSnapExport::HandlePageDrag(LPane*, const SMouseDownEvent&, CBoardImage*, const Rect&, bool* outToTrash) {
    if (outToTrash != nullptr) *outToTrash = false;
    return false;
}

bool CNoSnapExport::ImportImage(LCommander*, PicHandle* outPicture) {
    if (outPicture != nullptr) *outPicture = nullptr;
    return false;
}

bool CNoSnapExport::ImportImage(LCommander*, const std::filesystem::path&, PicHandle* outPicture) {
    if (outPicture != nullptr) *outPicture = nullptr;
    return false;
}
