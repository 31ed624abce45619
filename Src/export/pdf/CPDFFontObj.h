// The Type 1 Helvetica font of the page header line, in MacRoman encoding so
// that header texts keep their Mac OS Roman bytes. It is shared by every page
// that shows a header and is never purged.
#pragma once

#include <string>

#include "CPDFObj.h"

class CPDFFontObj : public CPDFObj {
public:
    explicit CPDFFontObj(CPDFWriterSession& session);
    ~CPDFFontObj() override;

    void WriteObjDictBody() override;
    void WriteObjType() override;
    void PurgeContents() override;
    void WriteResourceType() override;

    virtual void SetFontEncoding(const std::string& encoding);
    virtual void SetFontSubType(const std::string& subType);
    virtual void SetFontBaseName(const std::string& baseName);

private:
    std::string mBaseFont = "/Helvetica";
    std::string mSubType = "/Type1";
    std::string mEncoding = "/MacRomanEncoding";
};
