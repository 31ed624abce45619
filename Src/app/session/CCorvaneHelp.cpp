/*
 * Finds the help folder and hands page addresses to the viewer set by SetViewer. InvokeHelp and
 * LaunchURL first call HelpStartup, which fills in the folder and file name once, and both pass
 * their address to Show, which tells the user when the viewer refuses. InvokeHelp starts from the
 * help's first page and changes to another only when ExtractHelpItem finds a page and a place for
 * the name. HandleHelpItem leads the menu's items to these two. The state is static and shared,
 * with no locking.
 */
#include "CCorvaneHelp.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "CApp.h"
#include "CErr.h"
#include "MacRoman.h"
#include "PercentEncoding.h"
#include "ResourceStore.h"
#include "Sounds.h"
#include "StWatchCursor.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace fs = std::filesystem;

bool CCorvaneHelp::sHelpInited = false;
std::string CCorvaneHelp::sHelpFolder;
std::string CCorvaneHelp::sHelpFile;
SInt16 CCorvaneHelp::sWebLinkItem = 0;
SInt16 CCorvaneHelp::sContentsItem = 0;

namespace {

// Borrowed, not owned: a viewer must be replaced here, by another or by nullptr, before it is
// destroyed.
AHelpViewer* gViewer = nullptr;

std::string FileURL(const std::string& path) { return "file://" + PercentEncodePath(path); }

// A page named by a resource must lie inside the help folder.
bool IsPlainRelative(const fs::path& page) {
    if (page.empty() || page.is_absolute()) return false;
    // Checked part by part: pages/a.html passes, while pages/../../a.html is refused at its first
    // double dot.
    for (const fs::path& part : page) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

// Named 'Help' resources are files Help/<name> in the resource folder.
bool ReadNamedHelp(const std::string& name, std::vector<UInt8>& outBytes) {
    // The name must be a single path component under Help, so a slash, a dot name or a zero byte
    // is refused before a file is opened.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    std::ifstream in(fs::path(ResourceStore::GetRoot()) / "Help" / name, std::ios::binary);
    if (!in) return false;
    outBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

AHelpViewer* CCorvaneHelp::SetViewer(AHelpViewer* viewer) {
    AHelpViewer* previous = gViewer;
    gViewer = viewer;
    return previous;
}

bool CCorvaneHelp::OpenWithViewer(const std::string& url) { return gViewer != nullptr && gViewer->OpenURL(url); }

bool CCorvaneHelp::HelpStartup() {
    if (sHelpInited) return true;
    Str255 folderName;
    GetIndString(folderName, STRx_HelpFolder, 3);
    FSSpec folder;
    long dirID = 0;
    if (CApp::FindApplicationFolder(folderName, &folder, &dirID)) {
        sHelpFolder = FileSystem::PathOf(folder);
    } else {
        // Installed and built programs keep their help with the other resources.
        const std::string name = MacRoman::ToUtf8(PString::View(folderName));
        const fs::path shipped = fs::path(ResourceStore::GetRoot()) / name;
        std::error_code ec;
        if (name.empty() || name == ".." || name.find('/') != std::string::npos || !fs::is_directory(shipped, ec))
            return false;
        sHelpFolder = shipped.string();
    }
    // The help file is not looked for: a missing one is the browser's to report.
    sHelpFile = ResourceStore::GetIndString(STRx_HelpTexts, 6);
    // Set only after the folder is found, so a failed start is tried again at the next request.
    sHelpInited = true;
    return true;
}

// Only the flag is cleared; the next start looks up the folder and the file name again.
void CCorvaneHelp::HelpShutdown() { sHelpInited = false; }

SInt32 CCorvaneHelp::Show(const std::string& url) {
    // Without a viewer the answer is -1 and no alert shows; the alert below is for a viewer that
    // refused.
    if (gViewer == nullptr) return -1;
    if (OpenWithViewer(url)) return 1;
    // Without a browser the request would end in a terminal line nobody at the board sees.
    const std::string message =
        "No program to show web pages is set up on this computer. The page is " + MacRoman::FromUtf8(url) + ".";
    CErr(message.c_str(), -1).DisplayError();
    return -1;
}

void CCorvaneHelp::InvokeHelp(ConstStringPtr itemName) {
    StWatchCursor watch;
    if (!HelpStartup()) {
        ::SysBeep(1);
        return;
    }
    const fs::path folder(sHelpFolder);
    std::string url = FileURL((folder / MacRoman::ToUtf8(sHelpFile)).string());
    CString page, place;
    if (itemName != nullptr && ExtractHelpItem(itemName, page, place)) {
        const fs::path pagePath(MacRoman::ToUtf8(page.GetString()));
        if (IsPlainRelative(pagePath))
            url = FileURL((folder / pagePath).string()) + "#" + MacRoman::ToUtf8(place.GetString());
    }
    Show(url);
}

SInt32 CCorvaneHelp::LaunchURL(ConstStringPtr url) {
    if (!HelpStartup()) {
        ::SysBeep(1);
        return 0;
    }
    const std::string text = MacRoman::ToUtf8(PString::View(url));
    // Only web and local pages go to the browser.
    if (!text.starts_with("http://") && !text.starts_with("https://") && !text.starts_with("file://")) return -1;
    return Show(text);
}

void CCorvaneHelp::SetHelpItems(SInt16 webLinkItem, SInt16 contentsItem) {
    sWebLinkItem = webLinkItem;
    sContentsItem = contentsItem;
}

void CCorvaneHelp::HandleHelpItem(SInt16 item) {
    // 0 stands for an item that is not set and is the starting value of both fields; without this
    // test it would match the contents item.
    if (item == 0) return;
    if (item == sContentsItem) {
        // An empty Pascal string: ExtractHelpItem answers false for it, so the first page shows.
        const unsigned char none[] = {0};
        InvokeHelp(none);
    } else if (item == sWebLinkItem) {
        Str255 url;
        GetIndString(url, STRx_HelpTexts, 3);
        LaunchURL(url);
    }
}

bool ExtractHelpItem(ConstStringPtr itemName, CString& outFirst, CString& outSecond) {
    if (itemName == nullptr || itemName[0] == 0) return false;
    std::vector<UInt8> bytes;
    if (!ReadNamedHelp(MacRoman::ToUtf8(PString::View(itemName)), bytes) || bytes.empty()) return false;
    // The bytes hold two strings, each after its length byte. With 3 a b c 2 d e, first is 3,
    // second is read at index 4 as 2, and 3 + 2 + 2 = 7 fits the seven bytes, giving abc and de.
    // Each length is checked before the bytes it reaches are read.
    const size_t first = bytes[0];
    if (first + 2 > bytes.size()) return false;
    const size_t second = bytes[1 + first];
    if (first + second + 2 > bytes.size()) return false;
    outFirst = CString(std::string(bytes.begin() + 1, bytes.begin() + 1 + std::ptrdiff_t(first)));
    outSecond = CString(
        std::string(bytes.begin() + 2 + std::ptrdiff_t(first), bytes.begin() + 2 + std::ptrdiff_t(first + second)));
    return !outFirst.GetString().empty() && !outSecond.GetString().empty();
}
