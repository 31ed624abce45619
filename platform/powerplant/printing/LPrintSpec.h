// What a print job is set to: the printer or the PDF file it goes to, the
// paper and its orientation and margins, the resolution, and the pages and
// copies asked for. Its print record is the opaque block that documents and
// the preferences keep; a record this program did not write (one of the
// original's) gives the defaults. Rectangles are in dots at the resolution:
// the page rectangle is the printable area at (0, 0), and the paper rectangle
// the whole sheet around it, so its top-left is at or above and left of 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ToolboxTypes.h"

class QPrinter;

// The Printing Manager's result for a job that cannot start or fails (kPMNotImplemented is a toolbox code).
constexpr OSStatus kPMGeneralError = -30870;
// This program's own result for a job with no printer chosen where the system has none set up.
constexpr OSStatus kPMNoPrinterSetUp = -30890;

class LPrintSpec {
public:
    LPrintSpec();
    ~LPrintSpec();
    LPrintSpec(const LPrintSpec&) = delete;
    LPrintSpec& operator=(const LPrintSpec&) = delete;

    // Made on first use from the record.
    QPrinter& GetPrinter();

    void GetPageRect(Rect& outRect);
    void GetPaperRect(Rect& outRect);

    // The pages (from 1) and copies of the next job; the print dialog may set them too.
    void SetPrintJobParams(SInt16 inFirstPage, SInt16 inLastPage, SInt16 inCopies);
    SInt16 GetFirstPage();
    SInt16 GetLastPage();

    std::vector<UInt8> GetPrintRecord();
    void SetPrintRecord(const std::vector<UInt8>& inRecord);

    // Where the job goes: a print queue by name, or a PDF file (a path) in place of any printer.
    void SetPrinterName(const std::string& inName);
    void SetOutputFile(const std::string& inPath);
    std::string GetOutputFile();
    // What the job is called in the print queue and the PDF's title (UTF-8): the document's name.
    void SetJobName(const std::string& inName);
    // The queue asked for is not among the system's printers (the job would go nowhere).
    bool IsPrinterMissing();

    // The printer's resolutions as PMPrinterGetIndexedPrinterResolution counts them, from 1.
    OSStatus GetPrinterResolutionCount(UInt32& outCount);
    OSStatus GetIndexedPrinterResolution(UInt32 inIndex, double& outHorizontal, double& outVertical);
    // PMSetResolution and PMSessionValidatePageFormat in one: the job draws at that many dots an inch.
    OSStatus SetResolution(int inDPI);
    int GetResolution();

    // Between the start and the end of a print session the printer stays made.
    void BeginSession() { ++mSessionDepth; }
    void EndSession() { --mSessionDepth; }
    bool IsSessionOpen() const { return mSessionDepth > 0; }

private:
    std::vector<int> Resolutions();

    std::unique_ptr<QPrinter> mPrinter;
    std::vector<UInt8> mRecord;  // applied when the printer is made
    std::string mMissingPrinter;
    int mSessionDepth = 0;
};

// A print session on the print settings for the guard's life (StPrintSession).
class StPrintSession {
public:
    explicit StPrintSession(LPrintSpec& inSpec) : mSpec(inSpec) { mSpec.BeginSession(); }
    ~StPrintSession() { mSpec.EndSession(); }
    StPrintSession(const StPrintSession&) = delete;
    StPrintSession& operator=(const StPrintSession&) = delete;

private:
    LPrintSpec& mSpec;
};
