/*
 * Connects a publishing run to the program's windows: progress, login prompt and final notice. The
 * progress window exists between StartProgress and EndProgress; outside that span status texts are
 * dropped and Step lets the run go on.
 */
#include "CPublishRunHost.h"

#include "CCorvaneTempItems.h"
#include "CFtpLoginDialog.h"
#include "CStdProgress.h"
#include "DoneNotices.h"
#include "Files.h"
#include "MacRoman.h"

CPublishRunHost::CPublishRunHost(LCommander* inSuper, std::string inTitle, EDone inDone)
    : mSuper(inSuper), mTitle(std::move(inTitle)), mDone(inDone) {}

// Defined here because the header only declares CStdProgress, and unique_ptr needs the full class
// to delete it.
CPublishRunHost::~CPublishRunHost() = default;

void CPublishRunHost::StartProgress(double inTotal) {
    mProgress = std::make_unique<CStdProgress>(inTotal, mTitle);
    mProgress->AllowCancel(true);
    mProgress->Update(0.0);
}

// True means carry on. Update's answer is turned round, so a false from it ends the run.
bool CPublishRunHost::Step(double inDone) { return mProgress == nullptr || !mProgress->Update(inDone); }

void CPublishRunHost::EndProgress() { mProgress.reset(); }

bool CPublishRunHost::MakeTempFolder(std::filesystem::path& outFolder) {
    FSSpec spec;
    if (!CCorvaneTempItems::GetCorvaneTempFolder(spec, true)) return false;
    outFolder = FileSystem::PathOf(spec);
    // A folder reference that yields no path counts as a failure too.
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

void CPublishRunHost::Published(const std::string& inText, const std::filesystem::path& inFolder) {
    if (mDone == EDone::kTellWhere) DoneNotices::Tell(inText, inFolder);
}
