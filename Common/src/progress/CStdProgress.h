// The progress of a long operation that runs inside one event (reading or
// writing a document, exporting, writing PDF or HTML pages, sending mail).
// The operation makes a progress object, calls Update or Increment as it
// goes and destroys the object at the end. The window comes up only once
// the operation has lasted 120 ticks, is redrawn at most every 2 ticks,
// shows a title and a message cut to fit, and may offer a cancel button.
#pragma once

#include <string>

#include "LListener.h"
#include "ToolboxTypes.h"

class CProgressPane;
class LCommander;
class LControl;
class LPane;
class LWindow;

class CStdProgress : public LListener {
public:
    static constexpr ResIDT kDefaultWindowID = 7700;
    static constexpr UInt32 kShowDelay = 120;
    static constexpr UInt32 kUpdateInterval = 2;

    // A bar that is full at inMax.
    CStdProgress(double inMax, std::string inTitle);
    // An indeterminate bar.
    explicit CStdProgress(std::string inTitle);
    // Another window resource and its panes (0 for none); no cancel button.
    CStdProgress(ResIDT inWindowID, PaneIDT inBarID, PaneIDT inTitleID, PaneIDT inMessageID, std::string inTitle);
    // A window and bar of the caller's, shown at the first update.
    CStdProgress(LWindow* inWindow, CProgressPane* inBar, std::string inTitle);
    ~CStdProgress() override;
    CStdProgress(const CStdProgress&) = delete;
    CStdProgress& operator=(const CStdProgress&) = delete;

    // Each answers true once the user has cancelled.
    bool Update(double inValue);
    // inDone of inTotal; a new total resets the bar first.
    bool Update(long inDone, long inTotal);
    bool Update();
    bool Increment(int inBy);
    static bool StdCallBack(long inDone, long inTotal, CStdProgress* inProgress);

    void Reset(double inMax);
    void SetTitle(std::string inTitle);
    void SetMessage(std::string inMessage);
    void HideBar(bool inHide);
    void AllowCancel(bool inAllow);
    bool IsCanceled();
    static bool CheckForCancelEvent() { return false; }
    void Hide();
    void Done();

    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    LWindow* GetWindow() const { return mWindow; }
    bool IsShown() const { return mShown; }
    double GetCurrent() const { return mCurrent; }
    double GetMax() const { return mMax; }

private:
    void Initialize(std::string inTitle);
    bool InternalUpdate(double inValue, bool inStore);
    void PrepareWindow();
    void PrepareCancel();
    void InternalReset();
    static void SetEllipsedString(LPane* inPane, const std::string& inText, SInt16 inTruncation);

    double mMax = 0;
    double mCurrent = 0;
    LCommander* mOldTarget = nullptr;
    LWindow* mWindow = nullptr;
    CProgressPane* mProgressBar = nullptr;
    LControl* mCancelButton = nullptr;
    LPane* mCmdPeriodPane = nullptr;
    std::string mTitle;
    std::string mMessage;
    ResIDT mWindowID = kDefaultWindowID;
    PaneIDT mBarID = FourCC("Prog");
    PaneIDT mTitleID = 0;
    PaneIDT mMessageID = 0;
    PaneIDT mCmdPeriodID = 0;
    PaneIDT mCancelID = 0;
    UInt32 mShowTick = 0;
    UInt32 mNextUpdateTick = 0;
    SInt16 mTitleTruncation = 0;
    SInt16 mMessageTruncation = 0;
    bool mCancelled = false;
    bool mOwnsWindow = true;
    bool mAllowCancel = false;
    bool mShown = false;
    bool mBarHidden = false;
};
