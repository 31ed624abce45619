// The PDF writer's own exception: one signed code. The writer throws it for
// page data it cannot place, for its framework-style assertion and nil-pointer
// failures, and when the output can no longer tell its position.
#pragma once

#include "ToolboxTypes.h"

// Page data is not a JPEG image whose size can be read.
constexpr SInt32 kPDFErrNotJPEG = -16120;
// The output stream cannot tell its position, or the file would pass 4 GiB.
constexpr SInt32 kPDFErrOutput = -36;

class CPDFWriterException {
public:
    explicit CPDFWriterException(SInt32 code) : mCode(code) {}
    virtual ~CPDFWriterException() = default;

    SInt32 GetCode() const { return mCode; }

private:
    SInt32 mCode;
};
