// A print job of pages, one page a sheet under a header, at the best
// resolution the printer offers up to 400 dots an inch.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "LPrintout.h"
#include "StringListIDs.h"

class CCorvanePrintView;
class CPenList;
class CStdProgress;
class LPrintSpec;

class CCorvanePrintout : public LPrintout {
public:
    static constexpr ClassIDT class_ID = FourCC("TvPO");
    static constexpr ResIDT kResourceID = 3001;
    static constexpr double kMaxResolution = 400.0;

    explicit CCorvanePrintout(LStream* inStream);
    ~CCorvanePrintout() override;

    // The pages (not owned) print under inTitle; without inHighResolution at 72 dots an inch.
    // A long job shows its progress, and a job the user stops throws userCanceledErr.
    void GoPrint(ConstStringPtr inTitle, LPrintSpec& inSpec, const std::vector<CPenList*>& inPages,
                 bool inHighResolution);
    void CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels) override;
    void PrintPanel(const PanelSpec& inPanel, RgnHandle inSuperPrintRgn) override;

    // The resolution GoPrint would choose on the printer of the print settings.
    static int ChooseResolution(LPrintSpec& inSpec);
    // The choice itself, over what the printer answers: the count's status, the count, and resolution i (from 1).
    // Equal horizontal and vertical values up to 400 only; 0 when none fits; an error ends the search.
    using ResolutionAt = std::function<OSStatus(UInt32 inIndex, double& outH, double& outV)>;
    static int PickResolution(OSStatus inCountStatus, UInt32 inCount, const ResolutionAt& inResolutionAt);

private:
    std::vector<CPenList*> mPages;
    CCorvanePrintView* mPrintView = nullptr;
    ConstStringPtr mTitle = nullptr;
    std::unique_ptr<CStdProgress> mProgress;
};

// Sets the job's resolution; a value below 1 becomes 72. Errors are ignored: the answer is the value set.
int SetPrintResolution(LPrintSpec& ioSpec, int inDPI);
