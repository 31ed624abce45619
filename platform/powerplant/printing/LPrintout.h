// The top view of a print job: a view the size of the whole sheet that
// is drawn once for every panel (sheet) of the job, onto the printer or a
// PDF file, at the job's resolution (one unit a dot). Subclasses say how many
// panels there are and set up each one before it is drawn.
#pragma once

#include "LView.h"
#include "PaneTypes.h"

class LPrintSpec;
class QPrinter;

class LPrintout : public LView {
public:
    static constexpr ClassIDT class_ID = FourCC("prnt");

    LPrintout();
    explicit LPrintout(LStream* inStream);
    ~LPrintout() override;

    // The printout of a view resource (its top object a printout).
    static LPrintout* CreatePrintout(ResIDT inID);

    void SetPrintSpec(LPrintSpec& inSpec) { mPrintSpec = &inSpec; }
    LPrintSpec* GetPrintSpec() const { return mPrintSpec; }

    // Prints the panels within the print settings' page range. Throws fnfErr when the PDF file's
    // folder is missing, kPMGeneralError when the job cannot start or the printer fails.
    void DoPrintJob();
    bool IsPrinting() const { return mJobPort != nullptr; }

    virtual void CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels);
    // Draws the printout's panes onto the sheet.
    virtual void PrintPanel(const PanelSpec& inPanel, RgnHandle inSuperPrintRgn);

    GrafPtr GetMacPort() const override { return mJobPort; }

private:
    void PrintPages(QPrinter& inPrinter);

    LPrintSpec* mPrintSpec = nullptr;
    GrafPtr mJobPort = nullptr;
};
