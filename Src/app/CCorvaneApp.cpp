/*
 * Adds help, the About box and sleep handling to the application skeleton, and drives the port
 * manager. Commands are tested here first and the rest go to CApp; status and execution use the
 * same tests, so they agree on which commands belong here. Initialize starts the sleep watcher,
 * whose callback runs through SleepRequest to the port manager. The watcher needs an existing
 * QCoreApplication, and the destructor ends it because its callback holds this object.
 */
#include "CCorvaneApp.h"

#include <QCoreApplication>

#include "CCorvaneHelp.h"
#include "CCorvanePrefs.h"
#include "CLogindSleepWatcher.h"
#include "ProductCodes.h"
#include "ResourceStore.h"
#include "StringListIDs.h"

CCorvaneApp* CCorvaneApp::gApp = nullptr;

namespace {

// At most 255 bytes, as the splash window's texts hold.
std::string ShortText(ResIDT inID) {
    // A missing resource gives an empty text. The limit counts bytes, so a text of 300 bytes keeps
    // its first 255.
    std::string text;
    if (!ResourceStore::GetStringResource(FourCC("STR "), inID, text)) return {};
    if (text.size() > 255) text.resize(255);
    return text;
}

}  // namespace

CCorvaneApp::CCorvaneApp(short inSplashID, double inSplashSeconds, std::string inVersion, std::string inAbout,
                         bool inSplashStopsIdling, bool inSingleDocument, std::string inPanelFifoPath)
    : CApp(kCorvaneCreator, inSplashID, inSplashSeconds, std::move(inVersion), std::move(inAbout), inSplashStopsIdling,
           inSingleDocument),
      mPortManager(std::move(inPanelFifoPath)),
      mAboutBoxID(inSplashID) {
    gApp = this;
}

CCorvaneApp::~CCorvaneApp() {
    CCorvaneHelp::HelpShutdown();
    RemoveSleep();
    // Cleared only while it still points here, so a later application object keeps its
    // registration.
    if (gApp == this) gApp = nullptr;
}

// Gives nullptr when there are no preferences yet or they are of another type.
CCorvanePrefs* CCorvaneApp::GetCorvanePrefs() { return dynamic_cast<CCorvanePrefs*>(GetPreferences()); }

void CCorvaneApp::AddMyHelpItems() { CCorvaneHelp::SetHelpItems(kHelpWebItem, kHelpContentsItem); }

// Both ends of the range are excluded: 7102 gives item 2, while 7100 and 7200 give 0, which
// callers take as not a help command.
SInt16 CCorvaneApp::HelpItemOf(CommandT inCommand) {
    return inCommand > kHelpMenuCommands && inCommand < kHelpMenuCommands + 100 ? SInt16(inCommand - kHelpMenuCommands)
                                                                                : SInt16(0);
}

void CCorvaneApp::HandleHelpItem(int inItem) { CCorvaneHelp::HandleHelpItem(SInt16(inItem)); }

bool CCorvaneApp::AllowSleep() { return true; }

void CCorvaneApp::Initialize() {
    CApp::Initialize();
    InstallSleep();
    // The splash handler's periodical carries the application's idle work for the whole run.
    CSplashHandler::StartIdling();
    mPortManager.StartIdling();
    AddMyHelpItems();
}

bool CCorvaneApp::ObeyCommand(CommandT inCommand, void* ioParam) {
    if (const SInt16 item = HelpItemOf(inCommand); item != 0) {
        HandleHelpItem(item);
        return true;
    }
    if (inCommand == cmd_About) {
        // With no box to show, the command still counts as handled and does not reach CApp.
        if (mAboutBoxID != 0) HandleAboutBox(mAboutBoxID);
        return true;
    }
    return CApp::ObeyCommand(inCommand, ioParam);
}

void CCorvaneApp::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                    Str255 outName) {
    if (HelpItemOf(inCommand) != 0 || inCommand == cmd_About) {
        outEnabled = true;
        return;
    }
    CApp::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

// Calling it again once installed does nothing. A watcher that could not install itself is dropped
// and the flag stays false, so a later call can try again.
void CCorvaneApp::InstallSleep() {
    if (mSleepInstalled || QCoreApplication::instance() == nullptr) return;
    auto watcher =
        std::make_unique<CLogindSleepWatcher>(QDBusConnection::systemBus(), QStringLiteral("Stopping the boards"),
                                              [this](long message) { return long(SleepRequest(SInt32(message))); });
    if (!watcher->IsInstalled()) return;
    mSleepWatcher = std::move(watcher);
    mSleepInstalled = true;
}

void CCorvaneApp::RemoveSleep() {
    mSleepWatcher.reset();
    mSleepInstalled = false;
}

// AllowSleep is asked before any message is looked at, so a derived class that refuses also keeps
// wake-ups from the port manager. A revoked sleep is treated as a wake-up because the request
// before it has already told the port manager to prepare for sleep.
SInt32 CCorvaneApp::SleepRequest(SInt32 inMessage) {
    if (!AllowSleep()) return -1;
    switch (inMessage) {
        case kSleepRequest:
        case kSleepDemand:
            mPortManager.SystemWillSleep();
            break;
        case kSleepWakeUp:
        case kSleepRevoke:
            mPortManager.SystemDidWakeUp();
            break;
        default:
            break;
    }
    return 0;
}

std::string CCorvaneApp::GetVersionString() { return ShortText(STR_Version); }

std::string CCorvaneApp::GetAppPhraseString() { return ShortText(STR_AboutPhrase); }
