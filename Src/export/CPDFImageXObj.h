// The external-object streams: CPDFXObj, a stream used as a page resource;
// CPDFImageXObj, one JPEG image kept as DCT data; CPDFImageDrawObj, the
// content stream made to draw one image on its page.
#pragma once

#include "CPDFStreamObj.h"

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

    // components is the JPEG frame's component count: one is declared gray,
    // anything else RGB.
    virtual void AddImageInfo(unsigned long width, unsigned long height, unsigned components = 3);

private:
    UInt32 mWidth = 0;
    UInt32 mHeight = 0;
    unsigned mComponents = 3;
};

class CPDFImageDrawObj : public CPDFStreamObj {
public:
    explicit CPDFImageDrawObj(CPDFWriterSession& session);
    ~CPDFImageDrawObj() override;

    virtual void SetImage(CPDFImageXObj* image, unsigned long width, unsigned long height);
};
