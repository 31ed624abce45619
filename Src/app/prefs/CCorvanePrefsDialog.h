// The preferences dialog: tabs over a view of panels, one panel for each
// group of settings. It edits the settings the caller hands in and only
// after OK, once every panel has accepted its values. The panel shown last
// and the dialog's place are remembered for the rest of the run.
#pragma once

#include "CCorvanePrefView.h"
#include "CDialog.h"
#include "CDialogLocation.h"
#include "CMultiPanelView.h"

class CCorvaneSettings;
class LCommander;
class LTabsControl;

class CCorvanePrefsDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("PrfD");
    static constexpr ResIDT kResourceID = 2005;
    // The panel argument: the one shown when the dialog last closed, the pens, or the replay panel.
    enum EFirstPanel : SInt32 { firstPanel_Last = 0, firstPanel_Pens = 1, firstPanel_Replay = 2 };

    using CDialog::CDialog;

    // true when the user confirmed and every panel stored its controls into ioSettings;
    // false on Cancel, with ioSettings untouched. Every panel reaches inServices.
    static bool HandleDialog(LCommander* inSuper, CCorvaneSettings& ioSettings, SInt32 inFirstPanel,
                             const CCorvanePrefView::SPanelServices& inServices = {});

    static SInt32 cLastPanel;
    static CDialogLocation mLocation;
};

// The view that holds the panels, numbered from 1 in layout order; only the
// current one is shown. It follows a tabs control whose value is the panel.
class CPrefsPanelSwitch : public CMultiPanelView {
public:
    static constexpr ClassIDT class_ID = FourCC("PnSw");
    using CMultiPanelView::CMultiPanelView;

    void SwitchToPanel(SInt32 inIndex) { CMultiPanelView::SwitchToPanel(UInt16(inIndex), false); }
    void FollowTabs(LTabsControl* inTabs);
    // nullptr outside 1 to the count.
    CCorvanePrefView* GetPanel(SInt32 inIndex) const;
};
