/*
 * Drives one document through a fixed sequence: BeginPDFDoc, the pages, then EndPDFDoc. At most
 * one page is open at a time; starting another page or ending the document closes it, which writes
 * it out and frees its data. The catalog and page tree wait until the end, since pages are still
 * being added to them. The offsets noted as objects go out feed the cross-reference table, whose
 * own position is kept for the startxref lines.
 */
#include "CStreamingPDFWriter.h"

#include <cstdio>
#include <ostream>

#include "CPDFCatObj.h"
#include "CPDFFontObj.h"
#include "CPDFPageObj.h"
#include "CPDFWriterException.h"
#include "JPEGSizer.h"

CStreamingPDFWriter::CStreamingPDFWriter(std::ostream& out)
    : mSession(out), mCatalog(std::make_unique<CPDFCatObj>(mSession)) {}

CStreamingPDFWriter::~CStreamingPDFWriter() = default;

void CStreamingPDFWriter::BeginPDFDoc() {
    mDocBegun = true;
    WriteDocStart();
}

void CStreamingPDFWriter::EndPDFDoc() {
    EndPDFPage();
    mCatalog->WriteToPDFStream();
    mCatalog->WritePagesToStream();
    // Covers a font that no page has written, for example when the document has no pages. It must
    // go out before the table, which needs its offset.
    if (CPDFFontObj* font = GetSharedFontObj()) font->WriteToPDFStream();
    WriteCrossRef();
    WriteTrailer();
    WriteStartXRef();
    WriteEOF();
    mDocBegun = false;
}

CPDFPageObj* CStreamingPDFWriter::BeginPDFPage() {
    if (!mDocBegun) throw CPDFWriterException(err_AssertFailed);
    EndPDFPage();
    auto page = std::make_unique<CPDFPageObj>(mSession, nullptr);
    CPDFPageObj* made = page.get();
    // Ownership moves to the catalog here, so mCurPage only borrows the page.
    mCatalog->AppendPage(std::move(page));
    mCurPage = made;
    return made;
}

void CStreamingPDFWriter::EndPDFPage() {
    if (!mCurPage) return;
    CPDFPageObj* page = mCurPage;
    // Cleared first: a page whose writing failed is not written again.
    mCurPage = nullptr;
    // The header line is page content, so it has to be added before the page is written, and the
    // data can be purged only after that.
    page->WritePageHeader();
    page->WriteToPDFStream();
    page->PurgeContents();
}

void CStreamingPDFWriter::AppendJPEGPage(const char* data, unsigned long length) {
    AppendJPEGPage(data, length, std::string());
}

void CStreamingPDFWriter::AppendJPEGPage(const char* data, unsigned long length, const std::string& header) {
    JPEGFrameInfo frame;
    // A frame of zero lines or samples (size given later by a DNL marker) has
    // no size to place, and a PDF image of size 0 is invalid; a component
    // count other than gray, RGB or CMYK has no device colour space.
    if (JPEGReadFrameInfo(data, length, frame) != 0 || frame.width == 0 || frame.height == 0 ||
        (frame.components != 1 && frame.components != 3 && frame.components != 4)) {
        throw CPDFWriterException(kPDFErrNotJPEG);
    }
    // The image has been checked by now, so a rejected one leaves no blank page behind and does
    // not close a page that is open.
    CPDFPageObj* page = BeginPDFPage();
    if (!page) throw CPDFWriterException(err_NilPointer);
    if (!header.empty()) page->SetPageSpecificHeaderString(header);
    page->AddJPEGtoPage(data, length, frame.width, frame.height, true, frame.components, frame.adobeMarked);
    EndPDFPage();
}

void CStreamingPDFWriter::AppendBlankPage() {
    BeginPDFPage();
    EndPDFPage();
}

void CStreamingPDFWriter::SetLandscapeOrientation() { mSession.SetLandscapeOrientation(); }

void CStreamingPDFWriter::SetPageDimensions(long width, long height) {
    mSession.SetPageDimensions(static_cast<unsigned long>(width), static_cast<unsigned long>(height));
}

void CStreamingPDFWriter::SetBorderWidth(unsigned long width) { mSession.SetBorderWidth(width); }

void CStreamingPDFWriter::SetAsciiEncode(bool encode) { mSession.SetAsciiEncode(encode); }

void CStreamingPDFWriter::SetBoxImages(bool box) { mSession.SetBoxImages(box); }

void CStreamingPDFWriter::SetImageBoxLineWidth(unsigned long width) { mSession.SetImageBoxLineWidth(width); }

void CStreamingPDFWriter::SetPageString(const std::string& label) {
    mSession.SetPageString(label);
    // Header text needs a font to be set in, so the first text that is set creates it.
    if (!GetSharedFontObj()) CreateSharedFontObj();
}

void CStreamingPDFWriter::SetCommonHeaderString(const std::string& header) {
    mSession.SetCommonHeaderString(header);
    if (!GetSharedFontObj()) CreateSharedFontObj();
}

void CStreamingPDFWriter::SetCommonHeaderSepString(const std::string& separator) {
    mSession.SetCommonHeaderSepString(separator);
}

CPDFFontObj* CStreamingPDFWriter::GetSharedFontObj() { return mSession.GetSharedFontObj(); }

CPDFFontObj* CStreamingPDFWriter::CreateSharedFontObj() {
    CPDFFontObj* font = mFonts.emplace_back(std::make_unique<CPDFFontObj>(mSession)).get();
    // Marked as shared so that a page listing it as a resource does not take ownership; mFonts
    // keeps it alive instead.
    font->SetShared();
    mSession.SetSharedFontObj(font);
    return font;
}

CPDFCatObj* CStreamingPDFWriter::GetCatObj() { return mCatalog.get(); }

CPDFPageObj* CStreamingPDFWriter::GetCurPageObj() { return mCurPage; }

void CStreamingPDFWriter::WriteDocStart() {
    std::ostream& out = mSession.GetStream();
    // The comment line of bytes above 127 tells file transfer tools that the file is binary.
    out << "%PDF-1.4" << pdf_eol << "%\xE2\xE3\xCF\xD3" << pdf_eol;
}

void CStreamingPDFWriter::WriteCrossRef() {
    std::ostream& out = mSession.GetStream();
    // Taken before the first byte of the table, as startxref must point at the xref keyword.
    mXRefOffset = TellPDFOffset(out);
    // The extra one is entry 0, the head of the free list: with three objects the table has four
    // entries.
    out << "xref 0 " << mSession.LastObjIDUsed() + 1 << pdf_eol;
    out << "0000000000 65535 f " << pdf_eol;
    CPDFWriterSession::iterator end;
    for (auto it = mSession.GetObjListItors(end); it != end; ++it) {
        char entry[32];
        if (*it) {
            // These 19 characters and the one-character line end make the 20 bytes that every
            // table entry must have, since readers find entries by multiplying.
            std::snprintf(entry, sizeof entry, "%010lu 00000 n ", static_cast<unsigned long>((*it)->GetOffset()));
        } else {
            // A deleted object still needs its entry, marked free, or the entries after it would
            // belong to the wrong numbers.
            std::snprintf(entry, sizeof entry, "0000000000 65535 f ");
        }
        out << entry << pdf_eol;
    }
}

void CStreamingPDFWriter::WriteStartXRef() {
    std::ostream& out = mSession.GetStream();
    out << "startxref" << pdf_eol << mXRefOffset << pdf_eol;
}

void CStreamingPDFWriter::WriteTrailer() {
    std::ostream& out = mSession.GetStream();
    out << "trailer" << pdf_eol << "<< /Size " << mSession.LastObjIDUsed() + 1 << pdf_eol;
    out << "/Root ";
    mCatalog->WriteRefToSelf() << pdf_eol;
    out << ">>" << pdf_eol;
}

void CStreamingPDFWriter::WriteEOF() { mSession.GetStream() << "%%EOF" << pdf_eol; }
