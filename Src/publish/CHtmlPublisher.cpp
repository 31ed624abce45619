/*
 * Writes the pages as JPEG images and builds either a set of HTML files or one PDF from them, in
 * the chosen folder or in a temporary one that is then uploaded. ExportHtml and ExportPDF are the
 * two entry points; both get their folder from FindDestination, which also decides between the two
 * kinds of destination. The steps share the folder paths, the FTP account and the progress count
 * held in the object, and the first one that answers false ends the run. Guard objects close the
 * progress window and remove temporary folders on every return.
 */
#include "CHtmlPublisher.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "APublishHost.h"
#include "AlertIDs.h"
#include "AlertSink.h"
#include "CErr.h"
#include "CExportGraphics.h"
#include "CredentialStore.h"
#include "FileManager.h"
#include "HtmlPublication.h"
#include "MacRoman.h"
#include "MakePDFFromJPEGFiles.h"
#include "ResourceStore.h"
#include "RunPasswords.h"
#include "SafeFileWriter.h"
#include "StringListIDs.h"

namespace fs = std::filesystem;

namespace {

constexpr SInt16 kActionDestination = 1;  // the destination folder, or folder B, could not be made
constexpr SInt16 kActionCleaning = 2;     // folder B could not be read or an older file removed
constexpr SInt16 kActionUpload = 3;
constexpr SInt16 kNotAFolder = 6;
constexpr SInt16 kNoUsableName = 10;
constexpr SInt16 kNotWritten = 11;
constexpr SInt16 kBadServer = 12;
constexpr SInt16 kUploading = 13;    // "Uploading “^0” to ^1…"
constexpr SInt16 kPublished = 14;    // "“^0” is published on ^1."
constexpr SInt16 kNotOurs = 15;      // "“^0” is a link, or a folder of another user: ..."
constexpr SInt16 kPublishedIn = 16;  // "“^0” is published in ^1."
constexpr SInt16 kKeepFiles = 2;     // the alert's second button

// Removes the run's temporary folder whichever way the run ends.
struct StTempFolder {
    // Takes a reference because the path is still empty when the guard is made; the folder created
    // later is the one removed. An empty path at the end means there is nothing to remove.
    explicit StTempFolder(fs::path& ioFolder) : folder(ioFolder) {}
    ~StTempFolder() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
        folder.clear();
    }
    fs::path& folder;
};

struct StProgress {
    // Starting and ending are tied to the scope, so each early return of an export still ends the
    // progress.
    StProgress(APublishHost& inHost, double inTotal) : host(inHost) { host.StartProgress(inTotal); }
    ~StProgress() { host.EndProgress(); }
    APublishHost& host;
};

// Packs the string list's ID into the upper 16 bits and the item into the lower 16: an ID of 128
// with item 3 would give 8388611.
SInt32 ActionOf(SInt16 item) { return (SInt32(STRx_PublishErrors) << 16) | item; }

// An item of the publishing texts (UTF-8) with ^0 and ^1 replaced.
std::string TextOf(SInt16 item, const std::string& first, const std::string& second) {
    return ResourceStore::GetIndText(STRx_PublishErrors, item, first, second);
}

// A folder that only this user can change: no one else can put a link into it while the run writes.
bool IsOwnFolder(const fs::path& folder) {
    struct stat info {};
    // The link itself is looked at, not its target. Mode 0755 passes and 0775 does not, since the
    // group could write.
    return ::lstat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// What is at the path, without following a link: 0 nothing, else the mode's file type.
mode_t KindAt(const fs::path& path, int& outErrno) {
    struct stat info {};
    outErrno = 0;
    if (::lstat(path.c_str(), &info) == 0) return info.st_mode & S_IFMT;
    // A return of 0 does not by itself mean that the path is free: callers must look for ENOENT,
    // as a folder that may not be searched also ends here.
    outErrno = errno;
    return 0;
}

// Where the pages went, as the presenter reads it: the server and the folder, one slash between them, however
// the folder was typed ("/pub/", "pub").
std::string PlaceOf(const SFtpAccount& account) {
    // "/pub/www/" gives first 1 and last 7, hence "pub/www"; slashes inside stay. An empty folder,
    // or one of slashes only, leaves just the server.
    const size_t first = account.folder.find_first_not_of('/');
    if (first == std::string::npos) return account.server;
    const size_t last = account.folder.find_last_not_of('/');
    return account.server + "/" + account.folder.substr(first, last - first + 1);
}

}  // namespace

CHtmlPublisher::CHtmlPublisher(const std::vector<CPenList*>& pages, const SPublishSettings& settings,
                               const CExportGraphics& graphics, APublishHost& host)
    : mPages(pages),
      mSettings(settings),
      mGraphics(graphics),
      mHost(host),
      mBase(HtmlPublication::SafeBaseName(MacRoman::ToUtf8(settings.baseName))) {
    // The user name and the folder are converted to UTF-8 once, here; the server and the
    // certificates are taken over unchanged.
    mAccount.server = settings.server;
    mAccount.user = MacRoman::ToUtf8(settings.userName);
    mAccount.folder = MacRoman::ToUtf8(settings.serverPath);
    mAccount.caCertificates = settings.caCertificates;
    mAccount.plainAllowed = settings.plainFtp;
}

void CHtmlPublisher::GetSize(int& outWidth, int& outHeight) const {
    switch (mSettings.imageSize) {
        case 1:
            outWidth = kSmallWidth, outHeight = kSmallHeight;
            break;
        case 3:
            outWidth = kLargeWidth, outHeight = kLargeHeight;
            break;
        // A setting outside the known values, such as 0, gets the medium size instead of failing.
        default:
            outWidth = kMediumWidth, outHeight = kMediumHeight;
            break;
    }
}

void CHtmlPublisher::ReportText(SInt16 item, const std::string& utf8Detail) {
    const std::string message = ResourceStore::GetIndString(STRx_PublishErrors, item) + MacRoman::FromUtf8(utf8Detail);
    CErr report(message.c_str(), -1);
    report.DisplayError();
}

void CHtmlPublisher::ReportError(OSStatus code, SInt16 actionItem, const std::string& subject) {
    CErr report(code, ActionOf(actionItem));
    report.mSubject = MacRoman::FromUtf8(subject);
    report.DisplayError();
}

bool CHtmlPublisher::RefuseNotOurs(const std::string& utf8Name) {
    const std::string message = MacRoman::FromUtf8(TextOf(kNotOurs, utf8Name, ""));
    CErr report(message.c_str(), -1);
    report.DisplayError();
    return false;
}

bool CHtmlPublisher::Step() {
    // A cancel is final: the host is not asked again, and each later call answers false without
    // counting.
    if (mCancelled) return false;
    mStep += 1;
    if (!mHost.Step(mStep)) mCancelled = true;
    return !mCancelled;
}

// The folder the publication goes into: a new temporary one for an upload, else the one chosen.
bool CHtmlPublisher::FindDestination(fs::path& outFolder) {
    // Checked before any folder is touched: with an empty name, mDestDir / mBase would be the
    // destination itself, and the cleaning would run there.
    if (mBase.empty()) {
        ReportText(kNoUsableName);
        return false;
    }
    if (mSettings.toServer) {
        if (!IsPlainFtpServer(mAccount.server)) {
            ReportText(kBadServer);
            return false;
        }
        // The path goes into mTempDir, which the caller's StTempFolder already refers to; the
        // guard must therefore be made before this call.
        if (!mHost.MakeTempFolder(mTempDir)) {
            ReportError(dirNFErr, kActionDestination, "");
            return false;
        }
        outFolder = mTempDir;
        return true;
    }
    int error = 0;
    const mode_t kind = KindAt(mSettings.folder, error);
    if (mSettings.folder.empty() || kind == 0) {
        // A missing folder, or none chosen, is reported as not found; any other errno, such as a
        // denied access, keeps its own meaning.
        ReportError(mSettings.folder.empty() || error == ENOENT ? OSErr(dirNFErr) : FileSystem::ErrorOfErrno(error),
                    kActionDestination, mSettings.folder.filename().string());
        return false;
    }
    // A link to a folder is refused here as well, because KindAt does not follow it.
    if (kind != S_IFDIR) {
        ReportText(kNotAFolder);
        return false;
    }
    outFolder = mSettings.folder;
    // Files that a run killed while it wrote them left behind.
    SafeFileWriter::RemoveAbandoned(outFolder.string());
    return true;
}

bool CHtmlPublisher::CreateSubDirectory() {
    if (!FindDestination(mDestDir)) return false;
    mSubDir = mDestDir / mBase;
    int error = 0;
    bool confirmed = false;
    // Asks at most once per run: after a yes for the main page, the older files in the subfolder
    // go without a second question. A no ends the run, so it is never asked again either.
    const auto confirm = [&confirmed] {
        if (!confirmed) confirmed = CautionAlert(ALRT_ReplaceFiles) != kKeepFiles;
        return confirmed;
    };
    // Writing through a link would put the publication into a file someone else chose.
    const mode_t mainKind = KindAt(mDestDir / HtmlPublication::MainName(mBase), error);
    // This also catches a link whose target does not exist, which a check that follows links would
    // take for a free name.
    if (mainKind == S_IFLNK) return RefuseNotOurs(HtmlPublication::MainName(mBase));
    if (mainKind != 0 && !confirm()) return false;

    const mode_t kind = KindAt(mSubDir, error);
    if (kind == 0) {
        if (error != ENOENT) {
            ReportError(FileSystem::ErrorOfErrno(error), kActionDestination, mBase);
            return false;
        }
        // Without write permission for group and others, the folder passes IsOwnFolder when the
        // same name is published again.
        if (::mkdir(mSubDir.c_str(), 0755) != 0) {
            ReportError(FileSystem::ErrorOfErrno(errno), kActionDestination, mBase);
            return false;
        }
        return true;
    }
    // A file or a link in its place is not ours to clean, and cleaning beside it would reach the destination.
    if (kind != S_IFDIR) {
        ReportText(kNotAFolder);
        return false;
    }
    if (!IsOwnFolder(mSubDir)) return RefuseNotOurs(mBase);
    SafeFileWriter::RemoveAbandoned(mSubDir.string());
    std::error_code ec;
    // The files are collected first and removed only after the whole scan has passed and the user
    // has agreed, so a link found late or a refusal leaves the older publication complete.
    std::vector<fs::path> older;
    for (fs::directory_iterator it(mSubDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Files that do not belong to this publication stay, whatever else the user keeps in the
        // folder.
        if (!HtmlPublication::IsPublicationFile(mBase, name)) continue;
        if (it->is_symlink(ec)) return RefuseNotOurs(mBase + "/" + name);
        if (it->is_regular_file(ec)) older.push_back(it->path());
    }
    if (ec) {
        ReportError(FileSystem::ErrorOf(ec), kActionCleaning, mBase);
        return false;
    }
    if (older.empty()) return true;
    if (!confirm()) return false;
    std::sort(older.begin(), older.end());
    for (const fs::path& file : older) {
        // A file that has vanished since the scan makes remove answer false with no error set;
        // that is no failure.
        if (!fs::remove(file, ec) && ec) {
            ReportError(FileSystem::ErrorOf(ec), kActionCleaning, file.filename().string());
            return false;
        }
    }
    return true;
}

bool CHtmlPublisher::ExportImages(const fs::path& folder, bool thumbnails) {
    int width = kThumbWidth, height = kThumbHeight;
    if (!thumbnails) GetSize(width, height);
    for (size_t i = 0; i < mPages.size(); ++i) {
        // The step is counted before the image is made, so a cancel stops the run before the next
        // page is drawn.
        if (!Step()) return false;
        const int page = int(i) + 1;
        const std::string name =
            thumbnails ? HtmlPublication::ThumbnailName(mBase, page) : HtmlPublication::ImageName(mBase, page);
        std::string error;
        if (!mGraphics.ExportAsJPEG(mPages[i], folder / name, width, height, mSettings.quality, &error)) {
            // The detail reads ' "name": reason.' or, when the exporter gave no reason, '
            // "name".'.
            ReportText(kNotWritten, " \"" + name + "\"" + (error.empty() ? "" : ": " + error) + ".");
            return false;
        }
    }
    return true;
}

bool CHtmlPublisher::WriteHtml(const fs::path& file, const std::string& text) {
    // The exception stops here: it becomes one report and a false, which is what ExportHtml goes
    // by.
    try {
        SafeFileWriter writer(file.string(), 0644);
        writer.Stream() << text;
        writer.Commit();
        return true;
    } catch (const std::system_error& error) {
        ReportError(FileSystem::ErrorOfErrno(error.code().value()), kActionDestination, file.filename().string());
        return false;
    }
}

bool CHtmlPublisher::ExportHtml() {
    // Declared before the progress guard, so it is destroyed after it: the progress ends first,
    // then the temporary folder goes, and by then the upload is over.
    StTempFolder temp(mTempDir);
    if (!CreateSubDirectory()) return false;
    const int n = int(mPages.size());
    // Each page makes an image, a thumbnail and an HTML page, and two more files follow; an upload
    // sends them all again as steps. Ten pages make 32 steps, or 64 with an upload.
    StProgress progress(mHost, 3.0 * n + 2 + (mSettings.toServer ? n * 3 + 2 : 0));
    if (!ExportImages(mSubDir, false) || !ExportImages(mSubDir, true)) return false;
    const std::string heading = MacRoman::ToUtf8(mSettings.heading);
    for (int page = 1; page <= n; ++page) {
        if (!Step() || !WriteHtml(mSubDir / HtmlPublication::PageName(mBase, page),
                                  HtmlPublication::SnapshotPage(mBase, heading, page, n)))
            return false;
    }
    // The main page lies beside the subfolder and not in it, which is why CreateSubDirectory
    // checks its name separately.
    if (!Step() || !WriteHtml(mDestDir / HtmlPublication::MainName(mBase), HtmlPublication::MainPage(mBase)))
        return false;
    if (!Step() || !WriteHtml(mSubDir / HtmlPublication::IndexName(mBase), HtmlPublication::ThumbnailIndex(mBase, n)))
        return false;
    if (mSettings.toServer) return UploadPublication();
    PublishedInFolder(HtmlPublication::MainName(mBase));
    return true;
}

bool CHtmlPublisher::UploadPublication() {
    std::vector<std::pair<std::string, fs::path>> files;
    std::error_code ec;
    for (fs::directory_iterator it(mSubDir, ec), end; !ec && it != end; it.increment(ec)) {
        // Remote names are relative and keep the local layout, with the subfolder's name before
        // the file's, so links between the pages work on the server too.
        if (it->is_regular_file(ec)) files.emplace_back(mBase + "/" + it->path().filename().string(), it->path());
    }
    std::sort(files.begin(), files.end());
    // The main page goes last, so a failed upload never links to missing pages.
    files.emplace_back(HtmlPublication::MainName(mBase), mDestDir / HtmlPublication::MainName(mBase));
    return UploadFiles(files);
}

bool CHtmlPublisher::FindPassword() {
    // What was typed during this run of the program comes first, as it may be newer than the
    // stored password. The store is read only if the user wants passwords remembered.
    std::optional<std::string> password = RunPasswords::Find(mAccount.server, mAccount.user);
    if (!password && mSettings.rememberPassword) password = GetCredentialStore().Find(mAccount.server, mAccount.user);
    if (password) {
        mAccount.password = *password;
        return true;
    }
    // An anonymous login needs none; any other is asked for before the first file goes.
    return mAccount.user.empty() || AskForLogin(APublishHost::ELogin::kNeeded);
}

bool CHtmlPublisher::AskForLogin(APublishHost::ELogin why) {
    // The user name goes in and comes back, so a corrected one holds for all files still to be
    // sent.
    if (!mHost.AskForLogin(mAccount.server, why, mAccount.user, mAccount.password)) return false;
    RunPasswords::Keep(mAccount.server, mAccount.user, mAccount.password);
    return true;
}

OSStatus CHtmlPublisher::UploadFile(FtpUploader& uploader, const std::string& remote, const fs::path& local) {
    const auto progress = [this](long long sent, long long total) {
        // Adds the sent part of the file to the steps done: with 32 steps done and 500 of 1000
        // bytes sent, the host gets 32.5. A total of 0 adds nothing, which avoids the division.
        // The host's answer goes back to the uploader.
        return mHost.Step(mStep + (total > 0 ? double(sent) / double(total) : 0.0));
    };
    // Ends with any result but a refused login, or when the user gives up; giving up counts as a
    // cancel, so no error is reported for it.
    for (;;) {
        mHost.ShowStatus(TextOf(kUploading, fs::path(remote).filename().string(), mAccount.server));
        const OSStatus result = uploader.UploadFile(mAccount, remote, local.string(), progress);
        if (result != err_FtpLoginDenied) return result;
        if (!AskForLogin(APublishHost::ELogin::kRefused)) return err_FtpCancelled;
    }
}

bool CHtmlPublisher::UploadFiles(const std::vector<std::pair<std::string, fs::path>>& files) {
    if (!FindPassword()) return false;
    FtpUploader& uploader = GetFtpUploader();
    for (const auto& [remote, local] : files) {
        const OSStatus result = UploadFile(uploader, remote, local);
        // A cancel is the user's own doing and ends the run silently; only real errors reach
        // ReportError.
        if (result == err_FtpCancelled) return false;
        if (result != noErr) {
            ReportError(result, kActionUpload, remote);
            return false;
        }
        if (!Step()) return false;
    }
    // The last file gives the publication its name: the main page, which UploadPublication puts at
    // the end, or the PDF. The empty folder tells the host that the pages are on a server.
    mHost.Published(TextOf(kPublished, files.empty() ? mBase : files.back().first, PlaceOf(mAccount)), {});
    return true;
}

bool CHtmlPublisher::ExportPDF() {
    StTempFolder temp(mTempDir);
    if (!FindDestination(mDestDir)) return false;
    // The images need a folder of their own; an upload's temporary destination is one.
    fs::path imagesTemp;
    // A second guard, because a PDF for a local folder leaves mTempDir empty and keeps its images
    // in imagesTemp; they must not end up beside the PDF.
    StTempFolder imagesGuard(imagesTemp);
    fs::path images = mTempDir;
    if (!mSettings.toServer) {
        if (!mHost.MakeTempFolder(imagesTemp)) {
            ReportError(dirNFErr, kActionDestination, "");
            return false;
        }
        images = imagesTemp;
    }
    const int n = int(mPages.size());
    // One step for each image, one for the PDF and one for its upload.
    StProgress progress(mHost, n + 1.0 + (mSettings.toServer ? 1 : 0));
    if (!ExportImages(images, false)) return false;
    std::vector<std::string> names;
    // These must be the names ExportImages has just used, in page order; both take them from
    // ImageName with pages counted from 1.
    for (int page = 1; page <= n; ++page) names.push_back(HtmlPublication::ImageName(mBase, page));
    // Set before the PDF is written, so PDFPath names it even when making it fails; after an
    // earlier stop it is still empty.
    mPDFPath = mDestDir / HtmlPublication::PDFName(mBase);
    if (!Step()) return false;
    if (MakePDFFromJPEGFiles(mPDFPath.string(), images.string(), names, !mSettings.portrait, true, true, 2) != 0) {
        ReportText(kNotWritten, " \"" + mPDFPath.filename().string() + "\".");
        return false;
    }
    // The JPEG files go with the PDF: an upload sends the PDF alone.
    for (const std::string& name : names) {
        std::error_code ec;
        if (mSettings.toServer) fs::remove(images / name, ec);
    }
    if (mSettings.toServer) return UploadFiles({{HtmlPublication::PDFName(mBase), mPDFPath}});
    PublishedInFolder(mPDFPath.filename().string());
    return true;
}

void CHtmlPublisher::PublishedInFolder(const std::string& name) {
    mHost.Published(TextOf(kPublishedIn, name, mDestDir.string()), mDestDir);
}
