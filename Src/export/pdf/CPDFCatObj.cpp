/*
 * Writes the PDF catalog, the root dictionary that leads a reader to the page tree, and hands
 * added pages and their writing on to that tree.
 */
#include "CPDFCatObj.h"

#include <ostream>

#include "CPDFPageObj.h"
#include "CPDFPageTree.h"

CPDFCatObj::CPDFCatObj(CPDFWriterSession& session)
    : CPDFObj(session), mPageTree(std::make_unique<CPDFPageTree>(session)) {}

// Defined here because the unique_ptr needs CPDFPageTree complete to delete it.
CPDFCatObj::~CPDFCatObj() = default;

void CPDFCatObj::WriteObjDictBody() {
    CPDFObj::WriteObjDictBody();
    mStream << "/Pages ";
    mPageTree->WriteRefToSelf() << pdf_eol;
    mStream << "/PageMode /UseThumbs" << pdf_eol;
}

void CPDFCatObj::WriteObjType() { mStream << "/Type /Catalog" << pdf_eol; }

void CPDFCatObj::PurgeContents() {}

void CPDFCatObj::WritePagesToStream() { mPageTree->WriteToPDFStream(); }

void CPDFCatObj::AppendPage(std::unique_ptr<CPDFPageObj> page) { mPageTree->AppendPage(std::move(page)); }
