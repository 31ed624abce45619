// What one publishing run gets of the program: a progress window with a
// cancel button that says which file goes up, temporary folders of the
// program's own, the FTP login prompt, and a desktop notice once everything
// is where it goes.
#pragma once

#include <memory>
#include <string>

#include "APublishHost.h"

class CStdProgress;
class LCommander;

class CPublishRunHost : public APublishHost {
public:
    // What the run's end says: where the pages are, or nothing (a run for the mail, whose caller says more).
    enum class EDone { kTellWhere, kSayNothing };
    // inTitle: the progress window's title (Mac OS Roman).
    CPublishRunHost(LCommander* inSuper, std::string inTitle, EDone inDone = EDone::kTellWhere);
    ~CPublishRunHost() override;

    void StartProgress(double inTotal) override;
    bool Step(double inDone) override;
    void EndProgress() override;
    bool MakeTempFolder(std::filesystem::path& outFolder) override;
    void ShowStatus(const std::string& inText) override;
    bool AskForLogin(const std::string& inServer, ELogin inWhy, std::string& ioUser, std::string& outPassword) override;
    void Published(const std::string& inText, const std::filesystem::path& inFolder) override;

private:
    LCommander* mSuper;
    std::string mTitle;
    EDone mDone;
    std::unique_ptr<CStdProgress> mProgress;
};
