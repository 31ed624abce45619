/*
 * Runs the progress display of a long operation from that operation's own calls. Updates end in
 * InternalUpdate, which stores the value, limits how often the rest runs, looks for a cancel and
 * has PrepareWindow build the window once mShowTick is reached. Until mShown is set, title,
 * message and range are only recorded, and PrepareWindow applies them. A click on the cancel
 * button comes back through ListenToMessage, which sets mCancelled; nothing here clears that flag
 * again. Hide, also reached through Done and the destructor, deletes an owned window.
 */
#include "CStdProgress.h"

#include <algorithm>
#include <limits>

#include "CCursorUtil.h"
#include "CProgressPane.h"
#include "Diagnostics.h"
#include "EventPump.h"
#include "FrameworkMessages.h"
#include "LCommander.h"
#include "LControl.h"
#include "LStaticText.h"
#include "LWindow.h"
#include "StFocusKiller.h"
#include "StockPaneIDs.h"
#include "SystemCursors.h"
#include "TextUtils.h"
#include "Ticks.h"
#include "UTextTraits.h"

namespace {

constexpr EventMask kMouseEvents = 6;         // mouse-down and mouse-up
constexpr EventMask kMouseAndKeyEvents = 30;  // and key-down and key-up
constexpr const char* kCancellingText = "Cancelling\xC9";

// Stops at the largest tick instead of wrapping: 4294967290 plus 120 would wrap to 114, and the
// window would count as due at once.
UInt32 SaturatingAdd(UInt32 inTick, UInt32 inDelay) {
    const UInt32 most = std::numeric_limits<UInt32>::max();
    return inTick > most - inDelay ? most : inTick + inDelay;
}

}  // namespace

CStdProgress::CStdProgress(double inMax, std::string inTitle) {
    Initialize(std::move(inTitle));
    mTitleID = FourCC("Titl");
    mMessageID = kPaneID_MessageText;
    mCmdPeriodID = FourCC("CmdP");
    mCancelID = FourCC("Canc");
    mMax = inMax;
    SetTitle(mTitle);
}

CStdProgress::CStdProgress(std::string inTitle) : CStdProgress(0.0, std::move(inTitle)) {}

// mCancelID and mCmdPeriodID stay 0, so PrepareCancel finds neither pane, and mMax stays 0, which
// keeps the bar indeterminate until Reset or a total gives a maximum.
CStdProgress::CStdProgress(ResIDT inWindowID, PaneIDT inBarID, PaneIDT inTitleID, PaneIDT inMessageID,
                           std::string inTitle) {
    Initialize(std::move(inTitle));
    mWindowID = inWindowID;
    mBarID = inBarID;
    mTitleID = inTitleID;
    mMessageID = inMessageID;
    SetTitle(mTitle);
}

CStdProgress::CStdProgress(LWindow* inWindow, CProgressPane* inBar, std::string inTitle) {
    Initialize(std::move(inTitle));
    mWindow = inWindow;
    mProgressBar = inBar;
    mOwnsWindow = false;
    // Replaces the delayed tick that Initialize stored, so this has to come after it.
    mShowTick = TickCount();
    SetTitle(mTitle);
}

void CStdProgress::Initialize(std::string inTitle) {
    const UInt32 now = TickCount();
    mShowTick = SaturatingAdd(now, kShowDelay);
    mNextUpdateTick = now;
    mTitle = std::move(inTitle);
    mOldTarget = LCommander::GetTarget();
    CCursorUtil::SetTheCursor(kWatchCursor);
}

CStdProgress::~CStdProgress() {
    // An exception leaving a destructor ends the program, and catching it here also lets the
    // target be restored below.
    try {
        Done();
    } catch (...) {
        // Destruction ends the progress whatever the window did.
        LogCaughtFailure("~CStdProgress: ending the progress failed");
    }
    if (LCommander::GetTarget() == nullptr && mOldTarget != nullptr) LCommander::SwitchTarget(mOldTarget);
}

bool CStdProgress::Update(double inValue) { return InternalUpdate(inValue, true); }

bool CStdProgress::Update(long inDone, long inTotal) {
    if (double(inTotal) != mMax) Reset(double(inTotal));
    return Update(double(inDone));
}

bool CStdProgress::Update() { return InternalUpdate(0, false); }

// Counts on mCurrent being stored even by updates that draw nothing: three calls with 5 inside one
// interval still add up to 15.
bool CStdProgress::Increment(int inBy) { return Update(mCurrent + inBy); }

bool CStdProgress::StdCallBack(long inDone, long inTotal, CStdProgress* inProgress) {
    return inProgress != nullptr && inProgress->Update(inDone, inTotal);
}

bool CStdProgress::InternalUpdate(double inValue, bool inStore) {
    StFocusKiller focus;
    if (inStore)
        mCurrent = inValue;
    else
        inValue = mCurrent;
    if (mCancelled) return true;
    const UInt32 now = TickCount();
    if (now < mNextUpdateTick) return mCancelled;
    if (IsCanceled()) return true;
    const double shown = std::min(mMax, inValue);
    if (!mShown && now >= mShowTick) PrepareWindow();
    if (mShown) {
        if (mProgressBar != nullptr) mProgressBar->SetCurrent(shown, false);
        if (mWindow != nullptr) {
            mWindow->Show();
            mWindow->Activate();
            mWindow->UpdatePort();
            if (mCancelButton == nullptr) CCursorUtil::SetTheCursor(kWatchCursor);
        }
        // The operation holds this thread: Qt is let in here, so the windows show what was drawn and a
        // click on Cancel reaches the queue the next update reads.
        UEventPump::PumpQt(0);
    }
    // Reads the clock again, so the time spent drawing does not use up the interval.
    mNextUpdateTick = SaturatingAdd(TickCount(), kUpdateInterval);
    return mCancelled;
}

void CStdProgress::PrepareWindow() {
    StFocusKiller focus;
    if (mWindow == nullptr) mWindow = LWindow::CreateWindow(mWindowID, nullptr);
    if (mProgressBar == nullptr && mBarID != 0) {
        mProgressBar = dynamic_cast<CProgressPane*>(mWindow->FindPaneByID(mBarID));
        if (mProgressBar != nullptr && mBarHidden) mProgressBar->Hide();
    }
    // InternalReset, SetTitle and SetMessage leave the panes alone while mShown is false, so it is
    // set before them.
    mShown = true;
    InternalReset();
    if (mTitleID != 0 && !mTitle.empty()) SetTitle(mTitle);
    if (mMessageID != 0) SetMessage(mMessage);
    PrepareCancel();
    // Placed once its size is known: a window hiding its cancel button is shorter.
    if (mOwnsWindow) mWindow->CentreOnOwner();
}

void CStdProgress::PrepareCancel() {
    // mCancelButton is set only if cancelling is allowed at this moment; a later AllowCancel does
    // not bring back a button hidden here.
    auto* button = mCancelID != 0 ? dynamic_cast<LControl*>(mWindow->FindPaneByID(mCancelID)) : nullptr;
    if (button != nullptr) {
        if (mAllowCancel) {
            button->Show();
            button->AddListener(this);
            mCancelButton = button;
        } else {
            button->Hide();
            // The window ends 2 pixels above where the button was.
            Rect buttonFrame;
            button->CalcPortFrameRect(buttonFrame);
            SDimension16 size;
            mWindow->GetFrameSize(size);
            // A window 120 pixels high with the button's top at 90 shrinks by 32 to a height of
            // 88.
            const int shrink = size.height - buttonFrame.top + 2;
            if (shrink > 0) mWindow->ResizeWindowBy(0, SInt16(-shrink));
        }
    }
    LPane* cmdPeriod = mCmdPeriodID != 0 ? mWindow->FindPaneByID(mCmdPeriodID) : nullptr;
    if (cmdPeriod != nullptr) {
        if (mAllowCancel && mCancelButton == nullptr) {
            mCmdPeriodPane = cmdPeriod;
            cmdPeriod->Show();
        } else {
            cmdPeriod->Hide();
        }
    }
}

void CStdProgress::InternalReset() {
    if (!mShown || mProgressBar == nullptr) return;
    StFocusKiller focus;
    mProgressBar->SetIndeterminateFlag(mMax == 0);
    // The range goes in before the value because SetCurrent clamps to it: with an old maximum of
    // 10, a value of 50 would be cut to 10 and then scaled as a full bar.
    mProgressBar->SetRange(0, mMax);
    mProgressBar->SetCurrent(mCurrent, true);
}

// Does not touch mCancelled, so a cancelled progress stays cancelled under a new maximum.
void CStdProgress::Reset(double inMax) {
    mMax = inMax;
    mCurrent = 0;
    InternalReset();
}

void CStdProgress::SetTitle(std::string inTitle) {
    mTitle = std::move(inTitle);
    if (mShown && mWindow != nullptr && mTitleID != 0)
        SetEllipsedString(mWindow->FindPaneByID(mTitleID), mTitle, mTitleTruncation);
}

void CStdProgress::SetMessage(std::string inMessage) {
    mMessage = std::move(inMessage);
    if (mShown && mWindow != nullptr && mMessageID != 0)
        SetEllipsedString(mWindow->FindPaneByID(mMessageID), mMessage, mMessageTruncation);
}

void CStdProgress::SetEllipsedString(LPane* inPane, const std::string& inText, SInt16 inTruncation) {
    auto* text = dynamic_cast<LStaticText*>(inPane);
    if (text == nullptr) return;
    StFocusKiller focus;
    Str255 shortened;
    PString::Assign(shortened, inText);
    Rect frame;
    text->CalcLocalFrameRect(frame);
    // TruncString measures with the font of the current port, so the port is focused and given the
    // pane's text traits first; without focus the text goes in without being cut to the pane's
    // width.
    if (text->FocusDraw()) {
        UTextTraits::SetPortTextTraits(text->GetTextTraitsID());
        TruncString(SInt16(frame.right - frame.left - 4), shortened, inTruncation);
    }
    text->SetDescriptor(shortened);
}

void CStdProgress::HideBar(bool inHide) {
    if (mShown && mProgressBar != nullptr && inHide != mBarHidden) {
        StFocusKiller focus;
        if (inHide)
            mProgressBar->Hide();
        else
            mProgressBar->Show();
    }
    mBarHidden = inHide;
}

void CStdProgress::AllowCancel(bool inAllow) {
    mAllowCancel = inAllow;
    if (!mShown) return;
    StFocusKiller focus;
    if (mCancelButton != nullptr) {
        if (inAllow)
            mCancelButton->Enable();
        else
            mCancelButton->Disable();
    }
    if (mCmdPeriodPane != nullptr) {
        if (inAllow)
            mCmdPeriodPane->Show();
        else
            mCmdPeriodPane->Hide();
    }
}

bool CStdProgress::IsCanceled() {
    if (mCancelled || !mShown || !mAllowCancel) return mCancelled;
    StFocusKiller focus;
    if (mCancelButton != nullptr) {
        EventRecord event;
        // GetNextEvent removes the event it returns, so a call uses up at most one mouse event and
        // drops a mouse-up. If the click makes the button send msg_Cancel, ListenToMessage sets
        // mCancelled for the tests below.
        if (GetNextEvent(kMouseEvents, &event) && event.what == mouseDown && mWindow != nullptr)
            mWindow->ClickInContent(event);
    }
    if (!mCancelled && CheckForCancelEvent()) {
        CCursorUtil::SetTheCursor(kWatchCursor);
        if (mCancelButton != nullptr) mCancelButton->SimulateHotSpotClick(10);
        mCancelled = true;
    }
    if (mCancelled) SetMessage(kCancellingText);
    return mCancelled;
}

void CStdProgress::Hide() {
    if (mShown) {
        if (mProgressBar != nullptr && !mCancelled) {
            StFocusKiller focus;
            // Fills the bar and leaves it on view for one update interval; after a cancel the bar
            // stays where it stood.
            mProgressBar->SetCurrent(mMax, false);
            UEventPump::PauseFor(UEventPump::TicksToMs(kUpdateInterval));
        }
        EventRecord discarded;
        // Clicks and keys that piled up during the operation are thrown away, so they do not act
        // on other windows afterwards.
        while (GetNextEvent(kMouseAndKeyEvents, &discarded)) {
        }
        mShown = false;
    }
    if (mOwnsWindow && mWindow != nullptr) {
        delete mWindow;
        mWindow = nullptr;
        // These panes went with the window deleted above; cleared pointers also let PrepareWindow
        // build everything anew if updates go on.
        mProgressBar = nullptr;
        mCancelButton = nullptr;
        mCmdPeriodPane = nullptr;
    }
}

void CStdProgress::Done() {
    Hide();
    CCursorUtil::SetTheCursor(kArrowCursor);
}

void CStdProgress::ListenToMessage(MessageT inMessage, void*) {
    if (inMessage == msg_Cancel) mCancelled = true;
}
