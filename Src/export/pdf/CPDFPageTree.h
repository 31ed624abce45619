// The page tree: every page is a direct kid, in the order the pages were made.
// It owns its pages.
#pragma once

#include <memory>
#include <vector>

#include "CPDFObj.h"

class CPDFPageObj;

class CPDFPageTree : public CPDFObj {
public:
    explicit CPDFPageTree(CPDFWriterSession& session);
    ~CPDFPageTree() override;

    void WriteObjDictBody() override;
    void WriteObjType() override;
    void PurgeContents() override;

    // Becomes the page's parent when it has none.
    virtual void AppendPage(std::unique_ptr<CPDFPageObj> page);

private:
    std::vector<std::unique_ptr<CPDFPageObj>> mKids;
};
