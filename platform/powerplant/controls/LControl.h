// Controls: panes with a value between a minimum and a maximum that
// broadcast their value message (with a pointer to the new value) when the
// value changes or the control is clicked. Drawn in Qt's native style.
#pragma once

#include <string>
#include <vector>

#include "LBroadcaster.h"
#include "LPane.h"

class LControl : public LPane, public LBroadcaster {
public:
    LControl(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue = 0, SInt32 inMin = 0,
             SInt32 inMax = 0);
    explicit LControl(LStream* inStream);  // pane data, value message, value, minimum, maximum

    SInt32 GetValue() const override { return mValue; }
    void SetValue(SInt32 inValue) override;  // pinned to the range; broadcasts a change
    SInt32 GetMinValue() const { return mMinValue; }
    SInt32 GetMaxValue() const { return mMaxValue; }
    virtual void SetMinValue(SInt32 inMin);
    virtual void SetMaxValue(SInt32 inMax);
    MessageT GetValueMessage() const { return mValueMessage; }
    void SetValueMessage(MessageT inMessage) { mValueMessage = inMessage; }
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;

    // Shows the hot spot pressed for inTicks (real time, the screen stays live), then acts as a click.
    virtual void SimulateHotSpotClick(SInt16 inHotSpot, UInt32 inTicks = 10);
    bool IsPressed() const { return mPressed; }

protected:
    virtual void HotSpotResult(SInt16 inHotSpot);
    virtual void BroadcastValueMessage();
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void EnableSelf() override { Refresh(); }
    void DisableSelf() override { Refresh(); }
    void ActivateSelf() override { Refresh(); }
    void DeactivateSelf() override { Refresh(); }
    void DrawNow();

    MessageT mValueMessage = 0;
    SInt32 mValue = 0;
    SInt32 mMinValue = 0;
    SInt32 mMaxValue = 0;
    bool mPressed = false;
    std::string mTitle;  // Mac OS Roman bytes
};

class LPushButton : public LControl {
public:
    LPushButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ConstStringPtr inTitle);
    explicit LPushButton(LStream* inStream);  // control data, then the title
    void SetDefaultButton(bool inDefault);
    bool IsDefaultButton() const { return mIsDefault; }
    void DrawSelf() override;

private:
    bool mIsDefault = false;
};

class LCheckBox : public LControl {
public:
    LCheckBox(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStringPtr inTitle);
    explicit LCheckBox(LStream* inStream);
    void DrawSelf() override;

protected:
    void HotSpotResult(SInt16 inHotSpot) override;  // toggles
};

// A radio button: a click turns it on; its radio group turns the others off.
class LRadioButton : public LControl {
public:
    explicit LRadioButton(LStream* inStream);  // control data, then the title
    void DrawSelf() override;

protected:
    void HotSpotResult(SInt16 inHotSpot) override;
};

// A radio button drawn as a picture button: a bevelled square showing an SVG
// picture of the resources ('svg ' id), which stays pressed while it is on.
// It is a palette's tool: clicked while on, it is chosen again and says so.
class LPictureButton : public LRadioButton {
public:
    explicit LPictureButton(LStream* inStream);  // control data, title, picture id
    ResIDT GetPictureID() const { return mPictureID; }
    void DrawSelf() override;

protected:
    void HotSpotResult(SInt16 inHotSpot) override;

private:
    ResIDT mPictureID = 0;
};

// A bevel button, drawn as a section of a header bar; its text starts
// mTextOffset pixels in from its left edge.
class LBevelButton : public LControl {
public:
    // The content kinds a bevel button shows; with an icon it is drawn as a tool button.
    enum : SInt16 { kControlContentTextOnly = 0, kControlContentIconRef = 132 };

    explicit LBevelButton(LStream* inStream);  // control data, title, text offset
    SInt16 GetTextOffset() const { return mTextOffset; }
    void DrawSelf() override;
    // A desktop icon theme's name (the standard help icon when the theme has none for "help-browser").
    void SetContentIcon(const std::string& inIconName);
    SInt16 GetContentType() const { return mContentType; }

private:
    SInt16 mTextOffset = 0;
    SInt16 mContentType = kControlContentTextOnly;
    std::string mIconName;
};

// A popup menu button: its value is the chosen item, from 1.
class LPopupButton : public LControl {
public:
    LPopupButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ConstStringPtr inTitle);
    explicit LPopupButton(LStream* inStream);  // control data, title, item count, items
    void AppendItem(ConstStringPtr inText);
    void DeleteAllItems();
    SInt32 CountItems() const { return SInt32(mItems.size()); }
    // The text of item inItem (from 1); empty outside the items.
    StringPtr GetMenuItemText(SInt32 inItem, Str255 outText) const;
    void DrawSelf() override;

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;

private:
    std::vector<std::string> mItems;
};
