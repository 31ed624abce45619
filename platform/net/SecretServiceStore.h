// Passwords in the desktop's Secret Service through libsecret, one item per
// server, user and protocol "ftp". Calls are synchronous and may wait for
// the user to unlock the keyring.
#pragma once

#include "CredentialStore.h"

class SecretServiceStore : public CredentialStore {
public:
    // Whether a Secret Service owns its name on the session bus now. Never
    // starts a bus or a service.
    static bool IsServiceRunning();

    bool CanRemember() override { return true; }
    bool Store(const std::string& server, const std::string& user, const std::string& password) override;
    std::optional<std::string> Find(const std::string& server, const std::string& user) override;
    bool Remove(const std::string& server, const std::string& user) override;
};
