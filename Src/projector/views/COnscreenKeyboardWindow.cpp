/*
 * Turns a constant table of keys into a window of buttons and connects it to the keyboard logic of
 * the base class. A click goes to HandleClickOnKey, key codes to be posted come back through
 * PostOneKey to the poster, and a change of latch comes through SetButtonForKey, which also brings
 * the captions in line with Shift. Both the poster and the window may be null: the window is gone
 * after Close, and the methods then skip the part that needs it.
 */
#include "COnscreenKeyboardWindow.h"

#include <chrono>
#include <thread>

#include "EventPoster.h"
#include "KeyboardPlace.h"
#include "LKeyboardWindow.h"
#include "Ticks.h"

namespace {

struct SKeyPlace {
    // Key numbers start at 1, which leaves 0 and negative numbers free to mark gaps and new rows.
    long key;
    const char* caption;
    // A plain key is 4 wide, so Tab at 6 takes one and a half keys.
    int width;  // in quarter keys
};

constexpr int kNewRow = -1;

// Row by row; a key of number 0 is a gap.
constexpr SKeyPlace kLayout[] = {
    {1, "Esc", 4},        {0, "", 2},         {2, "F1", 4},         {3, "F2", 4},     {4, "F3", 4},
    {5, "F4", 4},         {6, "F5", 4},       {7, "F6", 4},         {8, "F7", 4},     {9, "F8", 4},
    {10, "F9", 4},        {11, "F10", 4},     {12, "F11", 4},       {13, "F12", 4},   {0, "", 2},
    {14, "F13", 4},       {15, "F14", 4},     {16, "F15", 4},       {kNewRow, "", 0}, {45, "`", 4},
    {46, "1", 4},         {47, "2", 4},       {48, "3", 4},         {49, "4", 4},     {50, "5", 4},
    {51, "6", 4},         {52, "7", 4},       {53, "8", 4},         {54, "9", 4},     {55, "0", 4},
    {56, "-", 4},         {57, "=", 4},       {58, "Delete", 8},    {0, "", 2},       {17, "Help", 4},
    {18, "Home", 4},      {19, "Page Up", 4}, {0, "", 2},           {27, "Clear", 4}, {28, "=", 4},
    {29, "/", 4},         {30, "*", 4},       {kNewRow, "", 0},     {59, "Tab", 6},   {60, "Q", 4},
    {61, "W", 4},         {62, "E", 4},       {63, "R", 4},         {64, "T", 4},     {65, "Y", 4},
    {66, "U", 4},         {67, "I", 4},       {68, "O", 4},         {69, "P", 4},     {70, "[", 4},
    {71, "]", 4},         {72, "\\", 6},      {0, "", 2},           {20, "Del", 4},   {21, "End", 4},
    {22, "Page Down", 4}, {0, "", 2},         {31, "7", 4},         {32, "8", 4},     {33, "9", 4},
    {34, "-", 4},         {kNewRow, "", 0},   {73, "Caps Lock", 7}, {74, "A", 4},     {75, "S", 4},
    {76, "D", 4},         {77, "F", 4},       {78, "G", 4},         {79, "H", 4},     {80, "J", 4},
    {81, "K", 4},         {82, "L", 4},       {83, ";", 4},         {84, "'", 4},     {85, "Return", 9},
    {0, "", 14},          {35, "4", 4},       {36, "5", 4},         {37, "6", 4},     {38, "+", 4},
    {kNewRow, "", 0},     {86, "Shift", 9},   {87, "Z", 4},         {88, "X", 4},     {89, "C", 4},
    {90, "V", 4},         {91, "B", 4},       {92, "N", 4},         {93, "M", 4},     {94, ",", 4},
    {95, ".", 4},         {96, "/", 4},       {97, "Shift", 11},    {0, "", 6},       {23, "↑", 4},
    {0, "", 6},           {39, "1", 4},       {40, "2", 4},         {41, "3", 4},     {42, "Enter", 4},
    {kNewRow, "", 0},     {98, "Control", 5}, {99, "Alt", 5},       {100, "Ctrl", 6}, {101, "", 28},
    {102, "Ctrl", 6},     {103, "Alt", 5},    {104, "Control", 5},  {0, "", 2},       {24, "←", 4},
    {25, "↓", 4},         {26, "→", 4},       {0, "", 2},           {43, "0", 8},     {44, ".", 4},
};

// The range runs over the modifier keys of the bottom row. Key 101, the wide key without a caption
// in the middle of that row, falls inside it by number but must spring back, so it is taken out by
// hand.
bool IsLatching(long key) {
    return key == AOnscreenKeyboard::kCapsLock || key == AOnscreenKeyboard::kShiftLeft ||
           key == AOnscreenKeyboard::kShiftRight ||
           (key >= AOnscreenKeyboard::kControlLeft && key <= AOnscreenKeyboard::kControlRight && key != 101);
}

}  // namespace

// The click callback captures this, so the window must not outlive the object; holding it in
// mWindow ensures that.
COnscreenKeyboardWindow::COnscreenKeyboardWindow(std::unique_ptr<AEventPoster> poster)
    : mPoster(std::move(poster)),
      mWindow(std::make_unique<LKeyboardWindow>("Keyboard", [this](long key) { HandleClickOnKey(key); })) {
    for (const SKeyPlace& place : kLayout) {
        if (place.key == kNewRow) {
            mWindow->StartRow();
        } else if (place.key > 0) {
            mWindow->AddKey(place.key, place.caption, place.width, IsLatching(place.key));
        } else {
            mWindow->AddGap(place.width);
        }
    }
}

void COnscreenKeyboardWindow::ShowOn(const Rect& screen, const Rect& keepClear) {
    if (mWindow == nullptr) return;
    // An empty screen rectangle gives nothing to place against, so the window opens without a
    // computed position.
    if (screen.bottom <= screen.top || screen.right <= screen.left) {
        mWindow->Show();
        return;
    }
    // The rectangles are captured by value, so the callback does not depend on the caller's
    // references. The place is worked out from the width and height the window passes in.
    mWindow->ShowPlaced([screen, keepClear](SInt16 width, SInt16 height) {
        return KeyboardPlace::ClearOf(screen, width, height, keepClear);
    });
}

// A wait of zero seconds drops the window at once if it is still there.
COnscreenKeyboardWindow::~COnscreenKeyboardWindow() { Close(0); }

void COnscreenKeyboardWindow::Close(double seconds) {
    if (mWindow == nullptr) return;
    // A tick is a sixtieth of a second, so 0.5 seconds waits 30 ticks. The wait blocks the calling
    // thread.
    const UInt32 until = TickCount() + UInt32(seconds * 60);
    while (TickCount() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 60));
    mWindow.reset();
}

// The captions are updated even for keys other than Shift; the call returns early when the Shift
// state has not changed.
void COnscreenKeyboardWindow::SetButtonForKey(long key, bool on) {
    if (mWindow != nullptr) mWindow->SetLatched(key, on);
    SetUpKeyCapsForModifiers();
}

void COnscreenKeyboardWindow::SetUpKeyCapsForModifiers() {
    if (IsShiftLatched() == mCaptionsShifted) return;
    // Recorded before the window check, so the flag follows Shift even when there is no window to
    // relabel.
    mCaptionsShifted = IsShiftLatched();
    if (mWindow == nullptr) return;
    // KeyCaption counts keys from 0 and the window from 1: control 45 is key 46, the "1" key. A
    // null caption leaves the button as it is.
    for (long control = 0; control < kKeyCount; ++control) {
        if (const char* caption = KeyCaption(control, mCaptionsShifted)) mWindow->SetCaption(control + 1, caption);
    }
}

void COnscreenKeyboardWindow::PostOneKey(UInt8 keyCode, UInt8 /*character*/, bool down) {
    if (mPoster != nullptr) mPoster->PostKey(keyCode, down);
}

bool COnscreenKeyboardWindow::IsSystemCapsLockOn() { return mPoster != nullptr && mPoster->IsCapsLockOn(); }
