/*
 * Turns a list of JPEG files, or one JPEG in memory, into a PDF with one page for each usable
 * image. The file version reads one image at a time into a buffer it reuses, and passes it to the
 * writer, which puts the page out before the next image is read. Empty files and data that is not
 * a usable JPEG are counted and left out, while a file that cannot be read ends the run. The PDF
 * is committed only after the whole document has been written. Exceptions stop here and become a
 * plain failure result.
 */
#include "MakePDFFromJPEGFiles.h"

#include <fstream>
#include <limits>

#include "CPDFWriterException.h"
#include "CStreamingPDFWriter.h"
#include "SafeFileWriter.h"

namespace {

// kEmpty costs only the one page, while kFailed ends the whole run.
enum class ReadResult { kRead, kEmpty, kFailed };

// Reads a whole JPEG file into data, reusing its memory from page to page.
ReadResult ReadWholeFile(const std::string& path, std::vector<char>& data) {
    std::ifstream file(path, std::ios::binary);
    if (!file || !file.seekg(0, std::ios::end)) return ReadResult::kFailed;
    const std::streamoff length = file.tellg();
    if (length <= 0) return ReadResult::kEmpty;
    // Lengths and offsets in the writer are 32 bits wide, so a larger file is refused before any
    // memory is taken for it.
    if (length > std::streamoff(std::numeric_limits<std::uint32_t>::max())) return ReadResult::kFailed;
    data.resize(std::size_t(length));
    if (!file.seekg(0, std::ios::beg) || !file.read(data.data(), length)) return ReadResult::kFailed;
    return ReadResult::kRead;
}

void SetUp(CStreamingPDFWriter& writer, bool landscape, bool ascii85, bool frame, int frameLineWidth) {
    if (landscape) writer.SetLandscapeOrientation();
    writer.SetBoxImages(frame);
    // Callers have already refused negative widths, which would turn into huge values in this
    // cast.
    writer.SetImageBoxLineWidth(static_cast<unsigned long>(frameLineWidth));
    if (ascii85) writer.SetAsciiEncode(true);
}

}  // namespace

int MakePDFFromJPEGFiles(const std::string& pdfPath, const std::string& folderPath,
                         const std::vector<std::string>& fileNames, bool landscape, bool ascii85, bool frame,
                         int frameLineWidth, unsigned long* pagesLeftOut) {
    return MakePDFFromJPEGFilesX(pdfPath, folderPath, fileNames, std::string(), std::string(), std::string(), {},
                                 landscape, ascii85, frame, frameLineWidth, pagesLeftOut);
}

int MakePDFFromJPEGFilesX(const std::string& pdfPath, const std::string& folderPath,
                          const std::vector<std::string>& fileNames, const std::string& pageLabel,
                          const std::string& commonHeader, const std::string& separator,
                          const std::vector<std::string>& pageHeaders, bool landscape, bool ascii85, bool frame,
                          int frameLineWidth, unsigned long* pagesLeftOut) {
    // Set first, so that a failed run reports 0; the real count is stored only on success.
    if (pagesLeftOut) *pagesLeftOut = 0;
    if (frameLineWidth < 0) return -1;
    try {
        SafeFileWriter file(pdfPath);
        std::ostream& out = file.Stream();
        CStreamingPDFWriter writer(out);
        SetUp(writer, landscape, ascii85, frame, frameLineWidth);
        if (!pageLabel.empty()) writer.SetPageString(pageLabel);
        if (!commonHeader.empty()) writer.SetCommonHeaderString(commonHeader);
        if (!separator.empty()) writer.SetCommonHeaderSepString(separator);
        // Widens the border from its default of 20 when header text has been set. This must come
        // before the first page, because images are placed by the border.
        if (writer.GetSharedFontObj()) writer.SetBorderWidth(32);

        writer.BeginPDFDoc();
        unsigned long leftOut = 0;
        std::vector<char> data;
        auto header = pageHeaders.begin();
        for (const std::string& name : fileNames) {
            const ReadResult read = ReadWholeFile(folderPath + "/" + name, data);
            if (read == ReadResult::kFailed) return -1;
            if (read == ReadResult::kEmpty) {
                ++leftOut;
            } else {
                try {
                    if (header == pageHeaders.end()) {
                        writer.AppendJPEGPage(data.data(), data.size());
                    } else {
                        // Without a label or common header there is no font yet, so the first page
                        // header that has text creates it.
                        if (!writer.GetSharedFontObj() && !header->empty()) writer.CreateSharedFontObj();
                        writer.AppendJPEGPage(data.data(), data.size(), *header);
                    }
                } catch (const CPDFWriterException& error) {
                    // This code is thrown before a page is made, so the run can go on as if the
                    // file had not been listed. Other codes may leave a page half written and end
                    // the run.
                    if (error.GetCode() != kPDFErrNotJPEG) throw;
                    ++leftOut;
                }
                // A full disk shows here, so the run stops at the page it hit.
                if (!out) return -1;
            }
            // Moves on for left-out files too, so headers stay matched to names: if the second of
            // three files is empty, the third still gets the third header.
            if (header != pageHeaders.end()) ++header;
        }
        writer.EndPDFDoc();
        file.Commit();
        if (pagesLeftOut) *pagesLeftOut = leftOut;
        return 0;
    } catch (...) {
        // Every failure is the same -1 to the callers; the half-written file
        // has been removed by then.
        return -1;
    }
}

// The start of the document goes out before the image is checked, so out may hold partial data
// when this returns false.
bool MakePDFFromJPEGData(std::ostream& out, const char* data, std::size_t length, bool landscape, bool ascii85,
                         bool frame, int frameLineWidth) {
    if (frameLineWidth < 0 || length > std::numeric_limits<std::uint32_t>::max()) return false;
    try {
        CStreamingPDFWriter writer(out);
        SetUp(writer, landscape, ascii85, frame, frameLineWidth);
        writer.BeginPDFDoc();
        writer.AppendJPEGPage(data, static_cast<unsigned long>(length));
        writer.EndPDFDoc();
        // Flushing brings out errors still hidden in the buffer, and a failure from an earlier
        // write also shows in the stream's state.
        return bool(out.flush());
    } catch (...) {
        return false;
    }
}
