/*
 * Draws the inherited border halfway to white while the owning pane is disabled or inactive,
 * changing mForeColor just around the base call, so that a component of 0 is drawn as 32767 and
 * then restored.
 */
#include "CBorderAttachment.h"

#include "LPane.h"

void CBorderAttachment::ExecuteSelf(MessageT inMessage, void* ioParam) {
    auto* pane = dynamic_cast<LPane*>(GetOwnerHost());
    const bool dim = pane != nullptr && (!pane->IsEnabled() || !pane->IsActive());
    const RGBColor saved = mForeColor;
    if (dim) {
        // Halfway to white for this drawing only.
        mForeColor = {UInt16((UInt32(saved.red) + 65535) / 2), UInt16((UInt32(saved.green) + 65535) / 2),
                      UInt16((UInt32(saved.blue) + 65535) / 2)};
    }
    LBorderAttachment::ExecuteSelf(inMessage, ioParam);
    mForeColor = saved;
}
