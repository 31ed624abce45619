// The splash window shown at start-up for a given time or until clicked,
// while the application goes on building itself; the same window shown
// for a minute is the About box. The handler is an idle-time periodical
// that closes the window when its time is up.
#pragma once

#include <string>

#include "LPeriodical.h"
#include "LStr255.h"
#include "LWindow.h"
#include "StockPaneIDs.h"

class LCommander;
class LPane;

// The splash window: any view resource of class 'SpSc' with static texts 'Vers' and 'Mess'.
class CSplashScreen : public LWindow {
public:
    static constexpr ClassIDT class_ID = FourCC("SpSc");
    explicit CSplashScreen(LStream* inStream);
    CSplashScreen(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle);

    void ClickInContent(const EventRecord& inMacEvent) override;
    // Return, Enter and Escape dismiss it as a click does; so does its close box, once its handler idles.
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;
    void AttemptClose() override;
    bool WasClicked() const { return mClicked; }

private:
    bool mClicked = false;
};

constexpr PaneIDT kSplashVersionPane = FourCC("Vers");
constexpr PaneIDT kSplashMessagePane = kPaneID_MessageText;

class CSplashHandler : public LPeriodical {
public:
    // Shows the splash at once when inPPob and inSeconds are both non-zero.
    CSplashHandler(LCommander* inSuper, short inPPob, double inSeconds, std::string inVersion, std::string inMessage,
                   bool inStopIdling);
    ~CSplashHandler() override;  // a window still shown is left to its owner commander

    // The classes the splash resource needs; called before anything is built.
    static void RegisterSplashClasses();

    void StartSplash(short inPPob, double inSeconds);
    void FinishSplash();
    bool IsSplashFinished() const { return mFinished; }
    CSplashScreen* GetSplashWindow() const { return mSplashWindow; }
    UInt32 GetSplashEndTicks() const { return mEndTicks; }

    void SpendTime(const EventRecord& inMacEvent) override;
    UInt32 TicksUntilWanted() override;
    // Finishes the splash when its time is up or it was clicked.
    void Idle();

    // Waits (without dispatching events) at most 3 seconds for the splash to end, then finishes it.
    void WaitForSplash();
    // Holding Shift keeps the wait going.
    void WaitForSplash(unsigned long inSeconds, bool inFinish);

    // The About box: the splash window of inPPob, for 60 seconds or until clicked.
    virtual void HandleAboutBox(short inPPob);

    void SetSplashVersion(const std::string& inText);
    void SetSplashMessage(const std::string& inText);
    void AppendSplashMessage(const std::string& inText);
    void SetMessageTrunc(int inTruncation);
    LPane* GetMessagePane() const;
    LPane* GetVersionPane() const;

protected:
    // Builds the window of the resource; nullptr when the resource holds no splash window.
    virtual CSplashScreen* MakeSplashWindow(short inPPob);

private:
    void SetPaneText(PaneIDT inPane, const std::string& inText);

    CSplashScreen* mSplashWindow = nullptr;
    UInt32 mEndTicks = 0;
    bool mFinished = true;
    LCommander* mSuperCommander;
    std::string mVersionText;
    std::string mSplashMessage;
    bool mStopIdling;
};

// At most 255 bytes of inText up to its first NUL; a cut text ends in the ellipsis 0xC9.
LStr255 Ellipse255(const std::string& inText);
