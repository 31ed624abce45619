// What the print preview needs of the document it previews: its print
// settings, the pages the print preferences choose, page setup, the
// choice of pages, and the name its sheets carry. The document implements it.
#pragma once

#include <vector>

#include "ToolboxTypes.h"

class CPenList;
class LCommander;
class LPrintSpec;

class APrintDocument {
public:
    virtual ~APrintDocument() = default;
    virtual LPrintSpec& GetPrintSpec() = 0;
    // The pages of the print preferences' choice; throws without a board manager.
    virtual std::vector<CPenList*> GetPagesToPrint() = 0;
    // The page setup dialog; true when confirmed (the record is kept).
    virtual bool TryPageSetup() = 0;
    // The dialog of the pages to print under inSuper; true when confirmed (the preferences are saved).
    virtual bool AskPagesToPrint(LCommander* inSuper) = 0;
    virtual StringPtr GetPrintTitle(Str255 outTitle) const = 0;
    // The commander the preview runs under.
    virtual LCommander* GetPrintCommander() = 0;
};
