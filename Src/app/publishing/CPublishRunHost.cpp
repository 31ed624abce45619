#include "CPublishRunHost.h"

#include "CCorvaneTempItems.h"
#include "CEnterURLDialog.h"
#include "CStdProgress.h"
#include "Files.h"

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

bool CPublishRunHost::AskForLogin(const std::string& inServer, std::string& ioUser, std::string& outPassword) {
    // The progress window would stand over the question.
    if (mProgress != nullptr) mProgress->Hide();
    return CEnterURLDialog::AskForLogin(mSuper, inServer, ioUser, outPassword);
}
