/*
 * Writes the pages as one flat list of references, in the order they were appended.
 */
#include "CPDFPageTree.h"

#include <ostream>

#include "CPDFPageObj.h"

CPDFPageTree::CPDFPageTree(CPDFWriterSession& session) : CPDFObj(session) {}

CPDFPageTree::~CPDFPageTree() = default;

void CPDFPageTree::WriteObjDictBody() {
    CPDFObj::WriteObjDictBody();
    mStream << "/Kids [";
    for (const auto& kid : mKids) kid->WriteRefToSelf() << ' ';
    mStream << ']' << pdf_eol;
    // Every kid is a leaf page, so the number of kids is also the page total.
    mStream << "/Count " << mKids.size() << pdf_eol;
}

void CPDFPageTree::WriteObjType() { mStream << "/Type /Pages" << pdf_eol; }

void CPDFPageTree::PurgeContents() {}

void CPDFPageTree::AppendPage(std::unique_ptr<CPDFPageObj> page) {
    if (!page->GetParent()) page->SetParent(this);
    mKids.push_back(std::move(page));
}
