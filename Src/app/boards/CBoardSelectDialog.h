// The modal dialog in which the presenter chooses the board to work with
// (view resource 2001). It lists every port node of the port manager, live:
// nodes that appear get a row, rows of nodes that went are removed at the
// next check. Selecting a free port probes it; OK wraps the chosen board in
// a new board record for the caller. While the dialog runs it holds on to
// every board the port manager offers, so nothing else adopts one. In its
// calibration form, OK asks for a calibration and 'Coor' for the board's
// coordinates.
#pragma once

#include "AlertIDs.h"
#include "CDialog.h"
#include "CDialogLocation.h"
#include "LListener.h"
#include "StringListIDs.h"

// What the board selection needs of the application around it: the firmware
// download window and the board-status notices kept away while the dialog
// shows the boards itself, and the remote filter the presenter confirmed kept
// in the settings. The board dialogs hand it to the dialog; without one the
// dialog does without.
class ABoardSelectionHost {
public:
    virtual ~ABoardSelectionHost() = default;
    virtual void SuppressBoardWindows(bool suppress) = 0;
    virtual void KeepRemoteFilter(SInt32 filter) = 0;
};

class CColObjPortNode;
class CObjectColumn;
class CPortNode;
class CVirtualBoard;

class CBoardSelectDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("BsLD");
    static constexpr ResIDT kResourceID = 2001;

    explicit CBoardSelectDialog(LStream* inStream) : CDialog(inStream) {}

    // True when the presenter confirmed a board. A newly chosen board comes back in *ioRecord as
    // a new record the caller owns; the record passed in is neither changed nor deleted. The
    // configured board chosen again answers true in calibration mode and false in find mode.
    // *outCoordinates (may be nil) tells whether 'Coor' ended the dialog. inHost may be nil.
    static bool HandleDialog(LCommander* inSuper, CVirtualBoard** ioRecord, bool* outCoordinates, bool inCalibrate,
                             ABoardSelectionHost* inHost = nullptr);

    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    bool IsValid() const;
    void SetCheckWhich(UInt32 inProducts);
    UInt32 GetCheckWhich() const;
    void CheckPortOverride();
    void TryCheckBoard(CObjectColumn* inList, CColObjPortNode* inRow);
    // Compares every row with its node (removing rows of nodes that went); true when any changed.
    bool CheckBoards();
    void AddNode(CPortNode* inNode, bool inSelect);

    bool mNodesChanged = false;
    bool mRedrawRows = false;

    static UInt32 sProductsToCheck;
    static CDialogLocation mFindLocation;
    static CDialogLocation mCalibrateLocation;

private:
    CObjectColumn& List() const;
};
