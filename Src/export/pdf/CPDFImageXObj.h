// The external-object streams: CPDFXObj, a stream used as a page resource;
// CPDFImageXObj, one JPEG image kept as DCT data; CPDFImageDrawObj, the
// content stream made to draw one image on its page.
#pragma once

#include "CPDFStreamObj.h"
#include "JPEGSizer.h"

class CPDFXObj : public CPDFStreamObj {
public:
    explicit CPDFXObj(CPDFWriterSession& session);
    ~CPDFXObj() override;

    void WriteObjType() override;
    void WriteResourceType() override;
};

class CPDFImageXObj : public CPDFXObj {
public:
    explicit CPDFImageXObj(CPDFWriterSession& session);
    ~CPDFImageXObj() override;

    void WriteObjDictBody() override;
    void WriteObjType() override;

    // The colour space follows the frame's component count: one is gray,
    // three RGB, four CMYK (inverted where an Adobe segment says so).
    virtual void AddImageInfo(unsigned long width, unsigned long height, unsigned components = 3,
                              bool adobeMarked = false);

private:
    UInt32 mWidth = 0;
    UInt32 mHeight = 0;
    unsigned mComponents = 3;
    bool mAdobeMarked = false;
};

class CPDFImageDrawObj : public CPDFStreamObj {
public:
    explicit CPDFImageDrawObj(CPDFWriterSession& session);
    ~CPDFImageDrawObj() override;

    virtual void SetImage(CPDFImageXObj* image, unsigned long width, unsigned long height);
};
