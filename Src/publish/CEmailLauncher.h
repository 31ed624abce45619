// Hands a PDF of pages to the user's mail program through a mail helper of
// the helpers folder: the one named for the desktop's mailto handler (its
// desktop id without ".desktop"), else the one named "default", which uses
// xdg-email. A helper that opens the mail program but cannot attach the file
// (exit status 3) leaves the file to be attached by hand: the user is told
// which file. The PDF is removed whenever it is not handed over.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "ToolboxTypes.h"

struct SMailHandOver {
    std::filesystem::path helpersFolder;  // empty: it could not be found
    std::string mailProgram;              // the mailto handler's desktop id; empty for none known
    bool warnLargeMail = true;
    SInt32 sizeLimitKB = 1000;
    // Called before each alert, so the program comes to the front; may be empty.
    std::function<void()> comeForward;
};

class CEmailLauncher {
public:
    // True when the mail program has the file (or the user was told to attach it).
    static bool SendPDF(const std::filesystem::path& pdf, const SMailHandOver& how);

    // The helper for the mail program: empty when there is none.
    static std::filesystem::path FindHelper(const std::filesystem::path& folder, const std::string& mailProgram);
};
