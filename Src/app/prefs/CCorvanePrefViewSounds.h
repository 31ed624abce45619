// The sounds panel: the board's sounds for a button, the pen, an error and
// the eraser, each chosen from a popup and tried on the board at once.
#pragma once

#include "CCorvanePrefView.h"
#include "LListener.h"

class CPrefView_Sounds : public CCorvanePrefView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("PfSn");

    // Each list maps a popup item to a board sound code: entry 0 is never a choice,
    // -1 stands for a separator item and -2 ends the list.
    static const int kButtonSounds[];
    static const int kTouchSounds[];
    // The touch sounds played at once instead of at the next pen contact, for trying them.
    static const int kImmediateTouchSounds[];

    explicit CPrefView_Sounds(LStream* inStream) : CCorvanePrefView(inStream) {}

    void SetPreferences(CCorvaneSettings& inSettings) override;
    void GetPreferences(CCorvaneSettings& ioSettings) override;
    bool Validate(long*) override { return true; }
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    // The popup item of inCode in the list: 0 for entry 0's code, 1 when the list lacks it.
    static SInt32 FindSound(const int* inList, int inCode);

protected:
    // Plays the code on the boards; err_NilPointer without a board manager.
    virtual void PlayBoardSound(int inCode);

private:
    // The code of the popup's item in the list; a separator or an item past the list is no sound.
    int SoundOf(PaneIDT inPopup, const int* inList);
};
