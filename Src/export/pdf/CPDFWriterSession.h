// The state of one PDF document: object, page, image and font counters, page
// geometry and image settings, the header texts (kept escaped), the shared
// font and the list of every object in number order for the cross-reference
// table. Neither the list nor the shared font is owned here.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ToolboxTypes.h"

class CPDFObj;
class CPDFFontObj;

class CPDFWriterSession {
public:
    using ObjList = std::vector<CPDFObj*>;
    using iterator = ObjList::const_iterator;

    explicit CPDFWriterSession(std::ostream& out);
    virtual ~CPDFWriterSession();
    CPDFWriterSession(const CPDFWriterSession&) = delete;
    CPDFWriterSession& operator=(const CPDFWriterSession&) = delete;

    virtual std::ostream& GetStream();
    virtual UInt32 AcquireNextObjID();
    virtual UInt32 LastObjIDUsed() const;
    virtual UInt32 AcquireNextPageNum();
    virtual std::string GetNextImageName();
    virtual UInt32 AcquireNextImageNameID();
    virtual std::string GetNextFontName();
    virtual UInt32 AcquireNextFontNameID();
    // Entries are null for objects deleted before the document ended.
    virtual iterator GetObjListItors(iterator& end) const;
    virtual void GetPageDimensions(unsigned long& width, unsigned long& height) const;
    virtual void SetPageDimensions(unsigned long width, unsigned long height);
    virtual unsigned long GetBorderWidth() const;
    virtual void SetBorderWidth(unsigned long width);
    virtual void SetLandscapeOrientation();
    virtual void SetAsciiEncode(bool encode);
    virtual bool GetAsciiEncode() const;
    virtual void SetPageString(const std::string& label);
    virtual const std::string& GetPageString() const;
    virtual void SetCommonHeaderString(const std::string& header);
    virtual const std::string& GetCommonHeaderString() const;
    virtual void SetCommonHeaderSepString(const std::string& separator);
    virtual const std::string& GetCommonHeaderSepString() const;
    virtual void SetBoxImages(bool box);
    virtual bool GetBoxImages() const;
    virtual void SetImageBoxLineWidth(unsigned long width);
    virtual unsigned long GetImageBoxLineWidth() const;
    // The font the page headers are set in; nullptr until one is made.
    virtual void SetSharedFontObj(CPDFFontObj* font);
    virtual CPDFFontObj* GetSharedFontObj() const;
    virtual void AddObjectToList(CPDFObj* object);

    // An object that is deleted early leaves a null entry, so the table never
    // reads a deleted object.
    void RemoveObjectFromList(const CPDFObj* object);

    static void EscapeBackSlashAndParensInPDFStringLiteral(std::string& text);

private:
    UInt32 mNextObjID = 1;
    UInt32 mNextImageNameID = 1;
    UInt32 mNextFontNameID = 1;
    UInt32 mPageHeight = 792;
    UInt32 mPageWidth = 612;
    UInt32 mBorderWidth = 20;
    UInt32 mImageBoxLineWidth = 2;
    bool mBoxImages = true;
    bool mAsciiEncode = true;
    std::ostream& mStream;
    ObjList mObjList;
    std::string mPageString;
    std::string mCommonHeader;
    std::string mCommonHeaderSep;
    CPDFFontObj* mSharedFont = nullptr;
    UInt32 mNextPageNum = 1;
};
