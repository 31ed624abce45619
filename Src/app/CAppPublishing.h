// The document's publish and mail commands: the Publish dialog and a
// publishing run of the pages it chooses (saving the settings afterwards),
// and the Mail settings dialog, a PDF of the chosen pages and its hand-over
// to the mail program. During a run it is the publisher's host: the progress
// window, the temporary folders and the FTP login question.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "APublishHost.h"
#include "CHtmlPublisher.h"

class CCorvaneDoc;
class CPublishPrefs;
class CStdProgress;
class LCommander;

class CAppPublishing : public APublishHost {
public:
    // inTitle: the progress window's title (Mac OS Roman).
    CAppPublishing(LCommander* inSuper, std::string inTitle);
    ~CAppPublishing() override;

    static void TryPublish(CCorvaneDoc& inDoc);
    static void TryEmail(CCorvaneDoc& inDoc);

    // The run's settings from the record (the password stays out: the run reads the credential store).
    static SPublishSettings SettingsOf(const CPublishPrefs& inPrefs);
    // The mail helpers beside the program, else with its resources; empty when neither is there.
    static std::filesystem::path HelpersFolder();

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
