/*
 * Splits an error code into a string list and an item, and shows the text found there through
 * CErr.
 */
#include "CException.h"

#include "CErr.h"
#include "ResourceStore.h"
#include "TextUtils.h"

CException::~CException() = default;

void CException::DisplayError() const { DisplayID(GetErrorCode(), mActionID); }

void CException::DisplayID(SInt32 id, SInt32 actionID) {
    Str255 text = {0};
    // For example, 0x01910001 gives list 401, item 1.
    GetIndString(text, SInt16(UInt32(id) >> 16), SInt16(UInt32(id) & 0xFFFF));
    if (text[0] != 0) {
        CErr(text, actionID).DisplayError();
    } else {
        CErr(1, 0).DisplayError();
    }
}
