// One publishing run: the pages as a small web publication (images,
// thumbnails, a page per snapshot, a thumbnail index and a frameset main
// page) or as one PDF, written into a folder, or into a temporary folder
// that is uploaded to an FTP server and then removed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "APublishHost.h"
#include "AlertIDs.h"
#include "FtpUpload.h"
#include "StringListIDs.h"
#include "ToolboxTypes.h"

class CExportGraphics;
class CPenList;

// The settings of a run. Texts are Mac OS Roman, as the settings hold them.
struct SPublishSettings {
    SInt32 quality = 3;    // 1 normal, 3 lossless, else high
    SInt32 imageSize = 1;  // 1 320 × 240, 3 800 × 600, else 640 × 480
    bool portrait = false;
    std::string heading;
    std::string baseName;
    std::filesystem::path folder;  // the destination when not uploading
    bool toServer = false;
    std::string server;
    std::string serverPath;
    std::string userName;
    bool rememberPassword = false;
    std::string caCertificates;  // PEM text, for servers with a certificate of their own
    bool plainFtp = false;       // the user chose plain FTP for the server
};

class CHtmlPublisher {
public:
    static constexpr int kSmallWidth = 320, kSmallHeight = 240;
    static constexpr int kMediumWidth = 640, kMediumHeight = 480;
    static constexpr int kLargeWidth = 800, kLargeHeight = 600;
    static constexpr int kThumbWidth = 120, kThumbHeight = 90;

    // The pages stay the caller's; settings and services must outlive the run.
    CHtmlPublisher(const std::vector<CPenList*>& pages, const SPublishSettings& settings,
                   const CExportGraphics& graphics, APublishHost& host);
    CHtmlPublisher(const CHtmlPublisher&) = delete;
    CHtmlPublisher& operator=(const CHtmlPublisher&) = delete;

    // False when nothing was published: the folder step failed or was cancelled,
    // a file could not be written, or the upload failed or was cancelled. Every
    // failure but a cancel has been reported once.
    bool ExportHtml();
    // False likewise; afterwards PDFPath names the file (gone after an upload).
    bool ExportPDF();

    const std::filesystem::path& PDFPath() const { return mPDFPath; }
    // The base name as file names use it (UTF-8).
    const std::string& BaseName() const { return mBase; }
    void GetSize(int& outWidth, int& outHeight) const;

private:
    bool FindDestination(std::filesystem::path& outFolder);
    bool CreateSubDirectory();
    bool ExportImages(const std::filesystem::path& folder, bool thumbnails);
    bool WriteHtml(const std::filesystem::path& file, const std::string& text);
    bool UploadPublication();
    bool UploadFiles(const std::vector<std::pair<std::string, std::filesystem::path>>& files);
    // The host says where the pages are: name, the main file, in the destination folder.
    void PublishedInFolder(const std::string& name);
    // The password for the run: the one typed during this run of the program, else the remembered one,
    // else the user's answer; false when the user gave up.
    bool FindPassword();
    // Asks for the login and keeps the answer for the rest of the program's run; false when the user gave up.
    bool AskForLogin(APublishHost::ELogin why);
    // One file, asking again while the server refuses the login.
    OSStatus UploadFile(FtpUploader& uploader, const std::string& remote, const std::filesystem::path& local);
    // One step of the progress; false once the user cancelled.
    bool Step();
    // The text of an item of the publishing errors, then the detail.
    void ReportText(SInt16 item, const std::string& utf8Detail = "");
    void ReportError(OSStatus code, SInt16 actionItem, const std::string& subject);
    // Reports that the run will not write through a link or into another user's folder; always false.
    bool RefuseNotOurs(const std::string& utf8Name);

    std::vector<CPenList*> mPages;
    const SPublishSettings& mSettings;
    const CExportGraphics& mGraphics;
    APublishHost& mHost;
    std::string mBase;
    std::filesystem::path mDestDir;
    std::filesystem::path mSubDir;
    std::filesystem::path mTempDir;
    std::filesystem::path mPDFPath;
    SFtpAccount mAccount;
    double mStep = 0;
    bool mCancelled = false;
};
