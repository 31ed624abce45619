// The two small dialogs of the board calibration command: the size type of a
// touch board, chosen from a list of the six known sizes (view resource
// 2012), and the live coordinates of a board's pen samples (2014).
#pragma once

#include "CButtonMap.h"
#include "CColObj.h"
#include "CDialog.h"
#include "LBroadcaster.h"
#include "StringListIDs.h"

class CPhysicalBoard;

class CColObjBoardType : public CColObj {
public:
    explicit CColObjBoardType(UInt8 inType) : mType(inType) {}
    // The landscape or portrait board icon, then the size name of string list 1002.
    void DrawSelf(CObjectColumn& inList, const STableCell& inCell, const Rect& inCellRect) override;
    bool IsEqual(const CColObj* inOther) const override;
    std::string GetDescriptor() const override;
    static SInt16 IconOf(UInt8 inType);

    UInt8 mType;
};

class CBoardTypeSelectDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("BtpD");
    static constexpr ResIDT kResourceID = 2012;
    using CDialog::CDialog;

    // True with the confirmed type in *ioType; the type passed in is the one selected at first.
    static bool HandleDialog(LCommander* inSuper, ETouchBoardType* ioType);
    bool IsValid();
};

class CBoardCoordsDialog : public CDialog, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = FourCC("BdCD");
    static constexpr ResIDT kResourceID = 2014;
    using CDialog::CDialog;

    // Shows the board's samples until OK, or beeps and ends when the board goes.
    static void HandleDialog(LCommander* inSuper, CPhysicalBoard* inBoard);
    void SetBoard(CPhysicalBoard* inBoard);
    CPhysicalBoard* GetBoard() const { return mBoard; }
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    void UpdateCoords();

private:
    CPhysicalBoard* mBoard = nullptr;
    SInt32 mX = 0;
    SInt32 mY = 0;
};
