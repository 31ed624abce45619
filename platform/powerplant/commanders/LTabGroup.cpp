/*
 * Cycles the target through the sub-commanders on Tab. HandleKeyPress claims Tab unless Command,
 * Option or Control is held and leaves other keys to LCommander; RotateTarget then asks each
 * candidate in turn.
 */
#include "LTabGroup.h"

#include <algorithm>

bool LTabGroup::HandleKeyPress(const EventRecord& inKeyEvent) {
    if ((inKeyEvent.message & charCodeMask) == char_Tab &&
        !(inKeyEvent.modifiers & (cmdKey | optionKey | controlKey))) {
        RotateTarget((inKeyEvent.modifiers & shiftKey) != 0);
        return true;
    }
    return LCommander::HandleKeyPress(inKeyEvent);
}

void LTabGroup::RotateTarget(bool inBackward) {
    const std::vector<LCommander*>& subs = GetSubCommanders();
    if (subs.empty()) {
        return;
    }
    // Start from the sub on duty (or the latent one), and take the next that may become the target.
    LCommander* current = GetLatentSub();
    for (LCommander* sub : subs) {
        if (sub->IsOnDuty()) current = sub;
    }
    const auto count = std::ptrdiff_t(subs.size());
    auto at = std::find(subs.begin(), subs.end(), current);
    // With no current sub, forward starts at the first and backward at the last: of three, (-1 +
    // 1) % 3 = 0 and (0 + 2) % 3 = 2.
    std::ptrdiff_t index = at == subs.end() ? (inBackward ? 0 : -1) : at - subs.begin();
    for (std::ptrdiff_t tried = 0; tried < count; ++tried) {
        // Adding count - 1 steps back without a negative remainder.
        index = (index + (inBackward ? count - 1 : 1)) % count;
        LCommander* candidate = subs[std::size_t(index)];
        if (candidate->ProcessCommand(msg_TabSelect, nullptr)) {
            SwitchTarget(candidate);
            return;
        }
    }
}
