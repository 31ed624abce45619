/*
 * Builds one PDF page: gathers its images, header font and content stream, then writes the page
 * dictionary followed by the objects it refers to. AddJPEGtoPage and WritePageHeader fill the page
 * and must run before WriteToPDFStream, since the dictionary goes out once. mResources lists what
 * the page uses, while mOwnedResources holds what it deletes; a shared object such as the header
 * font stands in the first alone.
 */
#include "CPDFPageObj.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "CPDFFontObj.h"
#include "CPDFImageXObj.h"
#include "CPDFWriterException.h"
#include "CPDFWriterSession.h"
#include "ascii85s.h"

namespace {

// Reads the caller's JPEG bytes in place, so encoding them copies nothing.
class CMemoryInBuf : public std::streambuf {
public:
    // setg wants a char pointer, hence the cast; with just a read area set, the bytes are not
    // written to. They must outlive the buffer.
    CMemoryInBuf(const char* data, unsigned long length) {
        char* begin = const_cast<char*>(data);
        setg(begin, begin, begin + length);
    }
};

}  // namespace

// The number is drawn here, so pages count in the order they are made, not the order they are
// appended.
CPDFPageObj::CPDFPageObj(CPDFWriterSession& session, CPDFObj* parent)
    : CPDFObj(session), mParent(parent), mPageNumber(session.AcquireNextPageNum()) {}

CPDFPageObj::~CPDFPageObj() = default;

// The dictionary can name the contents and resources ahead of them because it refers to them by
// object number.
void CPDFPageObj::WriteToPDFStream() {
    CPDFObj::WriteToPDFStream();
    WriteContents();
    WriteResources();
}

void CPDFPageObj::WriteObjDictBody() {
    CPDFObj::WriteObjDictBody();
    WriteMediaBoxDictEntry();
    WriteParentInfoDictEntry();
    WriteResourcesDictEntry();
    WriteContentsDictEntry();
    mStream << "/PZ 100" << pdf_eol;
}

void CPDFPageObj::WriteObjType() { mStream << "/Type /Page" << pdf_eol; }

void CPDFPageObj::PurgeContents() {
    CPDFObj::PurgeContents();
    if (mContents) mContents->PurgeContents();
    for (CPDFObj* resource : mResources) resource->PurgeContents();
}

void CPDFPageObj::WritePageHeader() {
    const std::string& label = mSession.GetPageString();
    const std::string& common = mSession.GetCommonHeaderString();
    CPDFFontObj* font = mSession.GetSharedFontObj();
    const bool documentHeader = !label.empty() || !common.empty();
    // The page's own header is dropped quietly when there is no font, but a session label or
    // common header makes the font compulsory.
    if (!documentHeader && (mPageHeader.empty() || !font)) return;
    if (!font) throw CPDFWriterException(err_NilPointer);

    AppendToProcString("/Text");
    AddResourceObj(font);

    std::string text;
    const std::string& separator = mSession.GetCommonHeaderSepString();
    // Joins the parts that have text. Label "Page" on page 3 with common header "Report" and no
    // page header gives "Page 3", the separator, then "Report".
    auto join = [&](const std::string& item) {
        if (item.empty()) return;
        // 0xA5 is the bullet in Mac OS Roman, the header font's default encoding.
        if (!text.empty()) text += separator.empty() ? "    \xA5    " : separator;
        text += item;
    };
    if (!label.empty()) join(label + ' ' + GetPageNumberAsString());
    join(common);
    join(mPageHeader);

    unsigned long width = 0;
    unsigned long height = 0;
    GetPageDimensions(width, height);
    const unsigned long border = GetBorderWidth();
    std::ostringstream* data = GetContentsObj(true)->GetObjStream();
    if (!data) return;
    std::ostream& out = *data;
    out << pdf_eol << "BT" << pdf_eol;
    out << font->GetName() << " 12 Tf" << pdf_eol;
    // PDF's y axis runs upwards, so the text sits 5 units above the top border line: height 792
    // and border 36 put it at 36, 761.
    out << UInt32(border) << ' ' << UInt32(height - border + 5) << " Td" << pdf_eol;
    // The text enters the literal as it is, so backslashes and parentheses in each part must be
    // escaped beforehand; the page's own header is passed through that step when set.
    out << '(' << text << ") Tj" << pdf_eol << "ET";
}

UInt32 CPDFPageObj::GetPageNumber() const { return mPageNumber; }

std::string CPDFPageObj::GetPageNumberAsString() const { return std::to_string(mPageNumber); }

CPDFObj* CPDFPageObj::GetParent() const { return mParent; }

void CPDFPageObj::SetParent(CPDFObj* parent) { mParent = parent; }

void CPDFPageObj::SetProcString(const std::string& procSet) { mProcString = procSet; }

// Keeps a name from being repeated: "/Text" and then "/ImageC" give "/Text /ImageC", and a second
// "/Text" changes nothing.
void CPDFPageObj::AppendToProcString(const std::string& s) {
    if (mProcString.empty()) {
        mProcString = s;
    } else if (mProcString.find(s) == std::string::npos) {
        mProcString += ' ' + s;
    }
}

void CPDFPageObj::SetMediaBox(unsigned long x1, unsigned long y1, unsigned long x2, unsigned long y2) {
    mMediaBox[0] = UInt32(x1);
    mMediaBox[1] = UInt32(y1);
    mMediaBox[2] = UInt32(x2);
    mMediaBox[3] = UInt32(y2);
}

unsigned long CPDFPageObj::GetBorderWidth() const { return mSession.GetBorderWidth(); }

void CPDFPageObj::GetPageDimensions(unsigned long& width, unsigned long& height) const {
    mSession.GetPageDimensions(width, height);
}

void CPDFPageObj::AddJPEGtoPage(const char* data, unsigned long length, unsigned long width, unsigned long height,
                                bool setMediaBox, unsigned components, bool adobeMarked) {
    // Until the page holds them, what this call made is deleted on the way out.
    auto image = std::make_unique<CPDFImageXObj>(mSession);
    image->AddImageInfo(width, height, components, adobeMarked);
    if (mSession.GetAsciiEncode()) {
        // Room for the whole text up front (five characters per four bytes, a
        // line end per hundred), so the data is never copied while it grows.
        std::string room;
        // For 8000 bytes this reserves 10000 characters, 100 line ends and 16 spare, 10116 in all.
        room.reserve(length / 4 * 5 + length / 80 + 16);
        image->GetObjStream()->str(std::move(room));
        CMemoryInBuf buffer(data, length);
        std::istream in(&buffer);
        ascii85s(in, *image->GetObjStream());
    } else {
        image->SetStreamData(data, length);
    }
    AppendToProcString("/ImageC");
    if (setMediaBox) {
        unsigned long pageWidth = 0;
        unsigned long pageHeight = 0;
        GetPageDimensions(pageWidth, pageHeight);
        SetMediaBox(0, 0, pageWidth, pageHeight);
    }
    CPDFImageXObj* placed = image.get();
    // The order matters: if this throws, the unique_ptr still deletes the image; once it returns,
    // the page owns it and release must follow to avoid a double delete.
    AddResourceObj(placed);
    image.release();
    // Appending keeps what is already on the page, and the new image is drawn after it.
    if (mContents) {
        mContents->AppendImageDrawingCommands(placed, width, height);
    } else {
        auto drawing = std::make_unique<CPDFImageDrawObj>(mSession);
        drawing->SetImage(placed, width, height);
        SetContentsObj(drawing.release());
    }
}

void CPDFPageObj::AddResourceObj(CPDFObj* resource) {
    if (!resource) throw CPDFWriterException(err_NilPointer);
    // Room first: once the page owns the resource nothing below may throw, so
    // the caller still owns it whenever this throws.
    mResources.reserve(mResources.size() + 1);
    mOwnedResources.reserve(mOwnedResources.size() + 1);
    // An object has to be marked shared before it is added, or the page takes ownership and
    // deletes it. The search keeps an object added twice from being deleted twice.
    if (!resource->GetShared()) {
        const bool owned = std::any_of(mOwnedResources.begin(), mOwnedResources.end(),
                                       [resource](const auto& own) { return own.get() == resource; });
        if (!owned) mOwnedResources.emplace_back(resource);
    }
    mResources.push_back(resource);
}

// Takes ownership and deletes any earlier contents.
void CPDFPageObj::SetContentsObj(CPDFStreamObj* contents) { mContents.reset(contents); }

// Without create the result is null for a page that has no contents yet.
CPDFStreamObj* CPDFPageObj::GetContentsObj(bool create) {
    if (!mContents && create) mContents = std::make_unique<CPDFStreamObj>(mSession);
    return mContents.get();
}

void CPDFPageObj::AppendToContents(const std::string& text) {
    if (auto* data = GetContentsObj(true)->GetObjStream()) *data << text;
}

void CPDFPageObj::SetPageSpecificHeaderString(const std::string& header) {
    mPageHeader = header;
    CPDFWriterSession::EscapeBackSlashAndParensInPDFStringLiteral(mPageHeader);
}

const std::string& CPDFPageObj::GetPageSpecificHeaderString() const { return mPageHeader; }

void CPDFPageObj::WriteParentInfoDictEntry() {
    // The parent must be set before writing starts, as this throws when part of the object is
    // already out.
    if (!mParent) throw CPDFWriterException(err_NilPointer);
    mStream << "/Parent ";
    mParent->WriteRefToSelf() << pdf_eol;
}

void CPDFPageObj::WriteResourcesDictEntry() {
    // With no resources the procedure set is left out as well, since it is written inside this
    // dictionary.
    if (mResources.empty()) return;
    mStream << "/Resources << ";
    for (CPDFObj* resource : mResources) resource->WriteAsResourceEntry();
    WriteProcStringResEntry();
    mStream << " >> " << pdf_eol;
}

void CPDFPageObj::WriteProcStringResEntry() {
    if (!mProcString.empty()) mStream << "/ProcSet [ " << mProcString << " ]";
}

void CPDFPageObj::WriteContentsDictEntry() {
    if (!mContents) return;
    mStream << "/Contents ";
    mContents->WriteRefToSelf() << pdf_eol;
}

void CPDFPageObj::WriteMediaBoxDictEntry() {
    // Four zeros count as no box; a PDF page without the entry inherits its parent's.
    if (std::all_of(std::begin(mMediaBox), std::end(mMediaBox), [](UInt32 v) { return v == 0; })) return;
    mStream << "/MediaBox [" << mMediaBox[0] << ' ' << mMediaBox[1] << ' ' << mMediaBox[2] << ' ' << mMediaBox[3]
            << "] " << pdf_eol;
}

// The shared font is written with the first page that lists it; for later pages its recorded
// offset makes the call return at once.
void CPDFPageObj::WriteResources() {
    for (CPDFObj* resource : mResources) resource->WriteToPDFStream();
}

void CPDFPageObj::WriteContents() {
    if (mContents) mContents->WriteToPDFStream();
}
