/*
 * Lets the user pick four board sounds from popups and try each one. FindSound turns a stored code
 * into a popup item and SoundOf turns the item back into a code, both walking the same kind of
 * list. A preview button is looked up in kPreviews, which names the popup to read and the list to
 * play from, and the code goes to PlayBoardSound.
 */
#include "CCorvanePrefViewSounds.h"

#include "CCorvaneSettings.h"
#include "LControl.h"
#include "LException.h"

namespace {
constexpr int kSeparator = -1;
// The loops over a list stop only at this mark, so a list without it would be read past its end.
constexpr int kEnd = -2;

constexpr PaneIDT kButtonPopup = FourCC("Pres");
constexpr PaneIDT kPenPopup = FourCC("PenD");
constexpr PaneIDT kErrorPopup = FourCC("Errr");
constexpr PaneIDT kEraserPopup = FourCC("Eras");

// Ties a preview button to its popup and to the list that gives the code to play, which need not
// be the list used for storing.
struct Preview {
    PaneIDT button;
    PaneIDT popup;
    const int* list;
};
}  // namespace

const int CPrefView_Sounds::kButtonSounds[] = {kSeparator, 0, kSeparator, 1, 2, 3, kSeparator, 4, 5, 6, kEnd};
const int CPrefView_Sounds::kTouchSounds[] = {kSeparator, 0, kSeparator, 7, 8, kSeparator, 9, 10, kEnd};
// Must keep the shape of kTouchSounds, as both are indexed by the same popup item: item 4 is
// stored as 8 but tried as 12.
const int CPrefView_Sounds::kImmediateTouchSounds[] = {kSeparator, 0, kSeparator, 11, 12, kSeparator, 13, 14, kEnd};

namespace {
const Preview kPreviews[] = {
    {FourCC("SdBp"), kButtonPopup, CPrefView_Sounds::kButtonSounds},
    {FourCC("SdPd"), kPenPopup, CPrefView_Sounds::kImmediateTouchSounds},
    {FourCC("SdEr"), kErrorPopup, CPrefView_Sounds::kButtonSounds},
    {FourCC("SdEa"), kEraserPopup, CPrefView_Sounds::kImmediateTouchSounds},
};
}  // namespace

SInt32 CPrefView_Sounds::FindSound(const int* inList, int inCode) {
    if (inCode == inList[0]) return 0;
    // In kButtonSounds code 4 is found at item 7, since separators count as items too.
    for (SInt32 i = 1; inList[i] != kEnd; ++i) {
        if (inList[i] == inCode) return i;
    }
    return 1;
}

void CPrefView_Sounds::SetPreferences(CCorvaneSettings& inSettings) {
    const CSoundPrefs& sounds = inSettings.mSound;
    ControlOf(kButtonPopup).SetValue(FindSound(kButtonSounds, sounds.mButtonSound));
    ControlOf(kPenPopup).SetValue(FindSound(kTouchSounds, sounds.mPenTouchSound));
    ControlOf(kErrorPopup).SetValue(FindSound(kButtonSounds, sounds.mErrorSound));
    ControlOf(kEraserPopup).SetValue(FindSound(kTouchSounds, sounds.mEraserTouchSound));
    for (const Preview& preview : kPreviews) ControlOf(preview.button).AddListener(this);
}

void CPrefView_Sounds::GetPreferences(CCorvaneSettings& ioSettings) {
    CSoundPrefs& sounds = ioSettings.mSound;
    sounds.mButtonSound = SoundOf(kButtonPopup, kButtonSounds);
    sounds.mPenTouchSound = SoundOf(kPenPopup, kTouchSounds);
    sounds.mErrorSound = SoundOf(kErrorPopup, kButtonSounds);
    sounds.mEraserTouchSound = SoundOf(kEraserPopup, kTouchSounds);
}

void CPrefView_Sounds::ListenToMessage(MessageT inMessage, void*) {
    for (const Preview& preview : kPreviews) {
        if (inMessage == preview.button) PlayBoardSound(SoundOf(preview.popup, preview.list));
    }
}

int CPrefView_Sounds::SoundOf(PaneIDT inPopup, const int* inList) {
    const SInt32 item = ControlOf(inPopup).GetValue();
    for (SInt32 i = 1; inList[i] != kEnd; ++i) {
        // Item 6 of kButtonSounds is a separator and gives 0. Item 0 matches nothing, because the
        // walk starts at 1, and gives 0 as well.
        if (i == item) return inList[i] == kSeparator ? 0 : inList[i];
    }
    return 0;
}

void CPrefView_Sounds::PlayBoardSound(int inCode) {
    const auto& play = GetPanelServices().mPlayBoardSound;
    // Without this test an empty function would be called.
    if (!play) Throw_(err_NilPointer);
    play(inCode);
}
