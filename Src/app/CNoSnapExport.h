// The export service until pictures can be written: page drags do not
// start, image export answers with the error beep, and nothing is imported,
// so a command or drop that needs it does nothing to the document.
#pragma once

#include "SnapServices.h"

class CNoSnapExport : public ASnapExport {
public:
    bool HandleDrag(LPane*, const SMouseDownEvent&, CSnapGroup*, bool* outToTrash) override;
    bool HandlePageDrag(LPane*, const SMouseDownEvent&, CBoardImage*, const Rect&, bool* outToTrash) override;
    void ExportImage(LCommander*, CPenList*) override { SnapServices::Beep(); }
    void ExportImages(LCommander*, const std::vector<CPenList*>&) override { SnapServices::Beep(); }
    bool ImportImage(LCommander*, PicHandle* outPicture) override;
    bool ImportImage(LCommander*, const std::filesystem::path&, PicHandle* outPicture) override;
};
