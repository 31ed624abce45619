/*
 * Holds two modal dialogs that share nothing but their form. The type dialog fills a list with one
 * row per known type and loops until a selected row is confirmed or the dialog is cancelled. The
 * coordinates dialog listens to a board: pen samples reach ListenToMessage while its loop runs and
 * are written straight into two panes, and the death of the board clears the pointer that the loop
 * tests after each message.
 */
#include "CBoardTypeSelectDialog.h"

#include "CDialogHandler.h"
#include "CObjectColumn.h"
#include "CPenPosition.h"
#include "CPhysicalBoard.h"
#include "CSubviewExtender.h"
#include "QDGuards.h"
#include "ResourceStore.h"
#include "SelectDialogPanes.h"
#include "Sounds.h"
#include "StockPaneIDs.h"
#include "StringListIDs.h"
#include "UTextTraits.h"

namespace {

constexpr PaneIDT kTypesID = FourCC("Typs");
using namespace SelectDialogPanes;
constexpr PaneIDT kXID = FourCC("Xcoo");
constexpr PaneIDT kYID = FourCC("Ycoo");
constexpr SInt16 kLandscapeIcon = 1022;
constexpr SInt16 kPortraitIcon = 1023;
// The unknown value doubles as the count, so the known types must run from 0 without gaps and
// kBoard_Unknown must come directly after them.
constexpr UInt8 kKnownTypes = kBoard_Unknown;

}  // namespace

// Zero means no icon, and DrawSelf then draws the name alone.
SInt16 CColObjBoardType::IconOf(UInt8 inType) {
    if (inType == kBoard_3x2) return kPortraitIcon;
    return inType < kKnownTypes ? kLandscapeIcon : 0;
}

std::string CColObjBoardType::GetDescriptor() const {
    // String list items count from 1 while types count from 0, so type 0 takes item 1.
    return ResourceStore::GetIndString(STRx_TouchSizes, SInt16(mType + 1));
}

void CColObjBoardType::DrawSelf(CObjectColumn& inList, const STableCell&, const Rect& inCellRect) {
    const Rect row = RowRect(inCellRect);
    const SInt16 justification = UTextTraits::SetPortTextTraits(inList.GetTextTraitsID());
    if (const SInt16 icon = IconOf(mType); icon != 0) {
        StColorState saved;
        PlotSuiteOnePiece(inList, icon, 0, row, true);
    }
    DrawOnePiece(inList, GetDescriptor(), 1, row, justification);
}

bool CColObjBoardType::IsEqual(const CColObj* inOther) const {
    const auto* other = dynamic_cast<const CColObjBoardType*>(inOther);
    return other != nullptr && other->mType == mType;
}

bool CBoardTypeSelectDialog::IsValid() {
    auto* list = dynamic_cast<CObjectColumn*>(FindPaneByID(kTypesID));
    return list != nullptr && list->HasSelection();
}

// Writes *ioType solely when OK is confirmed with a row selected; Cancel leaves the caller's value
// as it was.
bool CBoardTypeSelectDialog::HandleDialog(LCommander* inSuper, ETouchBoardType* ioType) {
    ThrowIfNil_(ioType);
    CDialogHandler handler(kResourceID, inSuper);
    auto* dialog = dynamic_cast<CBoardTypeSelectDialog*>(handler.GetDialog());
    ThrowIfNil_(dialog);
    auto& list = handler.RequirePane<CObjectColumn>(kTypesID);
    auto& header = handler.RequirePane<CListHeaderView>(kHeaderID);
    header.mClickable = false;
    list.SetListHeader(&header);
    dialog->SetLatentSub(&list);
    LPane& ok = handler.RequirePane<LPane>(kPaneID_OKButton);
    list.AddListener(&handler);

    // Stays null when the type passed in is not among the known ones, and then no row is picked
    // for it.
    CColObjBoardType* wanted = nullptr;
    for (UInt8 type = 0; type < kKnownTypes; ++type) {
        auto* row = new CColObjBoardType(type);
        list.AppendObjList(row, true);
        if (type == *ioType) wanted = row;
    }
    if (wanted != nullptr) list.SelectObj(wanted);

    // The outer loop sets the OK button anew after each list message; the inner one handles other
    // messages without touching it.
    while (true) {
        EnablePane(ok, dialog->IsValid());
        MessageT message = msg_Nothing;
        while (message != kTypesID) {
            dialog->Show();
            message = handler.DoDialog();
            if (message == msg_Cancel) return false;
            // Validity is tested again here, so a msg_OK without a selected row does not close the
            // dialog.
            if ((message == kPaneID_OKButton || message == msg_OK) && dialog->IsValid()) {
                if (auto* row = dynamic_cast<CColObjBoardType*>(list.GetSelectedColumnObject())) {
                    *ioType = ETouchBoardType(row->mType);
                }
                return true;
            }
        }
    }
}

// Null is accepted, but HandleDialog then beeps and returns after the first message.
void CBoardCoordsDialog::SetBoard(CPhysicalBoard* inBoard) {
    mBoard = inBoard;
    if (mBoard != nullptr) mBoard->AddListener(this);
}

void CBoardCoordsDialog::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage == msg_PenPosition && ioParam != nullptr) {
        const CPenPosition* sample = PenPositionOf(ioParam);
        mX = sample->mX;
        mY = sample->mY;
        UpdateCoords();
        return;
    }
    // The cast to LBroadcaster gives the address that the message carries, which can differ from
    // that of the CPhysicalBoard itself.
    if (inMessage == msg_BroadcasterDied && mBoard != nullptr && ioParam == static_cast<LBroadcaster*>(mBoard)) {
        mBoard = nullptr;
    }
    CDialog::ListenToMessage(inMessage, ioParam);
}

void CBoardCoordsDialog::UpdateCoords() {
    if (LPane* x = FindPaneByID(kXID)) x->SetValue(mX);
    if (LPane* y = FindPaneByID(kYID)) y->SetValue(mY);
}

void CBoardCoordsDialog::HandleDialog(LCommander* inSuper, CPhysicalBoard* inBoard) {
    CDialogHandler handler(kResourceID, inSuper);
    auto* dialog = dynamic_cast<CBoardCoordsDialog*>(handler.GetDialog());
    ThrowIfNil_(dialog);
    dialog->SetBoard(inBoard);
    while (true) {
        dialog->Show();
        const MessageT message = handler.DoDialog();
        // Tested before the message, so a board that died during DoDialog ends the dialog with a
        // beep even if OK was pressed. GetBoard turns null through ListenToMessage.
        if (dialog->GetBoard() == nullptr) {
            ::SysBeep(1);
            return;
        }
        if (message == msg_OK) return;
    }
}
