// The tabs control, the command bevel button, the radio group view and the
// titled group box.
#pragma once

#include <vector>

#include "LControl.h"
#include "LListener.h"
#include "LPeriodical.h"
#include "LView.h"

// Tabs: the value is the chosen tab, from 1; choosing one broadcasts the value message.
class LTabsControl : public LControl {
public:
    explicit LTabsControl(LStream* inStream);  // control data, tab count, titles
    LTabsControl(const SPaneInfo& inPaneInfo, MessageT inValueMessage);
    void AddTab(ConstStringPtr inTitle);
    SInt32 CountTabs() const { return SInt32(mTabs.size()); }
    // The width the titles need side by side in the desktop's style and font; 0 without a style.
    SInt16 GetNeededWidth() const;
    // Local left edges of the tabs, then the right edge of the last. The tabs share the frame evenly
    // while every title fits such a share; else each is as wide as its title needs, the room left shared.
    std::vector<SInt16> GetTabEdges() const;
    void Refresh() override;
    virtual void RefreshControlPane();
    void DrawSelf() override;

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    std::vector<std::string> mTabs;
};

// A bevel button that carries a command: idle time gives it the command's enabled state and mark.
class LCmdBevelButton : public LControl, public LPeriodical {
public:
    explicit LCmdBevelButton(LStream* inStream);  // control data, title, command
    LCmdBevelButton(const SPaneInfo& inPaneInfo, CommandT inCommand, ConstStringPtr inTitle);
    CommandT GetCommand() const { return mCommand; }
    void SpendTime(const EventRecord& inMacEvent) override;
    void DrawSelf() override;

protected:
    void HotSpotResult(SInt16 inHotSpot) override;  // the command goes to the target
    CommandT mCommand = 0;
};

// A view that keeps exactly one of its radio buttons on.
class LRadioGroupView : public LView, public LListener {
public:
    explicit LRadioGroupView(LStream* inStream);  // view data, then the pane id of the button on at first
    LRadioGroupView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    void FinishCreateSelf() override;
    void AddRadio(LControl* inRadio);
    PaneIDT GetCurrentRadioID() const;
    void SetCurrentRadioID(PaneIDT inRadioID);
    // The button the group turns on once it is finished, in place of its resource's; for the view that holds the
    // group, finished before it.
    void SetInitialRadioID(PaneIDT inRadioID) { mInitialID = inRadioID; }
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

private:
    std::vector<LControl*> mRadios;
    LControl* mCurrent = nullptr;
    PaneIDT mInitialID = 0;
};

// A view framed as a group box with its title in the top edge.
class LTextGroupBox : public LView {
public:
    explicit LTextGroupBox(LStream* inStream);  // view data, then the title
    LTextGroupBox(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, ConstStringPtr inTitle);
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    void DrawSelf() override;

private:
    std::string mTitle;  // Mac OS Roman
};
