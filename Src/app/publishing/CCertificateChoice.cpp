/*
 * Keeps the certificate row of a dialog in step with one choice, held as a path, the text read
 * from it and a flag for whether the user made that choice here. Respond turns button messages
 * into choosing or clearing, and FollowServer replaces the path until the flag is set. Changes of
 * the path end in Show, which redraws the row from it. The dialog that owns the row reads the
 * three values back when it closes with OK.
 */
#include "CCertificateChoice.h"

#include <filesystem>

#include "AlertIDs.h"
#include "AlertSink.h"
#include "CDialogHandler.h"
#include "FtpServerCertificates.h"
#include "LStaticText.h"
#include "LWindow.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "TextUtils.h"
#include "UFileDialogs.h"

namespace {

constexpr PaneIDT kFileName = FourCC("CerF");
constexpr OSType kCertificateFilesType = FourCC("PEMf");
constexpr SInt16 kNoneChosen = 1;
constexpr SInt16 kFilesDescription = 2;
constexpr SInt16 kUnreadable = 3;
constexpr SInt16 kNotPEM = 4;
constexpr SInt16 kChooserTitle = 5;
constexpr SInt16 kOtherUsers = 6;
constexpr SInt16 kTooLarge = 7;

LPane& Require(LWindow& dialog, PaneIDT id) {
    LPane* pane = dialog.FindPaneByID(id);
    ThrowIfNil_(pane);
    return *pane;
}

void SetLabel(LWindow& dialog, PaneIDT id, const std::string& roman) {
    Str255 text;
    // A Str255 holds at most 255 characters after its length byte, so longer text is cut.
    PString::Assign(text, roman.substr(0, 255));
    Require(dialog, id).SetDescriptor(text);
}

void RefuseFile(const std::string& name, SInt16 why) {
    Str255 file, reason;
    PString::Assign(file, MacRoman::FromUtf8(name).substr(0, 255));
    PString::Assign(reason, ResourceStore::GetIndString(STRx_CertificateTexts, why).substr(0, 255));
    ParamText(file, reason, nullptr, nullptr);
    StopAlert(ALRT_NotACertificate);
}

// The line of the certificate texts that says why a file cannot serve.
SInt16 ReasonOf(FtpServerCertificates::EFileCheck inCheck) {
    switch (inCheck) {
        case FtpServerCertificates::EFileCheck::kNotPEM:
            return kNotPEM;
        case FtpServerCertificates::EFileCheck::kOtherUsers:
            return kOtherUsers;
        case FtpServerCertificates::EFileCheck::kTooLarge:
            return kTooLarge;
        default:
            // Takes in results without a line of their own; kCertificate never gets here, as
            // ChooseFile calls this only for a refused file.
            return kUnreadable;
    }
}

}  // namespace

CCertificateChoice::CCertificateChoice(LWindow& inDialog, std::string inFile)
    : mDialog(inDialog), mFile(std::move(inFile)) {
    Show();
}

bool CCertificateChoice::Respond(MessageT inMessage) {
    if (inMessage == kChoose) {
        ChooseFile();
    } else if (inMessage == kClear) {
        mFile.clear();
        mBytes.clear();
        // Clearing counts as a choice too: it stops FollowServer from bringing a file back, and it
        // tells the dialog to store the now empty path.
        mChosenHere = true;
        Show();
    } else {
        return false;
    }
    return true;
}

void CCertificateChoice::ChooseFile() {
    NavFileType certificates;
    certificates.description = MacRoman::ToUtf8(ResourceStore::GetIndString(STRx_CertificateTexts, kFilesDescription));
    certificates.otherEndings = {"pem", "crt"};
    certificates.chooserTitle = MacRoman::ToUtf8(ResourceStore::GetIndString(STRx_CertificateTexts, kChooserTitle));
    UFileDialogs::RegisterFileType(kCertificateFilesType, certificates);
    FSSpec spec;
    if (!UFileDialogs::ChooseOneFile(kCertificateFilesType, spec)) return;
    const std::filesystem::path chosen = FileSystem::PathOf(spec);
    std::string bytes;
    const FtpServerCertificates::EFileCheck check = FtpServerCertificates::Read(chosen, bytes);
    // Returns before any member changes, so a refused file leaves the earlier choice and its row
    // as they were.
    if (check != FtpServerCertificates::EFileCheck::kCertificate) {
        RefuseFile(chosen.filename().string(), ReasonOf(check));
        return;
    }
    mFile = chosen.string();
    // Keeps the very text that was checked, so a later change to the file on disk does not alter
    // what is stored.
    mBytes = std::move(bytes);
    mChosenHere = true;
    Show();
}

void CCertificateChoice::FollowServer(std::string inServersFile) {
    if (mChosenHere) return;
    // Only the path is replaced. mBytes stays empty, because it is filled only together with
    // mChosenHere.
    mFile = std::move(inServersFile);
    Show();
}

void CCertificateChoice::Show() {
    const std::string shown = mFile.empty() ? ResourceStore::GetIndString(STRx_CertificateTexts, kNoneChosen)
                                            : MacRoman::FromUtf8(std::filesystem::path(mFile).filename().string());
    SetLabel(mDialog, kFileName, shown);
    // Clear is available only while there is a file to clear.
    EnablePane(Require(mDialog, kClear), !mFile.empty());
}
