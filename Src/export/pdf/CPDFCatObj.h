// The document catalog. It makes and owns the page tree, so the two take
// object numbers 1 and 2.
#pragma once

#include <memory>

#include "CPDFObj.h"

class CPDFPageObj;
class CPDFPageTree;

class CPDFCatObj : public CPDFObj {
public:
    explicit CPDFCatObj(CPDFWriterSession& session);
    ~CPDFCatObj() override;

    void WriteObjDictBody() override;
    void WriteObjType() override;
    void PurgeContents() override;

    virtual void WritePagesToStream();
    virtual void AppendPage(std::unique_ptr<CPDFPageObj> page);

private:
    std::unique_ptr<CPDFPageTree> mPageTree;
};
