// Hands a PDF of pages to the user's mail program through a mail helper of
// the helpers folder: the one named for the desktop's mailto handler (its
// desktop id without ".desktop"), else the one named "default", which uses
// xdg-email. The helper gets the file's path and the message's subject. A
// helper that opens the mail program but cannot attach the file (exit status
// 3) leaves the file to be attached by hand: the user is told which file.
// The PDF is removed whenever it is not handed over.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "AlertIDs.h"
#include "StringListIDs.h"
#include "ToolboxTypes.h"

struct SMailHandOver {
    std::filesystem::path helpersFolder;  // empty: it could not be found
    std::string mailProgram;              // the mailto handler's desktop id; empty for none known
    std::string subject;                  // UTF-8; empty for none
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

    // The name the PDF is given (without ".pdf"): the document's name in
    // letters, digits, blanks and "-_." only, since mail programs take the
    // path into command lines of their own; each run of other characters
    // becomes "_", and a ".pdf" it ends in goes. Empty when nothing is left.
    static std::string AttachmentBaseName(const std::string& utf8DocumentName);
    // The document's name as a subject: control characters become blanks.
    static std::string SubjectOf(const std::string& utf8DocumentName);
};
