// What a publishing run needs of the program around it: a progress window
// that says what the run does, a private temporary folder, a way to ask for
// the FTP user name and password, and a word when the publication is done. The
// program installs its own; tests install one that records.
#pragma once

#include <filesystem>
#include <string>

class APublishHost {
public:
    virtual ~APublishHost() = default;

    // A progress window for steps 0 … total; Step answers false once the user cancelled.
    virtual void StartProgress(double total) = 0;
    virtual bool Step(double done) = 0;
    virtual void EndProgress() = 0;

    // A new, empty folder only this user can enter; false when none can be made.
    virtual bool MakeTempFolder(std::filesystem::path& outFolder) = 0;

    // What the run does now (UTF-8), shown in the progress window.
    virtual void ShowStatus(const std::string& text) = 0;

    // Why the password is asked for: none is known, or the server refused the one sent.
    enum class ELogin { kNeeded, kRefused };
    // True with the user name and password the user typed, false when the user gave up.
    virtual bool AskForLogin(const std::string& server, ELogin why, std::string& ioUser, std::string& outPassword) = 0;

    // Everything is where it goes; text (UTF-8) says what went where. folder: the folder on this computer that
    // holds the publication, empty for one on a server.
    virtual void Published(const std::string& text, const std::filesystem::path& folder) = 0;
};
