/*
 * Carries out the publish and mail commands; both begin with a dialog and end with a publisher
 * that works on copied pages and reports through a run host. Publish derives its settings from the
 * stored preferences by way of SettingsOf and writes HTML or PDF. Mail fills in a settings record
 * of its own, has the PDF written to a temporary folder and passes it to the mail launcher, along
 * with the folder HelpersFolder finds. The document's host is fetched before the dialog, so that
 * later steps can reach it without going through the document.
 */
#include "CAppPublishing.h"

#include <vector>

#include "ACorvaneDocHost.h"
#include "CApp.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSettings.h"
#include "CEmailLauncher.h"
#include "CErr.h"
#include "CExportGraphics.h"
#include "CMailSettingsDialog.h"
#include "CPenList.h"
#include "CPublishDialog.h"
#include "CPublishRunHost.h"
#include "DoneNotices.h"
#include "Files.h"
#include "FtpServerCertificates.h"
#include "MacRoman.h"
#include "PlainFtpServers.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr SInt16 kMailHelpersFolder = 1;
constexpr SInt16 kPublishingTitle = 1;
constexpr SInt16 kMailTitle = 2;
constexpr SInt16 kManyPagesName = 3;
constexpr SInt16 kMailed = 4;  // of the done notices

// The document's name without the documents' own extension (UTF-8).
std::string DocumentTitle(CCorvaneDoc& inDoc) {
    Str255 name;
    inDoc.GetDescriptor(name);
    std::string title = MacRoman::ToUtf8(PString::View(name));
    const std::string extension = std::string(".") + kCorvaneDocExtension;
    // The size test leaves a name that is nothing but the extension as it stands, so trimming
    // cannot produce an empty title.
    if (title.size() > extension.size() && title.ends_with(extension)) title.resize(title.size() - extension.size());
    return title;
}

// Copies of the pages: the run keeps the event loop turning, and the document may close meanwhile.
struct SPageCopies {
    explicit SPageCopies(const std::vector<CPenList*>& inPages) {
        for (CPenList* page : inPages) {
            // Null pages are dropped. Each copy sits in its own allocation, so the raw pointers
            // stay good while the vector of owners grows; they are valid only as long as this
            // object lives.
            if (page != nullptr) pointers.push_back(copies.emplace_back(std::make_unique<CPenList>(*page)).get());
        }
    }
    std::vector<std::unique_ptr<CPenList>> copies;
    std::vector<CPenList*> pointers;
};

}  // namespace

CAppPublishing::CAppPublishing(const CExportGraphics& inGraphics) : mGraphics(inGraphics) {}

SPublishSettings CAppPublishing::SettingsOf(const CPublishPrefs& inPrefs) {
    SPublishSettings settings;
    settings.quality = inPrefs.mQuality;
    settings.imageSize = inPrefs.mImageSize;
    settings.portrait = inPrefs.mPortrait;
    settings.heading = inPrefs.mHeading.GetString();
    settings.baseName = inPrefs.mFileName.GetString();
    CFSSpec folder(inPrefs.mFolder);
    // A folder record that no longer resolves leaves the settings' folder empty.
    if (folder.ResolveSpec()) settings.folder = FileSystem::PathOf(*folder.GetSpec());
    settings.toServer = inPrefs.mToServer;
    settings.server = MacRoman::ToUtf8(inPrefs.mServer.GetString());
    settings.serverPath = inPrefs.mServerPath.GetString();
    settings.userName = inPrefs.mUserName.GetString();
    settings.rememberPassword = inPrefs.mRememberPassword;
    // Both lookups take the server's name in UTF-8, the form under which the FTP Server dialog
    // keeps these choices.
    settings.plainFtp = PlainFtpServers::IsChosen(settings.server);
    settings.caCertificates = FtpServerCertificates::CertificatesOf(settings.server);
    return settings;
}

fs::path CAppPublishing::HelpersFolder() {
    Str255 name;
    GetIndString(name, STRx_HelpFolder, kMailHelpersFolder);
    FSSpec folder;
    long dirID = 0;
    if (name[0] != 0 && CApp::FindApplicationFolder(name, &folder, &dirID)) return FileSystem::PathOf(folder);
    const std::string utf8 = MacRoman::ToUtf8(PString::View(name));
    // The name has to be a single path component here: an empty name or "." would give the
    // resource root itself, ".." its parent, and a slash could lead elsewhere.
    if (utf8.empty() || utf8 == "." || utf8 == ".." || utf8.find('/') != std::string::npos) return {};
    const fs::path shipped = fs::path(ResourceStore::GetRoot()) / utf8;
    std::error_code ec;
    // With the error code given, a folder that cannot be examined counts as absent instead of
    // throwing.
    return fs::is_directory(shipped, ec) ? shipped : fs::path();
}

void CAppPublishing::Publish(CCorvaneDoc& inDoc) {
    ACorvaneDocHost* host = &inDoc.GetHost();
    CPublishPrefs& prefs = host->GetSettings().mPublish;
    if (!CPublishDialog::HandleDialog(&inDoc, prefs)) return;
    // The base name the dialogs store counts even when the run fails.
    struct StSave {
        // Runs on return and on an exception alike, after the publisher and the page copies
        // declared below are gone. Nothing may escape a destructor, so a failure to save is
        // swallowed here.
        ~StSave() {
            try {
                host->ChangedPreferences();
            } catch (...) {
            }
        }
        ACorvaneDocHost* host;
    } save{host};
    // Read after the dialog, since the preferences now say which pages are wanted.
    const SPageCopies pages(inDoc.GetSnapSelection(prefs.mPagesToPublish));
    const SPublishSettings settings = SettingsOf(prefs);
    CPublishRunHost publishing(&inDoc, ResourceStore::GetIndString(STRx_PublishTitles, kPublishingTitle));
    CHtmlPublisher publisher(pages.pointers, settings, mGraphics, publishing);
    if (prefs.mFormat == 1) {
        publisher.ExportHtml();
    } else if (prefs.mFormat == 2) {
        publisher.ExportPDF();
    }
}

void CAppPublishing::Mail(CCorvaneDoc& inDoc) {
    ACorvaneDocHost* host = &inDoc.GetHost();
    CCorvaneSettings& all = host->GetSettings();
    CMailPrefs& mail = all.mMail;
    if (!CMailSettingsDialog::HandleDialog(&inDoc, mail)) return;
    // The run host is told to stay quiet at the end because the notice below waits for the
    // hand-over, not just for the finished PDF.
    CPublishRunHost publishing(&inDoc, ResourceStore::GetIndString(STRx_PublishTitles, kMailTitle),
                               CPublishRunHost::EDone::kSayNothing);
    SPublishSettings settings;
    settings.quality = mail.mQuality;
    settings.imageSize = mail.mImageSize;
    settings.portrait = mail.mPortrait;
    const std::string title = DocumentTitle(inDoc);
    std::string base = CEmailLauncher::AttachmentBaseName(title);
    if (base.empty()) base = MacRoman::ToUtf8(ResourceStore::GetIndString(STRx_CommandTexts, kManyPagesName));
    // The title is worked on in UTF-8, but the settings hold the base name in Mac Roman, as
    // SettingsOf fills it from the record.
    settings.baseName = MacRoman::FromUtf8(base);
    if (!publishing.MakeTempFolder(settings.folder)) {
        CErr report(SInt32(dirNFErr), 0);
        report.DisplayError();
        return;
    }
    const SPageCopies pages(inDoc.GetSnapSelection(mail.mPagesToMail));
    CHtmlPublisher publisher(pages.pointers, settings, mGraphics, publishing);
    SMailHandOver how;
    how.helpersFolder = HelpersFolder();
    how.warnLargeMail = all.mGeneral.mWarnLargeMail;
    how.sizeLimitKB = all.mGeneral.mMailSizeLimitKB;
    how.subject = CEmailLauncher::SubjectOf(title);
    how.comeForward = [host] { host->ForceUserInteraction(); };
    // The launcher is called only once the PDF is written; a failed export and a failed hand-over
    // both end in the removal of the folder below.
    const bool handedOver = publisher.ExportPDF() && CEmailLauncher::SendPDF(publisher.PDFPath(), how);
    if (handedOver)
        DoneNotices::Tell(
            ResourceStore::GetIndText(STRx_DoneNotices, kMailed, publisher.PDFPath().filename().string()));
    // The folder stays only while the mail program may still read the PDF in it.
    if (!handedOver) {
        std::error_code ec;
        fs::remove_all(settings.folder, ec);
    }
}
