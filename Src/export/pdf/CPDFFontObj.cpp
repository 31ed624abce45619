/*
 * Writes a font dictionary from three stored PDF names and a resource name that the session hands
 * out on construction.
 */
#include "CPDFFontObj.h"

#include <ostream>

#include "CPDFWriterSession.h"

CPDFFontObj::CPDFFontObj(CPDFWriterSession& session) : CPDFObj(session) { SetName(session.GetNextFontName()); }

CPDFFontObj::~CPDFFontObj() = default;

void CPDFFontObj::WriteObjDictBody() {
    CPDFObj::WriteObjDictBody();
    mStream << "/Subtype " << mSubType << pdf_eol;
    mStream << "/Name ";
    WriteObjName();
    mStream << pdf_eol;
    mStream << "/BaseFont " << mBaseFont << pdf_eol;
    mStream << "/Encoding " << mEncoding << pdf_eol;
}

void CPDFFontObj::WriteObjType() { mStream << "/Type /Font" << pdf_eol; }

// Empty, so a page that purges its resources leaves the shared font unmarked.
void CPDFFontObj::PurgeContents() {}

void CPDFFontObj::WriteResourceType() { mStream << "/Font "; }

// This and the two setters below store text that is written verbatim, so it must bring its leading
// slash.
void CPDFFontObj::SetFontEncoding(const std::string& encoding) { mEncoding = encoding; }

void CPDFFontObj::SetFontSubType(const std::string& subType) { mSubType = subType; }

void CPDFFontObj::SetFontBaseName(const std::string& baseName) { mBaseFont = baseName; }
