#include "CPublishRunHost.h"

#include "CCorvaneTempItems.h"
#include "CFtpLoginDialog.h"
#include "CStdProgress.h"
#include "Files.h"
#include "MacRoman.h"
#include "Notifications.h"
#include "TextUtils.h"

namespace {

// The last run's notice: it outlives the run until the user answers it or the next run replaces it.
struct SPublishedNotice {
    NMRec rec;
    Str255 text{};
};

SPublishedNotice& Notice() {
    static SPublishedNotice notice;
    return notice;
}

void Answered(NMRec* inRec) { NMRemove(inRec); }

}  // namespace

CPublishRunHost::CPublishRunHost(LCommander* inSuper, std::string inTitle)
    : mSuper(inSuper), mTitle(std::move(inTitle)) {}

CPublishRunHost::~CPublishRunHost() = default;

void CPublishRunHost::StartProgress(double inTotal) {
    mProgress = std::make_unique<CStdProgress>(inTotal, mTitle);
    mProgress->AllowCancel(true);
    mProgress->Update(0.0);
}

bool CPublishRunHost::Step(double inDone) { return mProgress == nullptr || !mProgress->Update(inDone); }

void CPublishRunHost::EndProgress() { mProgress.reset(); }

bool CPublishRunHost::MakeTempFolder(std::filesystem::path& outFolder) {
    FSSpec spec;
    if (!CCorvaneTempItems::GetCorvaneTempFolder(spec, true)) return false;
    outFolder = FileSystem::PathOf(spec);
    return !outFolder.empty();
}

void CPublishRunHost::ShowStatus(const std::string& inText) {
    if (mProgress != nullptr) mProgress->SetMessage(MacRoman::FromUtf8(inText));
}

bool CPublishRunHost::AskForLogin(const std::string& inServer, ELogin inWhy, std::string& ioUser,
                                  std::string& outPassword) {
    // The progress window would stand over the question.
    if (mProgress != nullptr) mProgress->Hide();
    return CFtpLoginDialog::AskForLogin(mSuper, inServer, inWhy, ioUser, outPassword);
}

void CPublishRunHost::Published(const std::string& inText) {
    SPublishedNotice& notice = Notice();
    NMRemove(&notice.rec);
    PString::Assign(notice.text, MacRoman::FromUtf8(inText).substr(0, 255));
    notice.rec.qType = nmType;
    notice.rec.nmStr = notice.text;
    notice.rec.nmResp = &Answered;
    NMInstall(&notice.rec);
}
