// The files of a web publication of n pages under a base name B: in folder B
// the images "B1.jpg" …, the thumbnails "B1tn.jpg" …, one page per snapshot
// "B1.html" … and the thumbnail index "BTN.html"; beside the folder the main
// page "B.html", a frameset of the index and the snapshot pages. The pages
// are UTF-8 and say so; names and texts are escaped wherever they appear, so
// a title never becomes markup and a name never changes where a link points.
#pragma once

#include <string>

namespace HtmlPublication {

// The base name as a file name: ":", "/" and NUL become "-"; empty for a
// name that cannot be one ("", "." and "..").
std::string SafeBaseName(const std::string& utf8Name);

std::string ImageName(const std::string& base, int page);      // B i ".jpg"
std::string ThumbnailName(const std::string& base, int page);  // B i "tn.jpg"
std::string PageName(const std::string& base, int page);       // B i ".html"
std::string IndexName(const std::string& base);                // B "TN.html"
std::string MainName(const std::string& base);                 // B ".html"
std::string PDFName(const std::string& base);                  // B ".pdf"

// Whether a file in folder B is one a publication under that base name writes.
bool IsPublicationFile(const std::string& base, const std::string& fileName);

// The page texts; base and heading are UTF-8.
std::string SnapshotPage(const std::string& base, const std::string& heading, int page, int pageCount);
std::string ThumbnailIndex(const std::string& base, int pageCount);
std::string MainPage(const std::string& base);

// Text with <, >, & and " written as entities.
std::string EscapeHtml(const std::string& text);
// A relative link: every byte but letters, digits, "-._~" and "/" percent-encoded.
std::string EncodeLink(const std::string& path);

}  // namespace HtmlPublication
