// The application object's first layer: the port manager that scans the
// serial ports, the About box, sleep handling and the printing flag, on the
// application skeleton. The whiteboard application derives from it.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "CApp.h"
#include "CPortManager.h"
#include "StringListIDs.h"

class CCorvanePrefs;
class CLogindSleepWatcher;

class CCorvaneApp : public CApp {
public:
    static constexpr short kSplashWindow = 1002;
    // The Help menu's items carry this base plus their item number.
    static constexpr CommandT kHelpMenuCommands = 7100;
    static constexpr SInt16 kHelpContentsItem = 1;
    static constexpr SInt16 kHelpWebItem = 2;
    // The help item of a command, 0 for a command of another menu.
    static SInt16 HelpItemOf(CommandT inCommand);

    // One sleep request: refused with -1, else 0.
    enum ESleepMessage : SInt32 { kSleepRequest = 1, kSleepDemand = 2, kSleepWakeUp = 3, kSleepRevoke = 4 };

    CCorvaneApp(short inSplashID, double inSplashSeconds, std::string inVersion, std::string inAbout,
                bool inSplashStopsIdling, bool inSingleDocument, std::string inPanelFifoPath);
    ~CCorvaneApp() override;

    virtual CCorvanePrefs* GetCorvanePrefs();
    // Any thread: the boards' input host asks it (CBoardHost).
    virtual bool IsPrinting() const { return mPrinting.load(); }
    virtual void SetPrinting(bool inPrinting) { mPrinting.store(inPrinting); }
    virtual void AddMyHelpItems();
    virtual void HandleHelpItem(int inItem);
    virtual bool AllowSleep();

    void Initialize() override;
    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

    // Watches the system's sleep on the system bus, where logind is.
    void InstallSleep();
    void RemoveSleep();
    bool IsSleepInstalled() const { return mSleepInstalled; }
    SInt32 SleepRequest(SInt32 inMessage);

    CPortManager& GetPortManager() { return mPortManager; }

    // The program's version and the About box's text, from the resources.
    static std::string GetVersionString();
    static std::string GetAppPhraseString();

    static CCorvaneApp* gApp;

protected:
    CPortManager mPortManager;

private:
    bool mSleepInstalled = false;
    std::unique_ptr<CLogindSleepWatcher> mSleepWatcher;
    short mAboutBoxID;
    std::atomic<bool> mPrinting = false;
};
