// JPEG files to one PDF file, one page per file in list order. The two
// routines return 0 when the PDF file is complete at pdfPath and -1 on any
// failure, in which case pdfPath is left as it was before the call.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// Pages of 792 x 612 points when landscape, else 612 x 792, with a border of
// 20 points; the image is scaled and centred inside it, framed when frame is
// on (frameLineWidth 0 draws width 1; a negative width is refused). Images are
// always ASCII85 text. Files of length 0 and files that are not a JPEG whose
// size can be read give no page; when pagesLeftOut is given it receives how
// many files gave no page.
int MakePDFFromJPEGFiles(const std::string& pdfPath, const std::string& folderPath,
                         const std::vector<std::string>& fileNames, bool landscape, bool ascii85, bool frame,
                         int frameLineWidth, unsigned long* pagesLeftOut = nullptr);

// The same with a one-line header on the pages: the page label and the page
// number, the common header and the page's own text from pageHeaders (by
// position, skipped files included), joined by separator ("    \xA5    " when
// empty). All texts are Mac OS Roman. A label or common header widens the
// border to 32 points.
int MakePDFFromJPEGFilesX(const std::string& pdfPath, const std::string& folderPath,
                          const std::vector<std::string>& fileNames, const std::string& pageLabel,
                          const std::string& commonHeader, const std::string& separator,
                          const std::vector<std::string>& pageHeaders, bool landscape, bool ascii85, bool frame,
                          int frameLineWidth, unsigned long* pagesLeftOut = nullptr);

// The one-page document MakePDFFromJPEGFiles makes of a single JPEG file, made
// of the JPEG bytes in memory and written to out as it goes. True when the
// document is complete in out; false, with out to be thrown away, when the
// data is not a JPEG whose size can be read or out failed.
bool MakePDFFromJPEGData(std::ostream& out, const char* data, std::size_t length, bool landscape, bool ascii85,
                         bool frame, int frameLineWidth);
