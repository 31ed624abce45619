// An application with documents: New, Open and Quit as commands. Quitting
// asks every document, oldest first, to close; one refusal keeps the
// application running.
#pragma once

#include "Files.h"
#include "LApplication.h"

class LDocument;

class LDocApplication : public LApplication {
public:
    LDocApplication();
    ~LDocApplication() override;

    virtual void OpenDocument(FSSpec* inMacFSSpec);
    virtual LDocument* MakeNewDocument();
    virtual void ChooseDocument();
    virtual void PrintDocument(FSSpec* inMacFSSpec);

    // The menu bar's items follow the target's command status.
    void UpdateMenus() override;

    // inSaveOption is handed to each document's AttemptQuitSelf.
    void DoQuit(SInt32 inSaveOption = 0) override;

    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

protected:
    // In the background every window is inactive; coming back activates the front one.
    void EventSuspend(const EventRecord& inMacEvent) override;
    void EventResume(const EventRecord& inMacEvent) override;
};
