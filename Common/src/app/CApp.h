// The application skeleton: a document application that shows the splash
// screen, owns the preferences object, refuses too old a system, opens and makes documents
// (optionally one at a time) and runs the event-loop step that turns every
// exception escaping an event into one error report.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "ADialogDisposer.h"
#include "ADocumentCreator.h"
#include "CSplashHandler.h"
#include "Events.h"
#include "Files.h"
#include "LDocApplication.h"
#include "Processes.h"

class CDoc;
class CModalDialog;
class CPreferences;

// The oldest system the application runs on (Gestalt 'sysv').
constexpr SInt32 kOldestSystemVersion = 0x1020;

class CApp : public LDocApplication, public CSplashHandler, public ADialogDisposer, public ADocumentCreator {
public:
    // The key that, held as a menu opens, offers the menu items kept for technicians. Shift, because
    // GNOME and KDE keep Super for themselves and move windows with Alt.
    static constexpr EventModifiers kTechnicianKey = shiftKey;

    // The splash window inSplashPPob shows at once for inSplashSeconds when both are non-zero.
    // With inSingleDocument, every open document must agree to close before another is opened or made.
    CApp(OSType inCreator, short inSplashPPob, double inSplashSeconds, std::string inVersion, std::string inMessage,
         bool inSplashStopsIdling, bool inSingleDocument);
    ~CApp() override;

    void Initialize() override;
    void ProcessNextEvent() override;
    void UseIdleTime(const EventRecord& inMacEvent) override;
    void UpdateMenus() override;

    virtual void FinalizePreferences();
    virtual bool ReadyToRun();
    virtual bool EnvironmentIsAcceptable();
    virtual CPreferences* MakeNewPreferences();
    virtual CDoc* InternalOpenDocument(FSSpec* inSpec);
    // With one document at a time, a file to open is checked before the open document closes; a file that
    // would fail to open is reported here and throws. What the check read may wait for InternalOpenDocument,
    // and is forgotten once the open is over, whether it took place or not.
    virtual void CheckDocumentFile(FSSpec& /*inSpec*/) {}
    virtual void ForgetCheckedDocumentFile() {}
    virtual CDoc* InternalMakeNewDocument();
    virtual void GetDocTypeList(OSType (&outTypes)[4], long* ioCount);
    virtual void AppForceUserInteraction() {}
    virtual void DesktopDeactivateSelf() {}
    virtual void DesktopActivateSelf() {}

    void OpenDocument(FSSpec* inSpec) override;
    CDoc* TryOpenDocument(FSSpec* inSpec);
    LDocument* MakeNewDocument() override;
    void ChooseDocument() override;

    // A dialog that ends itself from inside its own message handling is deleted at the start of the next
    // event-loop step, outside its own call chain.
    void SafeDialogDelete(CModalDialog* inDialog) override;
    void DoSafeDialogDeletes();

    CPreferences* GetPreferences() const { return mPreferences; }
    OSType GetCreator() const override { return mCreator; }
    bool IsSingleDocument() const { return mSingleDocument; }

    // A folder of that name beside the program; false (outputs unchanged) when there is none.
    static bool FindApplicationFolder(const unsigned char* inName, FSSpec* outSpec, long* outDirID);

    // The one report of an exception that escaped an event (see the step's mapping).
    static void ReportException(std::exception_ptr inException);
    // The code an escaped framework or integer code is shown with: 'asrt' as 1, 'nilP' as -108.
    static SInt32 MapErrorCode(SInt32 inCode);

    // Registers the application's view classes; set before the application is built.
    static void SetClassRegistration(std::function<void()> inRegister);

    static CApp* gLastApp;
    static ProcessSerialNumber sProcess;
    static FSSpec sAppSpec;

protected:
    void EventResume(const EventRecord& inMacEvent) override;

    OSType mCreator;
    CPreferences* mPreferences = nullptr;
    bool mSingleDocument;
    std::vector<CModalDialog*> mPendingDeletes;  // owned, deleted in order
};
