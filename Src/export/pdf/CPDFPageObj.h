// One page: its media box, resources and content stream. Writing the page
// writes the content stream and every resource after it (each object only
// once, so a shared font goes out with the first page that uses it); purging
// releases their data while the numbers stay for the page tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CPDFObj.h"

class CPDFStreamObj;

class CPDFPageObj : public CPDFObj {
public:
    CPDFPageObj(CPDFWriterSession& session, CPDFObj* parent);
    ~CPDFPageObj() override;

    void WriteToPDFStream() override;
    void WriteObjDictBody() override;
    void WriteObjType() override;
    void PurgeContents() override;

    // Adds the header line when the document or this page has header text.
    virtual void WritePageHeader();
    virtual UInt32 GetPageNumber() const;
    virtual std::string GetPageNumberAsString() const;
    virtual CPDFObj* GetParent() const;
    virtual void SetParent(CPDFObj* parent);
    virtual void SetProcString(const std::string& procSet);
    // Adds s unless the set already holds it.
    virtual void AppendToProcString(const std::string& s);
    virtual void SetMediaBox(unsigned long x1, unsigned long y1, unsigned long x2, unsigned long y2);
    virtual unsigned long GetBorderWidth() const;
    virtual void GetPageDimensions(unsigned long& width, unsigned long& height) const;
    // components and adobeMarked describe the JPEG's colours (see CPDFImageXObj).
    virtual void AddJPEGtoPage(const char* data, unsigned long length, unsigned long width, unsigned long height,
                               bool setMediaBox, unsigned components = 3, bool adobeMarked = false);
    // The page takes ownership of every resource that is not shared.
    virtual void AddResourceObj(CPDFObj* resource);
    virtual void SetContentsObj(CPDFStreamObj* contents);
    virtual CPDFStreamObj* GetContentsObj(bool create);
    virtual void AppendToContents(const std::string& text);
    virtual void SetPageSpecificHeaderString(const std::string& header);
    virtual const std::string& GetPageSpecificHeaderString() const;
    virtual void WriteParentInfoDictEntry();
    virtual void WriteResourcesDictEntry();
    virtual void WriteProcStringResEntry();
    virtual void WriteContentsDictEntry();
    virtual void WriteMediaBoxDictEntry();
    virtual void WriteResources();
    virtual void WriteContents();

private:
    CPDFObj* mParent;
    UInt32 mMediaBox[4] = {0, 0, 0, 0};
    std::string mProcString = "/PDF";
    std::string mPageHeader;
    UInt32 mPageNumber;
    std::unique_ptr<CPDFStreamObj> mContents;
    std::vector<CPDFObj*> mResources;
    std::vector<std::unique_ptr<CPDFObj>> mOwnedResources;
};
