/*
 * Offers a key to the nearest enclosing scroller first, then to the inherited commander handling.
 */
#include "CCommanderView.h"

#include "LScrollerView.h"

CCommanderView::CCommanderView(LStream* inStream) : CBaseView(inStream), LCommander() {}

CCommanderView::CCommanderView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : CBaseView(inPaneInfo, inViewInfo), LCommander() {}

bool CCommanderView::HandleKeyPress(const EventRecord& inKeyEvent) {
    // Shift isn't tested, so shifted keys can still scroll.
    if ((inKeyEvent.modifiers & (cmdKey | optionKey | controlKey)) == 0) {
        const auto key = UInt8(inKeyEvent.message & charCodeMask);
        for (LView* super = GetSuperView(); super != nullptr; super = super->GetSuperView()) {
            if (auto* scroller = dynamic_cast<LScrollerView*>(super)) {
                if (scroller->ScrollForKey(key)) return true;
                // Only the nearest scroller is asked; a key it refuses goes to LCommander, not to
                // a scroller further out.
                break;
            }
        }
    }
    return LCommander::HandleKeyPress(inKeyEvent);
}
