/*
 * Remembers a window's bounds when making room for the dashboard really moved it, and restores
 * them once when projector mode ends.
 */
#include "CWindowsClearOfDashboard.h"

#include <utility>

#include "LWindow.h"
#include "QuickDraw.h"
#include "ViewMessages.h"

void CWindowsClearOfDashboard::KeepClear(LWindow& inWindow, const LWindow& inDashboard) {
    Rect before;
    inWindow.GetGlobalBounds(before);
    inWindow.KeepClearBelow(inDashboard);
    Rect after;
    inWindow.GetGlobalBounds(after);
    // Moved again, it goes back to where it stood before the first move.
    if (!EqualRect(&before, &after)) mPlacesBefore.try_emplace(inWindow.GetWindowID(), before);
}

void CWindowsClearOfDashboard::PutBack() {
    // The exchange empties the map before the first window moves, so a second call finds nothing
    // to restore.
    for (const auto& [id, place] : std::exchange(mPlacesBefore, {})) {
        if (LWindow* window = LWindow::FetchWindowObject(id)) window->DoSetBounds(place);
    }
}

void CWindowsClearOfDashboard::ListenToMessage(MessageT inMessage, void* ioParam) {
    // A message without a parameter is ignored; the value 0 means projector mode is off.
    if (inMessage == msg_ProjectorModeChanged && ioParam != nullptr && *static_cast<SInt32*>(ioParam) == 0) PutBack();
}
