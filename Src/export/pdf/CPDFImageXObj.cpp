/*
 * Describes JPEG images as PDF image objects and builds the streams that draw them. The dictionary
 * comes from the values given to AddImageInfo, so that call must precede writing; the image data
 * itself stays JPEG, which the PDF reader decodes.
 */
#include "CPDFImageXObj.h"

#include <ostream>

#include "CPDFWriterSession.h"

namespace {

const char* ColourSpaceName(unsigned components) {
    switch (components) {
        case 1:
            return "/DeviceGray";
        case 4:
            return "/DeviceCMYK";
        // Any count other than 1 or 4 ends up as RGB.
        default:
            return "/DeviceRGB";
    }
}

}  // namespace

CPDFXObj::CPDFXObj(CPDFWriterSession& session) : CPDFStreamObj(session) {}

CPDFXObj::~CPDFXObj() = default;

void CPDFXObj::WriteObjType() { mStream << "/Type /XObject" << pdf_eol; }

void CPDFXObj::WriteResourceType() { mStream << "/XObject "; }

CPDFImageXObj::CPDFImageXObj(CPDFWriterSession& session) : CPDFXObj(session) { SetName(session.GetNextImageName()); }

CPDFImageXObj::~CPDFImageXObj() = default;

void CPDFImageXObj::WriteObjDictBody() {
    CPDFStreamObj::WriteObjDictBody();
    mStream << "/Width " << mWidth << pdf_eol;
    mStream << "/Height " << mHeight << pdf_eol;
    mStream << "/BitsPerComponent 8" << pdf_eol;
    mStream << "/ColorSpace " << ColourSpaceName(mComponents) << pdf_eol;
    // Adobe's writers store CMYK samples inverted, and say so by their segment.
    if (mComponents == 4 && mAdobeMarked) mStream << "/Decode [1 0 1 0 1 0 1 0]" << pdf_eol;
    // Filters are listed in the order a reader undoes them: ASCII85 text first, then JPEG. The
    // session flag must be the same as when CPDFPageObj::AddJPEGtoPage stored the data, or the
    // filter won't match the bytes.
    if (mSession.GetAsciiEncode()) {
        mStream << "/Filter [/ASCII85Decode /DCTDecode]" << pdf_eol;
    } else {
        mStream << "/Filter /DCTDecode" << pdf_eol;
    }
}

void CPDFImageXObj::WriteObjType() {
    CPDFXObj::WriteObjType();
    mStream << "/Subtype /Image" << pdf_eol;
}

void CPDFImageXObj::AddImageInfo(unsigned long width, unsigned long height, unsigned components, bool adobeMarked) {
    mWidth = UInt32(width);
    mHeight = UInt32(height);
    mComponents = components;
    mAdobeMarked = adobeMarked;
}

CPDFImageDrawObj::CPDFImageDrawObj(CPDFWriterSession& session) : CPDFStreamObj(session) {}

CPDFImageDrawObj::~CPDFImageDrawObj() = default;

// Used when the page has no contents yet; otherwise AddJPEGtoPage appends the same commands to the
// existing stream.
void CPDFImageDrawObj::SetImage(CPDFImageXObj* image, unsigned long width, unsigned long height) {
    AppendImageDrawingCommands(image, width, height);
}
