/*
 * Hands out the numbers and holds the settings shared by the objects of one document. The counters
 * start at 1 and go up by one, and deleting an object does not give its number back. Objects keep
 * using the session after they are made, so it must outlive them. Header texts are escaped as they
 * are stored, so the getters return text ready to stand between the parentheses of a PDF string.
 */
#include "CPDFWriterSession.h"

#include <ostream>

#include "CPDFObj.h"

CPDFWriterSession::CPDFWriterSession(std::ostream& out) : mStream(out) {}

CPDFWriterSession::~CPDFWriterSession() = default;

std::ostream& CPDFWriterSession::GetStream() { return mStream; }

UInt32 CPDFWriterSession::AcquireNextObjID() { return mNextObjID++; }

// Gives 0 until the first number has been handed out.
UInt32 CPDFWriterSession::LastObjIDUsed() const { return mNextObjID - 1; }

UInt32 CPDFWriterSession::AcquireNextPageNum() { return mNextPageNum++; }

std::string CPDFWriterSession::GetNextImageName() { return "/Im" + std::to_string(AcquireNextImageNameID()); }

UInt32 CPDFWriterSession::AcquireNextImageNameID() { return mNextImageNameID++; }

std::string CPDFWriterSession::GetNextFontName() { return "/F" + std::to_string(AcquireNextFontNameID()); }

UInt32 CPDFWriterSession::AcquireNextFontNameID() { return mNextFontNameID++; }

CPDFWriterSession::iterator CPDFWriterSession::GetObjListItors(iterator& end) const {
    end = mObjList.cend();
    return mObjList.cbegin();
}

void CPDFWriterSession::GetPageDimensions(unsigned long& width, unsigned long& height) const {
    width = mPageWidth;
    height = mPageHeight;
}

void CPDFWriterSession::SetPageDimensions(unsigned long width, unsigned long height) {
    mPageWidth = UInt32(width);
    mPageHeight = UInt32(height);
}

unsigned long CPDFWriterSession::GetBorderWidth() const { return mBorderWidth; }

void CPDFWriterSession::SetBorderWidth(unsigned long width) { mBorderWidth = UInt32(width); }

// Swaps the default 612 by 792, and replaces any page size set earlier.
void CPDFWriterSession::SetLandscapeOrientation() { SetPageDimensions(792, 612); }

void CPDFWriterSession::SetAsciiEncode(bool encode) { mAsciiEncode = encode; }

bool CPDFWriterSession::GetAsciiEncode() const { return mAsciiEncode; }

// Expects plain text: text that is already escaped would have its backslashes doubled.
void CPDFWriterSession::SetPageString(const std::string& label) {
    mPageString = label;
    EscapeBackSlashAndParensInPDFStringLiteral(mPageString);
}

const std::string& CPDFWriterSession::GetPageString() const { return mPageString; }

void CPDFWriterSession::SetCommonHeaderString(const std::string& header) {
    mCommonHeader = header;
    EscapeBackSlashAndParensInPDFStringLiteral(mCommonHeader);
}

const std::string& CPDFWriterSession::GetCommonHeaderString() const { return mCommonHeader; }

void CPDFWriterSession::SetCommonHeaderSepString(const std::string& separator) {
    mCommonHeaderSep = separator;
    EscapeBackSlashAndParensInPDFStringLiteral(mCommonHeaderSep);
}

const std::string& CPDFWriterSession::GetCommonHeaderSepString() const { return mCommonHeaderSep; }

void CPDFWriterSession::SetBoxImages(bool box) { mBoxImages = box; }

bool CPDFWriterSession::GetBoxImages() const { return mBoxImages; }

void CPDFWriterSession::SetImageBoxLineWidth(unsigned long width) { mImageBoxLineWidth = UInt32(width); }

unsigned long CPDFWriterSession::GetImageBoxLineWidth() const { return mImageBoxLineWidth; }

void CPDFWriterSession::SetSharedFontObj(CPDFFontObj* font) { mSharedFont = font; }

CPDFFontObj* CPDFWriterSession::GetSharedFontObj() const { return mSharedFont; }

void CPDFWriterSession::AddObjectToList(CPDFObj* object) { mObjList.push_back(object); }

void CPDFWriterSession::RemoveObjectFromList(const CPDFObj* object) {
    // Object n sits in slot n - 1, so objects must be added in number order. The slot is cleared
    // rather than erased, because erasing would shift every later object to a wrong number.
    const UInt32 index = object->GetID() - 1;
    if (index < mObjList.size() && mObjList[index] == object) mObjList[index] = nullptr;
}

void CPDFWriterSession::EscapeBackSlashAndParensInPDFStringLiteral(std::string& text) {
    // The backslash goes first, so the escapes added for the parentheses stay single.
    for (const char special : {'\\', '(', ')'}) {
        // Stepping by 2 passes the new backslash and the character it escapes. In "a(b" the
        // parenthesis is found at 1, moves to 2, and the search resumes at 3; a smaller step would
        // find the same character again without end.
        for (std::string::size_type at = text.find(special); at != std::string::npos; at = text.find(special, at + 2)) {
            text.insert(at, 1, '\\');
        }
    }
}
