/*
 * Lets the user choose among the active displays and hands back the device handle of the chosen
 * one. HandleDialog walks the system's device list, wraps each active device in a CColObjScreen
 * row, and loops on dialog messages until OK or Cancel. The rows draw themselves and compare by
 * device, and the selected one supplies the answer.
 */
#include "CScreenSelectDialog.h"

#include "CDialogHandler.h"
#include "CObjectColumn.h"
#include "CSubviewExtender.h"
#include "LControl.h"
#include "LException.h"
#include "LWindow.h"
#include "QtDisplayList.h"
#include "SelectDialogPanes.h"
#include "StockPaneIDs.h"
#include "UTextTraits.h"

namespace {

using namespace SelectDialogPanes;

}  // namespace

void CColObjScreen::DrawSelf(CObjectColumn& inList, const STableCell&, const Rect& inCellRect) {
    const Rect row = RowRect(inCellRect);
    const SInt16 justification = UTextTraits::SetPortTextTraits(inList.GetTextTraitsID());
    // Bold has to follow SetPortTextTraits, which sets the text face itself and would undo it.
    if (GetDevice() != nullptr && TestDeviceAttribute(GetDevice(), mainScreen)) ::TextFace(bold);
    DrawOnePiece(inList, GetSize(), 0, row, justification);
    DrawOnePiece(inList, GetType(), 1, row, justification);
}

// Compares handles, so two displays of the same size and kind stay distinct. A null or a row of
// another class fails the cast and is unequal.
bool CColObjScreen::IsEqual(const CColObj* inOther) const {
    const auto* other = dynamic_cast<const CColObjScreen*>(inOther);
    return other != nullptr && other->GetDevice() == GetDevice();
}

int CScreenSelectDialog::CountActiveScreens() {
    int count = 0;
    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        if (IsActiveScreenDevice(device)) ++count;
    }
    return count;
}

CString CScreenSelectDialog::GetMonitorName(GDHandle inDevice) { return CString(CGDevice(inDevice).GetName()); }

bool CScreenSelectDialog::HandleDialog(LCommander* inSuper, GDHandle* ioDevice, bool inAlwaysAsk, bool inSameIsCancel) {
    ThrowIfNil_(ioDevice);
    if (!inAlwaysAsk && CountActiveScreens() == 1) {
        *ioDevice = GetMainDevice();
        return true;
    }
    // Kept before ioDevice is overwritten: it picks the row to preselect and later shows whether
    // the choice has changed.
    const GDHandle current = *ioDevice;
    CDialogHandler handler(kResourceID, inSuper);
    LWindow& dialog = *handler.GetDialog();
    auto& list = handler.RequirePane<CObjectColumn>(kListID);
    auto& header = handler.RequirePane<CListHeaderView>(kHeaderID);
    header.mClickable = false;
    list.SetListHeader(&header);
    dialog.SetLatentSub(&list);
    auto& ok = handler.RequirePane<LControl>(kPaneID_OKButton);
    list.AddListener(&handler);

    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        if (!IsActiveScreenDevice(device)) continue;
        auto* row = new CColObjScreen(device);
        list.AppendObjList(row, false);
        // Without a device from the caller, the main display is preselected. If the caller's
        // device is no longer active, no row matches and the list starts without a selection.
        if (device == current || (current == nullptr && TestDeviceAttribute(device, mainScreen))) list.SelectObj(row);
    }

    while (true) {
        dialog.Show();
        const MessageT message = handler.DoDialog();
        if (message == msg_Cancel) return false;
        if (message == msg_OK || message == kPaneID_OKButton) break;
        // The handler listens to the list, so the list's messages arrive here and keep OK enabled
        // only while a row is selected.
        if (message == kListID) {
            EnablePane(ok, list.HasSelection());
        }
    }
    auto* chosen = dynamic_cast<CColObjScreen*>(list.GetSelectedColumnObject());
    *ioDevice = chosen != nullptr ? chosen->GetDevice() : nullptr;
    // At this point ioDevice holds the value the caller passed in, so answering false still leaves
    // it unchanged.
    if (inSameIsCancel && *ioDevice == current) return false;
    return true;
}
