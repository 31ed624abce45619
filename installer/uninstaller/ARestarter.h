// Restarts the computer when the user takes the Uninstaller's offer.
#pragma once

#include <string>

class ARestarter {
public:
    virtual ~ARestarter() = default;
    // False, with the reason, when the restart was not accepted.
    virtual bool Restart(std::string& outError) = 0;
};

// Asks systemd-logind for a reboot; logind asks for rights itself where the
// session's own are not enough.
class ALogindRestarter : public ARestarter {
public:
    bool Restart(std::string& outError) override;
};
