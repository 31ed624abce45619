/*
 * Posts one desktop notice at a time through the Notification Manager calls. Tell refills a single
 * static notice and installs it; a plain answer removes it, while the action also opens the folder
 * and reports an error if that fails.
 */
#include "DoneNotices.h"

#include "CCorvaneHelp.h"
#include "CErr.h"
#include "MacRoman.h"
#include "Notifications.h"
#include "PercentEncoding.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace {

constexpr SInt16 kOpenFolder = 1;
constexpr SInt16 kFolderNotOpened = 5;

// The last notice: it outlives the run until the user answers it or the next one replaces it.
struct SDoneNotice {
    // Points into the two strings below, so they must stay at the same address while the notice is
    // up.
    NMRec rec;
    Str255 text{};
    Str255 action{};
    std::filesystem::path folder;
};

SDoneNotice& Notice() {
    static SDoneNotice notice;
    return notice;
}

void Answered(NMRec* inRec) { NMRemove(inRec); }

void OpenFolder(NMRec* inRec) {
    // Copied so that the rest of the function does not depend on the shared notice, which Tell
    // overwrites.
    const std::filesystem::path folder = Notice().folder;
    NMRemove(inRec);
    if (CCorvaneHelp::OpenWithViewer("file://" + PercentEncodePath(folder.string()))) return;
    CErr report(
        MacRoman::FromUtf8(ResourceStore::GetIndText(STRx_DoneNotices, kFolderNotOpened, folder.string())).c_str(), -1);
    report.DisplayError();
}

}  // namespace

namespace DoneNotices {

void Tell(const std::string& inText, const std::filesystem::path& inFolder) {
    SDoneNotice& notice = Notice();
    // The old notice must leave the queue before its record and strings are reused.
    NMRemove(&notice.rec);
    PString::Assign(notice.text, MacRoman::FromUtf8(inText).substr(0, 255));
    notice.folder = inFolder;
    notice.rec.qType = nmType;
    notice.rec.nmStr = notice.text;
    notice.rec.nmResp = &Answered;
    notice.rec.nmActionStr = nullptr;
    notice.rec.nmAction = nullptr;
    if (!inFolder.empty()) {
        PString::Assign(notice.action, ResourceStore::GetIndString(STRx_DoneNotices, kOpenFolder));
        notice.rec.nmActionStr = notice.action;
        notice.rec.nmAction = &OpenFolder;
    }
    NMInstall(&notice.rec);
}

}  // namespace DoneNotices
