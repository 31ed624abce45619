/*
 * Writes the dictionary entries that make a PDF stream an external object or a JPEG image, and
 * fills the content stream that draws such an image. AddImageInfo must run before the dictionary
 * is written, or the size goes out as 0 by 0.
 */
#include "CPDFImageXObj.h"

#include <ostream>

#include "CPDFWriterSession.h"

CPDFXObj::CPDFXObj(CPDFWriterSession& session) : CPDFStreamObj(session) {}

CPDFXObj::~CPDFXObj() = default;

void CPDFXObj::WriteObjType() { mStream << "/Type /XObject" << pdf_eol; }

void CPDFXObj::WriteResourceType() { mStream << "/XObject "; }

// The session hands out the image names, so numbering is shared by all images made in it.
CPDFImageXObj::CPDFImageXObj(CPDFWriterSession& session) : CPDFXObj(session) { SetName(session.GetNextImageName()); }

CPDFImageXObj::~CPDFImageXObj() = default;

void CPDFImageXObj::WriteObjDictBody() {
    CPDFStreamObj::WriteObjDictBody();
    mStream << "/Width " << mWidth << pdf_eol;
    mStream << "/Height " << mHeight << pdf_eol;
    mStream << "/BitsPerComponent 8" << pdf_eol;
    mStream << "/ColorSpace " << (mComponents == 1 ? "/DeviceGray" : "/DeviceRGB") << pdf_eol;
    // PDF applies filters in the order listed: the ASCII85 text is decoded first, then the JPEG
    // data.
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

void CPDFImageXObj::AddImageInfo(unsigned long width, unsigned long height, unsigned components) {
    mWidth = UInt32(width);
    mHeight = UInt32(height);
    mComponents = components;
}

CPDFImageDrawObj::CPDFImageDrawObj(CPDFWriterSession& session) : CPDFStreamObj(session) {}

CPDFImageDrawObj::~CPDFImageDrawObj() = default;

void CPDFImageDrawObj::SetImage(CPDFImageXObj* image, unsigned long width, unsigned long height) {
    AppendImageDrawingCommands(image, width, height);
}
