// Small panes of the windows: a view that erases itself in its colours, an
// icon family centred in its frame, the tabs control whose Appearance
// implementation spares its panels when it refreshes, the command bevel
// buttons the menu update walks, and the radio group.
#pragma once

#include <memory>
#include <vector>

#include "LControlImp.h"
#include "LMoreControls.h"
#include "LView.h"

class CWindowEraseView : public LView {
public:
    static constexpr ClassIDT class_ID = FourCC("WerV");
    explicit CWindowEraseView(LStream* inStream) : LView(inStream) {}
    void DrawSelf() override;
};

class CIconSuitePane : public LPane {
public:
    static constexpr ClassIDT class_ID = FourCC("icsP");
    explicit CIconSuitePane(LStream* inStream) : LPane(inStream) {}
    explicit CIconSuitePane(const SPaneInfo& inPaneInfo) : LPane(inPaneInfo) {}
    void DrawSelf() override;
    SInt16 mIconID = 0;  // icon family resource ('icns', image data); 0 draws nothing
};

// The implementations of the tabs control, registered as 'Tabi' by what the environment offers.
constexpr ClassIDT kTabsControlImpID = FourCC("Tabi");

class CAMTabsControlImp : public LAMControlImp {
public:
    static constexpr ClassIDT class_ID = kTabsControlImpID;
    using LAMControlImp::LAMControlImp;
    // Invalidates the control's frame less every view beside it (the tab panels).
    void RefreshControlPane(LControl& inControl) override;
};

class CGATabsControlImp : public LGATabsControlImp {
public:
    static constexpr ClassIDT class_ID = kTabsControlImpID;
    using LGATabsControlImp::LGATabsControlImp;
};

class CTabsControl : public LTabsControl {
public:
    static constexpr ClassIDT class_ID = FourCC("TabV");
    explicit CTabsControl(LStream* inStream);
    CTabsControl(const SPaneInfo& inPaneInfo, MessageT inValueMessage);
    ~CTabsControl() override;
    // Refreshes through the implementation registered as 'Tabi' (the Appearance one when none is).
    void RefreshControlPane() override;
    LControlImp* GetImp() const { return mImp.get(); }

private:
    void MakeImp();
    std::unique_ptr<LControlImp> mImp;
};

class CCmdBevelButton : public LCmdBevelButton {
public:
    static constexpr ClassIDT class_ID = FourCC("Cbvb");
    explicit CCmdBevelButton(LStream* inStream);
    CCmdBevelButton(const SPaneInfo& inPaneInfo, CommandT inCommand, ConstStringPtr inTitle);
    ~CCmdBevelButton() override;
    static std::vector<CCmdBevelButton*> sList;  // every live button, in creation order
};

class CRadioGroupView : public LRadioGroupView {
public:
    static constexpr ClassIDT class_ID = FourCC("Crgv");
    explicit CRadioGroupView(LStream* inStream) : LRadioGroupView(inStream) {}
};
