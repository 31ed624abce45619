// A border that is drawn lighter while its pane is disabled or inactive.
#pragma once

#include "LDrawingAttachments.h"

class CBorderAttachment : public LBorderAttachment {
public:
    static constexpr ClassIDT class_ID = FourCC("bRda");
    using LBorderAttachment::LBorderAttachment;

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;
};
