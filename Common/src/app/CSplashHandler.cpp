#include "CSplashHandler.h"

#include <algorithm>
#include <memory>

#include "CCursorUtil.h"
#include "CStaticText.h"
#include "EventPump.h"
#include "FloatToInt.h"
#include "LException.h"
#include "LPicture.h"
#include "LStaticText.h"
#include "SystemCursors.h"
#include "TextUtils.h"
#include "Ticks.h"
#include "URegistrar.h"

namespace {

constexpr unsigned char kEllipsis = 0xC9;
constexpr double kAboutSeconds = 60.0;
// How often a wait that Shift holds looks whether it is still held.
constexpr SInt32 kShiftLookMs = 100;

UInt32 TicksFromNow(double inSeconds) { return TruncateToUInt32(double(TickCount()) + inSeconds * 60.0); }

}  // namespace

LStr255 Ellipse255(const std::string& inText) {
    const std::string text = inText.substr(0, inText.find('\0'));
    if (text.size() <= 255) return LStr255(std::string_view(text));
    std::string kept = text.substr(0, 255);
    kept.back() = char(kEllipsis);
    return LStr255(std::string_view(kept));
}

CSplashScreen::CSplashScreen(LStream* inStream) : LWindow(inStream) {}

CSplashScreen::CSplashScreen(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle)
    : LWindow(inSuper, inBounds, inTitle, windAttr_Regular) {}

void CSplashScreen::ClickInContent(const EventRecord& inMacEvent) {
    mClicked = true;
    LWindow::ClickInContent(inMacEvent);
}

bool CSplashScreen::HandleKeyPress(const EventRecord& inKeyEvent) {
    const UInt8 key = UInt8(inKeyEvent.message & charCodeMask);
    if (key != char_Return && key != char_Enter && key != char_Escape) return LWindow::HandleKeyPress(inKeyEvent);
    mClicked = true;
    return true;
}

// The handler owns the window and deletes it when it next idles.
void CSplashScreen::AttemptClose() { mClicked = true; }

CSplashHandler::CSplashHandler(LCommander* inSuper, short inPPob, double inSeconds, std::string inVersion,
                               std::string inMessage, bool inStopIdling)
    : mSuperCommander(inSuper),
      mVersionText(std::move(inVersion)),
      mSplashMessage(std::move(inMessage)),
      mStopIdling(inStopIdling) {
    if (inPPob != 0 && inSeconds != 0.0) StartSplash(inPPob, inSeconds);
}

CSplashHandler::~CSplashHandler() = default;

void CSplashHandler::RegisterSplashClasses() {
    TRegistrar<CSplashScreen>::Register();
    TRegistrar<LPicture>::Register(FourCC("pict"));
    TRegistrar<CStaticText>::Register();
    TRegistrar<LStaticText>::Register(FourCC("stxt"));
    // One static text serves both looks here.
    TRegistrar<LStaticText>::Register(FourCC("istx"));
}

CSplashScreen* CSplashHandler::MakeSplashWindow(short inPPob) {
    LWindow* window = LWindow::CreateWindow(inPPob, mSuperCommander);
    auto* splash = dynamic_cast<CSplashScreen*>(window);
    if (splash == nullptr) delete window;
    return splash;
}

void CSplashHandler::StartSplash(short inPPob, double inSeconds) {
    CSplashScreen* window = MakeSplashWindow(inPPob);
    if (window == nullptr) Throw_(err_NilPointer);
    mSplashWindow = window;
    if (!mVersionText.empty()) SetSplashVersion(mVersionText);
    if (!mSplashMessage.empty()) SetSplashMessage(mSplashMessage);
    mSplashWindow->Show();
    // Drawn whole here, while the application goes on building itself; nothing is left for the
    // next update event to draw again.
    mSplashWindow->UpdatePort();
    mFinished = false;
    mEndTicks = TicksFromNow(inSeconds);
    StartIdling();
}

void CSplashHandler::FinishSplash() {
    if (mFinished) return;
    mFinished = true;
    if (mStopIdling) StopIdling();
    const bool wasFront = mSplashWindow != nullptr && mSplashWindow->IsActive();
    delete mSplashWindow;
    mSplashWindow = nullptr;
    // The window the About box covered takes the keyboard and the menus back.
    if (wasFront) {
        if (LWindow* front = LWindow::FetchTopRegular()) front->Select();
    }
}

void CSplashHandler::SpendTime(const EventRecord&) { Idle(); }

// A click on the splash comes as an event, which brings an idle pass of its own.
UInt32 CSplashHandler::TicksUntilWanted() {
    if (mFinished) return kNoDeadline;
    const SInt32 left = SInt32(mEndTicks - TickCount());
    return left > 0 ? UInt32(left) : 0;
}

void CSplashHandler::Idle() {
    if (mFinished) return;
    // The tick count wraps; the difference says whether the end has come.
    const bool timeUp = SInt32(TickCount() - mEndTicks) >= 0;
    if (timeUp || (mSplashWindow != nullptr && mSplashWindow->WasClicked())) FinishSplash();
}

void CSplashHandler::WaitForSplash() { WaitForSplash(3, true); }

void CSplashHandler::WaitForSplash(unsigned long inSeconds, bool inFinish) {
    if (mFinished) return;
    CCursorUtil::SetTheCursor(kWatchCursor);
    const UInt32 end = TicksFromNow(double(inSeconds));
    for (;;) {
        const bool shiftHeld = (GetCurrentKeyModifiers() & shiftKey) != 0;
        // The pass that closes the splash (its time up, or a click) ends the wait at once.
        Idle();
        if (!shiftHeld && (mFinished || SInt32(TickCount() - end) >= 0)) break;
        // Nothing is dispatched meanwhile (the screen stays live), so only time ends the wait: it
        // sleeps until the wait's end or the splash's, whichever comes first. Shift alone can hold
        // it past both; it is looked at again a few times a second while it does.
        const UInt32 now = TickCount();
        SInt32 left = SInt32(end - now);
        if (!mFinished) left = std::min(left, SInt32(mEndTicks - now));
        UEventPump::PauseFor(shiftHeld || left <= 0 ? kShiftLookMs : UEventPump::TicksToMs(UInt32(left)));
    }
    if (inFinish) {
        FinishSplash();
        CCursorUtil::SetTheCursor(kArrowCursor);
    }
}

void CSplashHandler::HandleAboutBox(short inPPob) {
    FinishSplash();
    StartSplash(inPPob, kAboutSeconds);
    // In front of the window it covers, so that clicks and keys meant for it never reach the board beneath.
    mSplashWindow->Select();
}

LPane* CSplashHandler::GetMessagePane() const {
    return mSplashWindow != nullptr ? mSplashWindow->FindPaneByID(kSplashMessagePane) : nullptr;
}

LPane* CSplashHandler::GetVersionPane() const {
    return mSplashWindow != nullptr ? mSplashWindow->FindPaneByID(kSplashVersionPane) : nullptr;
}

void CSplashHandler::SetPaneText(PaneIDT inPane, const std::string& inText) {
    LPane* pane = mSplashWindow != nullptr ? mSplashWindow->FindPaneByID(inPane) : nullptr;
    if (pane == nullptr) return;
    pane->SetDescriptor(Ellipse255(inText));
    // Drawn now, so the text shows while the application is still busy.
    mSplashWindow->UpdatePort();
}

void CSplashHandler::SetSplashVersion(const std::string& inText) { SetPaneText(kSplashVersionPane, inText); }

void CSplashHandler::SetSplashMessage(const std::string& inText) { SetPaneText(kSplashMessagePane, inText); }

void CSplashHandler::AppendSplashMessage(const std::string& inText) {
    LPane* pane = GetMessagePane();
    if (pane == nullptr) return;
    Str255 current;
    pane->GetDescriptor(current);
    SetSplashMessage(PString::ToString(current) + inText);
}

void CSplashHandler::SetMessageTrunc(int inTruncation) {
    if (auto* text = dynamic_cast<CStaticText*>(GetMessagePane())) text->mTruncation = inTruncation;
}
