// The dialog in which the presenter picks one of the active displays (view
// resource 2002): one row a display, with its size and its kind, the main
// display's in bold.
#pragma once

#include "CColObj.h"
#include "CDialog.h"
#include "CGDevice.h"

class CColObjScreen : public CColObj, public CGDevice {
public:
    explicit CColObjScreen(GDHandle inDevice) : CGDevice(inDevice) {}
    std::string GetDescriptor() const override { return GetName(); }
    // The size in column 0 and the kind in column 1.
    void DrawSelf(CObjectColumn& inList, const STableCell& inCell, const Rect& inCellRect) override;
    bool IsEqual(const CColObj* inOther) const override;
};

class CScreenSelectDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("ScSD");
    static constexpr ResIDT kResourceID = 2002;

    using CDialog::CDialog;

    // Answers true when a display was chosen and stores it in *ioDevice. With one active display
    // and inAlwaysAsk false, the main display is the answer and nothing is shown. With
    // inSameIsCancel, choosing the display *ioDevice already held counts as Cancel.
    static bool HandleDialog(LCommander* inSuper, GDHandle* ioDevice, bool inAlwaysAsk, bool inSameIsCancel);
    static int CountActiveScreens();
    static CString GetMonitorName(GDHandle inDevice);
};
