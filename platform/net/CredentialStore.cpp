/*
 * Picks the store for remembered passwords and tells the user once when none can be kept. An
 * installed store wins over the system's, which is chosen at its first use and then kept, so a
 * service started later is not noticed.
 */
#include "CredentialStore.h"

#include <atomic>
#include <mutex>

#include "Diagnostics.h"

namespace {

// Not owned: whoever installs it keeps it alive until it is replaced.
CredentialStore* gInstalledStore = nullptr;
std::unique_ptr<CredentialStore> gSystemStore;

std::mutex gNoticeMutex;
std::function<void()> gNotice;
bool gNoticeShown = false;

}  // namespace

CredentialStore& GetCredentialStore() {
    if (gInstalledStore != nullptr) return *gInstalledStore;
    if (gSystemStore == nullptr) gSystemStore = MakeSystemCredentialStore();
    return *gSystemStore;
}

CredentialStore* SetCredentialStore(CredentialStore* store) {
    CredentialStore* previous = gInstalledStore;
    gInstalledStore = store;
    return previous;
}

bool NoCredentialStore::Store(const std::string&, const std::string&, const std::string&) {
    std::function<void()> notice;
    {
        std::lock_guard lock(gNoticeMutex);
        if (gNoticeShown) return false;
        gNoticeShown = true;
        notice = gNotice;
    }
    // Runs after the lock is released, so a notice may itself call SetCredentialUnavailableNotice
    // without deadlock.
    if (notice) {
        notice();
    } else {
        LogDiagnostic("No Secret Service is running: passwords are not remembered");
    }
    return false;
}

std::function<void()> SetCredentialUnavailableNotice(std::function<void()> notice) {
    std::lock_guard lock(gNoticeMutex);
    std::swap(gNotice, notice);
    return notice;
}

void ResetCredentialUnavailableNotice() {
    std::lock_guard lock(gNoticeMutex);
    gNoticeShown = false;
}
