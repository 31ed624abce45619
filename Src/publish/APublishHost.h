// What a publishing run needs of the program around it: a progress window,
// a private temporary folder, and a way to ask for the FTP user name and
// password again when the server refuses them. The program installs its own;
// tests install one that records.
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

    // The server refused ioUser and the password: true with the new ones the
    // user typed, false when the user gave up.
    virtual bool AskForLogin(const std::string& server, std::string& ioUser, std::string& outPassword) = 0;
};
