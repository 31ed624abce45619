// The application's publish and mail commands: the Publish dialog and a
// publishing run of the pages it chooses (the settings saved afterwards),
// and the Mail settings dialog, a PDF of the chosen pages and its hand-over
// to the mail program. The pages are copied first, since a run keeps the
// event loop turning and the document may close meanwhile.
#pragma once

#include <filesystem>

#include "APagePublishing.h"
#include "CHtmlPublisher.h"
#include "StringListIDs.h"

class CExportGraphics;
class CPublishPrefs;

class CAppPublishing : public APagePublishing {
public:
    // The images are written by the application's export service, which must outlive this.
    explicit CAppPublishing(const CExportGraphics& inGraphics);

    void Publish(CCorvaneDoc& inDoc) override;
    void Mail(CCorvaneDoc& inDoc) override;

    // The run's settings from the record (the password stays out: the run reads the credential store).
    static SPublishSettings SettingsOf(const CPublishPrefs& inPrefs);
    // The mail helpers beside the program, else with its resources; empty when neither is there.
    static std::filesystem::path HelpersFolder();

private:
    const CExportGraphics& mGraphics;
};
