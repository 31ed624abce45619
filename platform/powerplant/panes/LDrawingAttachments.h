// Attachments that draw for their host pane before it draws itself: a border
// around the frame, and an erase of the frame in a colour.
#pragma once

#include "LAttachment.h"
#include "QuickDraw.h"

class LStream;

class LBorderAttachment : public LAttachment {
public:
    explicit LBorderAttachment(const PenState* inPenState = nullptr, const RGBColor* inForeColor = nullptr,
                               const RGBColor* inBackColor = nullptr, bool inExecuteHost = true);
    // Attachment data (message, execute-host flag), then the pen (size v and h, mode, pattern) and both colours.
    explicit LBorderAttachment(LStream* inStream);

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;  // ioParam: the host's local frame

    PenState mPenState;
    RGBColor mForeColor{0, 0, 0};
    RGBColor mBackColor{0xFFFF, 0xFFFF, 0xFFFF};
};

class LColorEraseAttachment : public LAttachment {
public:
    LColorEraseAttachment(const RGBColor& inForeColor, const RGBColor& inBackColor, bool inExecuteHost = true);
    // Attachment data, then the foreground and background colours.
    explicit LColorEraseAttachment(LStream* inStream);

    const RGBColor& GetForeColor() const { return mForeColor; }
    const RGBColor& GetBackColor() const { return mBackColor; }

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;

    RGBColor mForeColor{0, 0, 0};
    RGBColor mBackColor{0xFFFF, 0xFFFF, 0xFFFF};
};

// The attachment data every attachment's stream begins with.
void ReadAttachmentData(LStream& inStream, LAttachment& ioAttachment);
LStream& operator>>(LStream& inStream, RGBColor& outColor);
