// Writes a PDF 1.4 file of JPEG pages to an output stream as it goes: each
// page and its objects are written and their data released when the page
// ends; the catalog, page tree, cross-reference table and trailer follow in
// EndPDFDoc. The stream must give byte offsets from the start of the file.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "CPDFWriterSession.h"

class CPDFCatObj;
class CPDFFontObj;
class CPDFPageObj;

class CStreamingPDFWriter {
public:
    explicit CStreamingPDFWriter(std::ostream& out);
    virtual ~CStreamingPDFWriter();
    CStreamingPDFWriter(const CStreamingPDFWriter&) = delete;
    CStreamingPDFWriter& operator=(const CStreamingPDFWriter&) = delete;

    virtual void BeginPDFDoc();
    virtual void EndPDFDoc();
    virtual CPDFPageObj* BeginPDFPage();
    virtual void EndPDFPage();
    // Throws CPDFWriterException(kPDFErrNotJPEG) before making anything when
    // the data is not a JPEG whose size can be read, or whose colours are not
    // gray, RGB or CMYK.
    virtual void AppendJPEGPage(const char* data, unsigned long length);
    virtual void AppendJPEGPage(const char* data, unsigned long length, const std::string& header);
    virtual void AppendBlankPage();

    // Settings; they must not change while a page is open.
    virtual void SetLandscapeOrientation();
    virtual void SetPageDimensions(long width, long height);
    virtual void SetBorderWidth(unsigned long width);
    virtual void SetAsciiEncode(bool encode);
    virtual void SetBoxImages(bool box);
    virtual void SetImageBoxLineWidth(unsigned long width);
    virtual void SetPageString(const std::string& label);
    virtual void SetCommonHeaderString(const std::string& header);
    virtual void SetCommonHeaderSepString(const std::string& separator);

    virtual CPDFFontObj* GetSharedFontObj();
    // Makes a new shared font on every call; the header setters call it only
    // when there is none yet.
    virtual CPDFFontObj* CreateSharedFontObj();
    virtual CPDFCatObj* GetCatObj();
    virtual CPDFPageObj* GetCurPageObj();

    virtual void WriteDocStart();
    virtual void WriteCrossRef();
    virtual void WriteStartXRef();
    virtual void WriteTrailer();
    virtual void WriteEOF();

private:
    CPDFPageObj* mCurPage = nullptr;
    bool mDocBegun = false;
    CPDFWriterSession mSession;
    UInt32 mXRefOffset = 0;
    // Declared after the session, so they are deleted first.
    std::unique_ptr<CPDFCatObj> mCatalog;
    // Earlier shared fonts stay alive: pages may still list them.
    std::vector<std::unique_ptr<CPDFFontObj>> mFonts;
};
