// Remembered passwords for servers (the FTP password of publishing). They
// live in the desktop's Secret Service when one runs; otherwise nothing is
// remembered and the user is told once. Never in a plain file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Whether passwords survive this run.
    virtual bool CanRemember() = 0;
    // Adds or replaces the password of an account on a server (UTF-8 texts);
    // false when it could not be remembered.
    virtual bool Store(const std::string& server, const std::string& user, const std::string& password) = 0;
    virtual std::optional<std::string> Find(const std::string& server, const std::string& user) = 0;
    // True when no entry is left.
    virtual bool Remove(const std::string& server, const std::string& user) = 0;
};

// The store the program uses: the one installed with SetCredentialStore, else
// the system's, made on first use. Main thread.
CredentialStore& GetCredentialStore();
// nullptr goes back to the system's store; answers the store it replaces
// (nullptr when that was the system's).
CredentialStore* SetCredentialStore(CredentialStore* store);

// The Secret Service store when a Secret Service owns its bus name, else the
// store that remembers nothing.
std::unique_ptr<CredentialStore> MakeSystemCredentialStore();

// Remembers nothing. The first refused Store of the process runs the notice,
// which the window layer sets to an alert; without one a diagnostic line is
// written.
class NoCredentialStore : public CredentialStore {
public:
    bool CanRemember() override { return false; }
    bool Store(const std::string& server, const std::string& user, const std::string& password) override;
    std::optional<std::string> Find(const std::string&, const std::string&) override { return std::nullopt; }
    bool Remove(const std::string&, const std::string&) override { return true; }
};

// Answers the notice it replaces.
std::function<void()> SetCredentialUnavailableNotice(std::function<void()> notice);
// For tests: the next refused Store tells the user again.
void ResetCredentialUnavailableNotice();
