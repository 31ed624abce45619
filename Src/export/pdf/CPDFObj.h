// One numbered PDF object. It takes its number from the document's session
// when made, writes itself once (the recorded offset marks it written) and can
// then drop its data while the cross-reference table still needs its number.
#pragma once

#include <iosfwd>
#include <string>

#include "ToolboxTypes.h"

class CPDFWriterSession;

// Every line of the file ends with this single carriage return.
extern const char pdf_eol[];

// The output's position as a file offset. Throws CPDFWriterException
// (kPDFErrOutput) when the stream has failed or the file passes 4 GiB, since
// the cross-reference table holds 32-bit offsets.
UInt32 TellPDFOffset(std::ostream& out);

class CPDFObj {
public:
    explicit CPDFObj(CPDFWriterSession& session);
    virtual ~CPDFObj();
    CPDFObj(const CPDFObj&) = delete;
    CPDFObj& operator=(const CPDFObj&) = delete;

    virtual void WriteToPDFStream();
    virtual void WriteObjHeader();
    virtual void WriteDictStart();
    virtual void WriteObjDictBody();
    virtual void WriteDictEnd();
    virtual void WriteObjType();
    virtual void WriteObjName();
    virtual void WriteObjBody();
    virtual void WriteObjFooter();
    virtual void PurgeContents();
    virtual bool ContentsPurged() const;
    virtual UInt32 GetID() const;
    virtual UInt32 GetOffset() const;
    virtual void SetShared();
    virtual bool GetShared() const;
    virtual void SetName(const std::string& name);
    virtual const std::string& GetName() const;
    // Writes "n 0 R" and hands back the output so the caller writes on after it.
    virtual std::ostream& WriteRefToSelf();
    virtual void WriteAsResourceEntry();
    virtual void WriteResourceType();
    virtual void WriteResourceEntryBody();

protected:
    std::ostream& mStream;
    UInt32 mID;
    UInt32 mOffset = 0;
    UInt8 mPurged = 0;
    UInt8 mShared = 0;
    CPDFWriterSession& mSession;
    std::string mName;
};
