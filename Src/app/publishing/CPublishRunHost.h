// What one publishing run gets of the program: a progress window with a
// cancel button, temporary folders of the program's own, and the FTP login
// question asked in the server dialog.
#pragma once

#include <memory>
#include <string>

#include "APublishHost.h"

class CStdProgress;
class LCommander;

class CPublishRunHost : public APublishHost {
public:
    // inTitle: the progress window's title (Mac OS Roman).
    CPublishRunHost(LCommander* inSuper, std::string inTitle);
    ~CPublishRunHost() override;

    void StartProgress(double inTotal) override;
    bool Step(double inDone) override;
    void EndProgress() override;
    bool MakeTempFolder(std::filesystem::path& outFolder) override;
    bool AskForLogin(const std::string& inServer, std::string& ioUser, std::string& outPassword) override;

private:
    LCommander* mSuper;
    std::string mTitle;
    std::unique_ptr<CStdProgress> mProgress;
};
