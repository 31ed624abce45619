/*
 * Collects stream data in memory first, because the dictionary with its /Length goes out before
 * the bytes it measures. Raw bytes and image drawing commands append to the same buffer. Purging
 * drops that buffer; from then on appends are ignored and the data counts as empty.
 */
#include "CPDFStreamObj.h"

#include <ostream>

#include "CPDFImageXObj.h"
#include "CPDFWriterSession.h"
#include "PDFImagePlacement.h"

CPDFStreamObj::CPDFStreamObj(CPDFWriterSession& session)
    : CPDFObj(session), mData(std::make_unique<std::ostringstream>()) {}

CPDFStreamObj::~CPDFStreamObj() = default;

void CPDFStreamObj::WriteObjDictBody() {
    CPDFObj::WriteObjDictBody();
    const auto length = mData ? mData->view().size() : 0;
    // The count takes in the carriage return written after the data.
    mStream << "/Length " << length + 1 << pdf_eol;
}

void CPDFStreamObj::WriteObjBody() {
    mStream << "stream\r\n";
    WriteStreamData();
    mStream << pdf_eol << "endstream" << pdf_eol;
}

void CPDFStreamObj::PurgeContents() {
    CPDFObj::PurgeContents();
    mData.reset();
}

void CPDFStreamObj::AppendImageDrawingCommands(CPDFImageXObj* image, unsigned long width, unsigned long height) {
    unsigned long pageWidth = 0;
    unsigned long pageHeight = 0;
    mSession.GetPageDimensions(pageWidth, pageHeight);
    const auto place = PDFLayout::PlaceImage(UInt32(width), UInt32(height), UInt32(pageWidth), UInt32(pageHeight),
                                             UInt32(mSession.GetBorderWidth()));
    if (!mData) return;
    std::ostream& out = *mData;
    // The q and Q pair saves and restores the graphics state, so the image's scaling does not
    // carry over to later drawing.
    out << 'q' << pdf_eol;
    // An image is painted into a unit square, so the matrix scales it to the placed size and moves
    // its lower left corner.
    out << place.width << " 0 0 " << place.height << ' ' << place.x << ' ' << place.y << " cm" << pdf_eol;
    out << image->GetName() << " Do" << pdf_eol;
    out << 'Q';
    if (mSession.GetBoxImages()) {
        const unsigned long setWidth = mSession.GetImageBoxLineWidth();
        const SInt64 lw = setWidth == 0 ? 1 : SInt64(UInt32(setWidth));
        // Signed, so a line wider than the border gives a frame that runs off
        // the page rather than a wrapped-around coordinate.
        out << pdf_eol << 'q' << pdf_eol << "0.0 0.0 0.0 RG" << pdf_eol << lw << " w" << pdf_eol;
        // The frame stands lw + 2 units outside the image on each side: with lw 2, an image at 20,
        // 30 of 100 by 50 gives 16 26 108 58.
        out << SInt64(place.x) - lw - 2 << ' ' << SInt64(place.y) - lw - 2 << ' ' << SInt64(place.width) + 2 * lw + 4
            << ' ' << SInt64(place.height) + 2 * lw + 4 << " re" << pdf_eol;
        out << 'S' << pdf_eol << 'Q';
    }
}

std::ostringstream* CPDFStreamObj::GetObjStream() { return mData.get(); }

void CPDFStreamObj::SetStreamData(const char* data, unsigned long length) {
    if (mData) mData->write(data, std::streamsize(length));
}

void CPDFStreamObj::WriteStreamData() {
    if (!mData) return;
    const auto data = mData->view();
    mStream.write(data.data(), std::streamsize(data.size()));
}
