// The export service as the panes and the document use it: the Save dialog
// with its format list and the export of the pages chosen (a progress window
// while it lasts), the choice of a picture file to import, and the export
// formats following the preferences, and the drags of pages out of the views.
#pragma once

#include "AlertIDs.h"
#include "CExportGraphics.h"
#include "LListener.h"
#include "SnapServices.h"
#include "StringListIDs.h"

class CAppSnapExport : public ASnapExport, public LListener {
public:
    CAppSnapExport() = default;

    CExportGraphics& GetGraphics() { return mGraphics; }

    // msg_PrefsChanged with the CCorvanePrefs: the export and drag formats follow, and whether
    // an export asks for its format's settings.
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    bool HandleDrag(LPane* source, const SMouseDownEvent& mouseDown, CSnapGroup* group, bool* outToTrash) override;
    bool HandlePageDrag(LPane* source, const SMouseDownEvent& mouseDown, CBoardImage* renderer, const Rect& outline,
                        bool* outToTrash) override;
    void ExportImage(LCommander* commander, CPenList* page) override;
    void ExportImages(LCommander* commander, const std::vector<CPenList*>& pages) override;
    bool ImportImage(LCommander* commander, PicHandle* outPicture) override;
    bool ImportImage(LCommander* commander, const std::filesystem::path& file, PicHandle* outPicture) override;

private:
    CExportGraphics mGraphics;
    bool mAskSettings = true;
};
