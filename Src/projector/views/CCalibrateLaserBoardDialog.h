// The laser alignment dialog: while it is open the laser board streams its
// alignment readings, and the view shows them on meters for the technician
// who turns the scanners' screws. It ends on Cancel or when the board goes.
#pragma once

#include "CDialog.h"

class CLaserBoard;
class LCommander;

class CCalibrateLaserBoardDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("CaLZ");
    static constexpr ResIDT kResourceID = 2015;

    using CDialog::CDialog;
    ~CCalibrateLaserBoardDialog() override;

    // Runs the dialog for the board; answers false.
    static bool HandleDialog(LCommander* super, CLaserBoard* board);

    void SetBoard(CLaserBoard* board);
    CLaserBoard* GetBoard() const { return mBoard; }
    // The line that says the dialog waits for readings goes once the board has sent one.
    void FollowReadings();
    void ListenToMessage(MessageT message, void* parameter) override;

private:
    CLaserBoard* mBoard = nullptr;
};
