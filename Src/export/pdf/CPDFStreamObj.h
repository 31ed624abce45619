// A PDF object with a stream. The data is collected in memory until the object
// is written and released when the page that holds it is purged.
#pragma once

#include <memory>
#include <sstream>

#include "CPDFObj.h"

class CPDFImageXObj;

class CPDFStreamObj : public CPDFObj {
public:
    explicit CPDFStreamObj(CPDFWriterSession& session);
    ~CPDFStreamObj() override;

    void WriteObjDictBody() override;
    void WriteObjBody() override;
    void PurgeContents() override;

    // Draws the image scaled and centred inside the border, with the frame
    // around it when framing is on.
    virtual void AppendImageDrawingCommands(CPDFImageXObj* image, unsigned long width, unsigned long height);
    // Null once the data has been purged.
    virtual std::ostringstream* GetObjStream();
    virtual void SetStreamData(const char* data, unsigned long length);
    virtual void WriteStreamData();

private:
    std::unique_ptr<std::ostringstream> mData;
};
