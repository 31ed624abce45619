/*
 * Gives PDF objects their common life: construction takes a number and registers with the session,
 * WriteToPDFStream runs a fixed series of virtual steps that subclasses override, and destruction
 * unregisters. The session must therefore outlive its objects.
 */
#include "CPDFObj.h"

#include <limits>
#include <ostream>

#include "CPDFWriterException.h"
#include "CPDFWriterSession.h"

const char pdf_eol[] = "\r";

UInt32 TellPDFOffset(std::ostream& out) {
    // tellp gives -1 on a failed stream.
    const std::streamoff position = out.tellp();
    if (position < 0 || position > std::streamoff(std::numeric_limits<UInt32>::max())) {
        throw CPDFWriterException(kPDFErrOutput);
    }
    return UInt32(position);
}

CPDFObj::CPDFObj(CPDFWriterSession& session)
    : mStream(session.GetStream()), mID(session.AcquireNextObjID()), mSession(session) {
    mSession.AddObjectToList(this);
}

CPDFObj::~CPDFObj() { mSession.RemoveObjectFromList(this); }

void CPDFObj::WriteToPDFStream() {
    // Offset 0 stands for not yet written, so something must precede the first object in the file.
    if (mOffset != 0) return;
    // Taken before the header, because the cross-reference entry has to point at the "n 0 obj"
    // line.
    mOffset = TellPDFOffset(mStream);
    WriteObjHeader();
    WriteDictStart();
    WriteObjDictBody();
    WriteDictEnd();
    WriteObjBody();
    WriteObjFooter();
}

void CPDFObj::WriteObjHeader() { mStream << mID << " 0 obj" << pdf_eol; }

void CPDFObj::WriteDictStart() { mStream << "<< " << pdf_eol; }

void CPDFObj::WriteObjDictBody() { WriteObjType(); }

void CPDFObj::WriteDictEnd() { mStream << ">>" << pdf_eol; }

void CPDFObj::WriteObjType() {}

void CPDFObj::WriteObjName() {
    if (!mName.empty()) mStream << mName << ' ';
}

void CPDFObj::WriteObjBody() {}

void CPDFObj::WriteObjFooter() { mStream << "endobj" << pdf_eol; }

// Sets just the flag; a subclass that holds data has to drop it in its override.
void CPDFObj::PurgeContents() { mPurged = 1; }

bool CPDFObj::ContentsPurged() const { return mPurged != 0; }

UInt32 CPDFObj::GetID() const { return mID; }

UInt32 CPDFObj::GetOffset() const { return mOffset; }

void CPDFObj::SetShared() { mShared = 1; }

bool CPDFObj::GetShared() const { return mShared != 0; }

void CPDFObj::SetName(const std::string& name) { mName = name; }

const std::string& CPDFObj::GetName() const { return mName; }

// Needs only the number, so an object can be referred to before it is written.
std::ostream& CPDFObj::WriteRefToSelf() { return mStream << mID << " 0 R"; }

void CPDFObj::WriteAsResourceEntry() {
    WriteResourceType();
    WriteResourceEntryBody();
}

void CPDFObj::WriteResourceType() {}

void CPDFObj::WriteResourceEntryBody() {
    mStream << "<< " << mName << ' ';
    WriteRefToSelf() << " >> ";
}
