/*
 * Draws a border or a coloured background for a host pane when the attachment's message arrives,
 * using the rectangle passed as the parameter. Both stream constructors start with
 * ReadAttachmentData and then read their own fields, so the order of reads is the stream format.
 * The two differ in what they leave behind: the border restores the port's pen and colours, while
 * the erase leaves its colours set.
 */
#include "LDrawingAttachments.h"

#include "LStream.h"
#include "QDGuards.h"

LStream& operator>>(LStream& inStream, RGBColor& outColor) {
    return inStream >> outColor.red >> outColor.green >> outColor.blue;
}

void ReadAttachmentData(LStream& inStream, LAttachment& ioAttachment) {
    MessageT message = 0;
    UInt8 executeHost = 1;
    inStream >> message >> executeHost;
    // Replaces the msg_DrawOrPrint that the stream constructors pass to the base class.
    ioAttachment.SetMessage(message);
    ioAttachment.SetExecuteHost(executeHost != 0);
}

LBorderAttachment::LBorderAttachment(const PenState* inPenState, const RGBColor* inForeColor,
                                     const RGBColor* inBackColor, bool inExecuteHost)
    : LAttachment(msg_DrawOrPrint, inExecuteHost) {
    // A null argument keeps the member's default, which for the colours is black on white.
    if (inPenState != nullptr) mPenState = *inPenState;
    if (inForeColor != nullptr) mForeColor = *inForeColor;
    if (inBackColor != nullptr) mBackColor = *inBackColor;
}

LBorderAttachment::LBorderAttachment(LStream* inStream) : LAttachment(msg_DrawOrPrint) {
    ReadAttachmentData(*inStream, *this);
    *inStream >> mPenState.pnSize.v >> mPenState.pnSize.h >> mPenState.pnMode;
    // The pattern is read as eight raw bytes, not as numbers.
    inStream->ReadBlock(mPenState.pnPat.pat, 8);
    *inStream >> mForeColor >> mBackColor;
}

void LBorderAttachment::ExecuteSelf(MessageT, void* ioParam) {
    // Puts pen and colours back on return, so the border's settings do not affect the host's
    // drawing.
    StColorPenState saved;
    PenState pen = mPenState;
    ::SetPenState(&pen);
    ::RGBForeColor(&mForeColor);
    ::RGBBackColor(&mBackColor);
    ::FrameRect(static_cast<const Rect*>(ioParam));
}

LColorEraseAttachment::LColorEraseAttachment(const RGBColor& inForeColor, const RGBColor& inBackColor,
                                             bool inExecuteHost)
    : LAttachment(msg_DrawOrPrint, inExecuteHost), mForeColor(inForeColor), mBackColor(inBackColor) {}

LColorEraseAttachment::LColorEraseAttachment(LStream* inStream) : LAttachment(msg_DrawOrPrint) {
    ReadAttachmentData(*inStream, *this);
    *inStream >> mForeColor >> mBackColor;
}

void LColorEraseAttachment::ExecuteSelf(MessageT, void* ioParam) {
    // The colours stay set: the host draws in them.
    ::RGBForeColor(&mForeColor);
    ::RGBBackColor(&mBackColor);
    ::EraseRect(static_cast<const Rect*>(ioParam));
}
