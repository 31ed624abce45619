/*
 * Stands in as the alert sink while a requested document opens, and folds waiting requests that
 * would not open into the alert being shown. RunOpening installs it, ShowAlert passes the alert on
 * to the earlier sink, and GatherWaiting takes failing requests off the queue and names them in a
 * postscript. TakeRequest then answers false for those.
 */
#include "COpenFailureAlert.h"

#include <filesystem>

#include "MacRoman.h"

namespace {

// Enough names to recognise a flood by; the count says how large it is.
constexpr std::size_t kNamesListed = 10;

}  // namespace

COpenFailureAlert::COpenFailureAlert(std::function<bool(const std::string&)> inOpens) : mOpens(std::move(inOpens)) {}

void COpenFailureAlert::Request(const std::string& inPath) {
    mWaiting.push_back({inPath});
    if (mShown) GatherWaiting();
}

bool COpenFailureAlert::TakeRequest(const std::string& inPath) {
    for (auto request = mWaiting.begin(); request != mWaiting.end(); ++request) {
        if (request->path == inPath) {
            // One request goes per call, so a path asked for twice has two turns.
            mWaiting.erase(request);
            return true;
        }
    }
    return false;
}

void COpenFailureAlert::RunOpening(const std::function<void()>& inOpen) {
    // The destructor restores the sink even when inOpen throws.
    struct SRestore {
        AlertSink* previous;
        ~SRestore() { SetAlertSink(previous); }
    } restore{SetAlertSink(this)};
    mShownThrough = restore.previous;
    inOpen();
}

SInt16 COpenFailureAlert::ShowAlert(const AlertRequest& inRequest) {
    // The earlier sink is put back for the duration, so alerts raised meanwhile go to it and not
    // to this object again.
    AlertSink* const self = SetAlertSink(mShownThrough);
    mShown = true;
    mGathered.clear();
    GatherWaiting();
    const SInt16 answer = ShowAlertRequest(inRequest);
    mShown = false;
    mGathered.clear();
    SetAlertSink(self);
    return answer;
}

void COpenFailureAlert::GatherWaiting() {
    const std::size_t before = mGathered.size();
    for (auto request = mWaiting.begin(); request != mWaiting.end();) {
        // A file found to open is marked and stays queued, so later rounds do not test it again.
        if (request->checked || mOpens(request->path)) {
            request->checked = true;
            ++request;
            continue;
        }
        mGathered.push_back(std::filesystem::path(request->path).filename().string());
        request = mWaiting.erase(request);
    }
    if (mGathered.size() == before || mShownThrough == nullptr) return;
    std::string names;
    for (std::size_t i = 0; i < mGathered.size() && i < kNamesListed; ++i) names += (i == 0 ? "" : ", ") + mGathered[i];
    // Twelve failing files give ten names, the ellipsis and a count of 12.
    if (mGathered.size() > kNamesListed) names += ", …";
    const std::string files = std::to_string(mGathered.size()) + (mGathered.size() == 1 ? " more file" : " more files");
    mShownThrough->SetShownPostscript(
        MacRoman::FromUtf8("Also asked for, and no document either (" + files + "): " + names));
}
