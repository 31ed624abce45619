/*
 * Builds the names and HTML texts of a publication as strings and writes no file itself. The page
 * functions share one head, body opening and ending, and take each file name from the same name
 * functions, so links and files agree as long as the caller passes one base throughout. Pages
 * count from 1. The main page's frameset loads the index and page 1, and links in the index
 * replace the page shown in the second frame.
 */
#include "HtmlPublication.h"

#include <cstdlib>

#include "ExportNames.h"
#include "PercentEncoding.h"

namespace HtmlPublication {

namespace {

const char kHead[] =
    "<HTML>\n<HEAD>\n<META NAME=\"Corvane\" Content=\"Corvane 2.2\">\n"
    "<META HTTP-EQUIV=\"Content-Type\" content=\"text/html; charset=utf-8\">\n";
// Opens a DIV that kEnd closes, so a page using this must end with kEnd or write the closing tags
// itself, as MainPage does.
const char kBody[] = "<BODY BGCOLOR=\"#E0E0E0\">\n<DIV ALIGN=\"CENTER\">\n";
const char kEnd[] = "</DIV>\n</BODY>\n</HTML>\n";

// The base is escaped here, but beforeEnd goes in as raw markup, so pass only fixed tags.
std::string Head(const std::string& base, const char* beforeEnd) {
    return kHead + ("<TITLE>" + EscapeHtml(base) + "</TITLE>\n") + beforeEnd + "</HEAD>\n";
}

// Percent-encoding has to come first: escaping "A&B" first would give "A&amp;B", whose "&" and ";"
// would then be encoded into the name of another file.
std::string Attribute(const std::string& link) { return EscapeHtml(EncodeLink(link)); }

std::string Caption(const std::string& base, int page) {
    return EscapeHtml(base) + " Snapshot " + std::to_string(page);
}

// "[Prev Snapshot]" or "[Next Snapshot]", a link to the neighbouring page when there is one.
std::string StepLink(const std::string& base, int target, bool exists, const char* label) {
    // At either end of the publication the label stays as plain text, so no link to page 0 or past
    // the last page is written.
    if (!exists) return label;
    return "<A HREF=\"" + Attribute(PageName(base, target)) + "\">" + label + "</A>";
}

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string SafeBaseName(const std::string& utf8Name) { return ExportNames::SafeFileName(utf8Name); }

std::string ImageName(const std::string& base, int page) { return base + std::to_string(page) + ".jpg"; }
std::string ThumbnailName(const std::string& base, int page) { return base + std::to_string(page) + "tn.jpg"; }
std::string PageName(const std::string& base, int page) { return base + std::to_string(page) + ".html"; }
std::string IndexName(const std::string& base) { return base + "TN.html"; }
std::string MainName(const std::string& base) { return base + ".html"; }
std::string PDFName(const std::string& base) { return base + ".pdf"; }

// With base "Math", "Math12tn.jpg" leaves "12tn.jpg", then "12", and matches. "Math07.jpg" does
// not, since page numbers are written without leading zeros, nor does "Math.html", which has no
// number and lies beside the folder.
bool IsPublicationFile(const std::string& base, const std::string& fileName) {
    if (fileName == IndexName(base)) return true;
    if (fileName.size() <= base.size() || fileName.compare(0, base.size(), base) != 0) return false;
    const std::string rest = fileName.substr(base.size());
    for (const char* suffix : {"tn.jpg", ".jpg", ".html"}) {
        const std::string ending(suffix);
        if (rest.size() > ending.size() && rest.ends_with(ending) &&
            IsDigits(rest.substr(0, rest.size() - ending.size())) && rest[0] != '0')
            return true;
    }
    return false;
}

std::string SnapshotPage(const std::string& base, const std::string& heading, int page, int pageCount) {
    const std::string number = std::to_string(page);
    std::string html = Head(base, "");
    html += kBody;
    html += "\n<P>" + EscapeHtml(heading) + "</P>\n<BR>";
    html += "<IMG SRC=\"" + Attribute(ImageName(base, page)) +
            "\" ALIGN=\"CENTER\" HSPACE=\"5\" BORDER=\"1\" ALT=\"{Snapshot " + number + "}\">\n";
    html += "<P>{" + Caption(base, page) + "}</P>\n";
    html += "<PRE>" + StepLink(base, page - 1, page > 1, "[Prev Snapshot]") + "   " +
            StepLink(base, page + 1, page < pageCount, "[Next Snapshot]") + "</PRE>";
    return html + kEnd;
}

std::string ThumbnailIndex(const std::string& base, int pageCount) {
    // Sends the links to the frame MainPage names "ImageView"; the two names must stay the same.
    std::string html = Head(base, "<BASE TARGET=\"ImageView\">");
    html += kBody;
    html += "<BR>";
    for (int page = 1; page <= pageCount; ++page) {
        const std::string number = std::to_string(page);
        html += "<A NAME=\"Snapshot" + number + "\" HREF=\"" + Attribute(PageName(base, page)) + "\" >\n";
        html += "<IMG SRC=\"" + Attribute(ThumbnailName(base, page)) + "\"HSPACE=\"2\" BORDER=\"1\" ALT=\"Snapshot " +
                number + "\">\n";
        html += "<SMALL>" + Caption(base, page) + "</SMALL><BR>\n";
        html += "<BR>\n";
    }
    return html + kEnd;
}

std::string MainPage(const std::string& base) {
    // The main page lies beside the folder, so its links go through it; the "/" survives the
    // encoding.
    const std::string index = Attribute(base + "/" + IndexName(base));
    const std::string first = Attribute(base + "/" + PageName(base, 1));
    std::string html = Head(base, "");
    html += "<FRAMESET COLS=\"160, *\">\n";
    html += "<FRAME SRC =\"" + index + "\">\n";
    html += "<FRAME SRC =\"" + first + "\" NAME=\"ImageView\">\n";
    html += "</FRAMESET>\n<NOFRAMES>";
    html += kBody;
    html += "<H2>Corvane 2.2 images : {Source File " + EscapeHtml(base) + "}</H2>\n";
    html += "<A HREF=\"" + index + "\">View Snapshots</A>\n";
    html += "<A HREF=\"" + first + "\">View Images</A>\n";
    // NOFRAMES must close between BODY and HTML, so kEnd does not fit here.
    html += "</DIV>\n</BODY>\n</NOFRAMES></HTML>\n";
    return html;
}

// A single pass, so the "&" of an entity just written is not escaped again. Bytes of UTF-8
// sequences pass unchanged, as do apostrophes, so attribute values need double quotes.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string EncodeLink(const std::string& path) { return PercentEncodePath(path); }

}  // namespace HtmlPublication
