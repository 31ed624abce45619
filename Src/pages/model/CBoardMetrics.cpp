/*
 * Turns a board's size in units and inches into scales, pen extent and aspect, then sizes nibs and
 * erasers in board units from those scales. The constructors, setters, assignment and reading all
 * finish in Recalc, so the derived fields match the stored ones; code that writes the public size
 * fields directly must call it too. Only the stored values are streamed, and a read repairs them
 * before deriving anything.
 */
#include "CBoardMetrics.h"

#include <cmath>

#include "CStreamData.h"
#include "FloatToInt.h"
#include "LStream.h"
#include "PageServices.h"

namespace {

constexpr SInt32 kDefaultUnits = 8000;
constexpr double kDefaultInches = 50.0;
constexpr double kDefaultUnitsPerInch = kDefaultUnits / kDefaultInches;

// Units per inch; 0 where the physical size gives no scale (a page not yet
// sized), so nothing downstream sees an infinity.
double Scale(SInt32 units, double inches) {
    if (!(inches > 0.0) || !std::isfinite(inches)) return 0.0;
    const double scale = units / inches;
    // A tiny but positive size passes the first test, yet the division can still overflow to
    // infinity.
    return std::isfinite(scale) ? scale : 0.0;
}

bool IsUsableInches(double inches) { return inches > 0.0 && std::isfinite(inches); }

}  // namespace

// During construction this virtual call runs this class's own version, even for a derived object.
CBoardMetrics::CBoardMetrics() { InitializeSelf(); }

CBoardMetrics::CBoardMetrics(int width, int height, double physicalWidth, double physicalHeight, double penSize,
                             bool laserBoard)
    : mWidth(width),
      mHeight(height),
      mPhysicalWidth(physicalWidth),
      mPhysicalHeight(physicalHeight),
      mPenSize(penSize),
      mLaserBoard(laserBoard) {
    Recalc();
}

CBoardMetrics::CBoardMetrics(const CBoardMetrics& other) : CStreamable(other) { *this = other; }

CBoardMetrics& CBoardMetrics::operator=(const CBoardMetrics& other) {
    // Only the stored values: the modified flag belongs to this object.
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mPhysicalWidth = other.mPhysicalWidth;
    mPhysicalHeight = other.mPhysicalHeight;
    mPenSize = other.mPenSize;
    mLaserBoard = other.mLaserBoard;
    Recalc();
    return *this;
}

void CBoardMetrics::Set(int width, int height, double physicalWidth, double physicalHeight, bool laserBoard) {
    mWidth = width;
    mHeight = height;
    mPhysicalWidth = physicalWidth;
    mPhysicalHeight = physicalHeight;
    mLaserBoard = laserBoard;
    Recalc();
}

void CBoardMetrics::SetPenSize(double inches) {
    mPenSize = inches;
    Recalc();
}

void CBoardMetrics::Recalc() {
    mUnitsPerInchH = Scale(mWidth, mPhysicalWidth);
    mUnitsPerInchV = Scale(mHeight, mPhysicalHeight);
    // A zero height gives infinity or NaN here, which the next line turns into 1.0.
    const double aspect = mPhysicalWidth / mPhysicalHeight;
    mAspect = (aspect > 0.0 && std::isfinite(aspect)) ? aspect : 1.0;
    // Adding a half rounds to the nearest unit: 0.16 inches at 160 units per inch is 25.6, stored
    // as 26.
    mPenUnitsH = TruncateToInt32(mPenSize * mUnitsPerInchH + 0.5);
    mPenUnitsV = TruncateToInt32(mPenSize * mUnitsPerInchV + 0.5);
}

bool CBoardMetrics::operator==(const CBoardMetrics& other) const {
    // Inches are compared exactly, so sizes that differ only by rounding are unequal, and a NaN
    // size would not even equal itself.
    return mWidth == other.mWidth && mHeight == other.mHeight && mPhysicalWidth == other.mPhysicalWidth &&
           mPhysicalHeight == other.mPhysicalHeight;
}

void CBoardMetrics::GetEraserWidth(const CPenPosition& sample, int* across, int* down) const {
    if (sample.mPenKind != msg_LargeEraser && sample.mPenKind != msg_SmallEraser) {
        // Other pens use the width held in the sample. At scales of 160 across and 80 down, 0.16
        // inches gives 25 across, then 25 * 80 / 160 + 0.5 = 13 down.
        NibExtent(sample.mPenWidth, across, down);
        return;
    }
    // Eraser widths come from the current settings, not the sample, so changing a setting also
    // changes the extent of strokes already recorded.
    const SPenSettings pens = PageServices::CurrentPenSettings();
    double inches = 0.0;
    if (sample.mPenKind == msg_LargeEraser)
        inches = mLaserBoard ? pens.mLaserLargeEraserWidth : pens.mLargeEraserWidth;
    else
        inches = mLaserBoard ? pens.mLaserSmallEraserWidth : pens.mSmallEraserWidth;
    *across = TruncateToInt32(inches * mUnitsPerInchH);
    *down = TruncateToInt32(inches * mUnitsPerInchV);
}

void CBoardMetrics::GetHiliterWidth(const CPenPosition& sample, int* across, int* down) const {
    NibExtent(sample.mPenWidth, across, down);
}

// The vertical extent comes from the truncated horizontal one, so round nibs
// stay round on boards whose scales differ.
void CBoardMetrics::NibExtent(float penWidth, int* across, int* down) const {
    *across = TruncateToInt32(penWidth * mUnitsPerInchH);
    *down = mUnitsPerInchH == 0.0 ? 0 : TruncateToInt32(float(*across) * mUnitsPerInchV / mUnitsPerInchH + 0.5);
}

void CBoardMetrics::InitializeSelf() {
    mWidth = kDefaultUnits;
    mHeight = kDefaultUnits;
    mPhysicalWidth = kDefaultInches;
    mPhysicalHeight = kDefaultInches;
    mPenSize = PageServices::CurrentPenSettings().mPenSize;
    mLaserBoard = false;
    Recalc();
}

void CBoardMetrics::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    if (data.mIsWriting) {
        Recalc();
        // Order and types are the stored format and must match the read below, which discards the
        // two constants but still has to step over them.
        stream << SInt32(mWidth) << SInt32(mHeight) << mPhysicalWidth << mPhysicalHeight << UInt16(14) << UInt8(1)
               << mPenSize << mLaserBoard;
    } else {
        UInt16 ignoredWord = 0;
        UInt8 ignoredByte = 0;
        stream >> mWidth >> mHeight >> mPhysicalWidth >> mPhysicalHeight >> ignoredWord >> ignoredByte >> mPenSize;
        // Version 1 data ends before this flag, so the object keeps the value it had.
        if (data.mVersion >= 2) stream >> mLaserBoard;
    }
    // Boards once reported their size in hundredths of an inch or worse; such
    // sizes become 200 units per inch.
    if (mPhysicalWidth > 1000.0) {
        // Whole-number division: 8000 units become 40 inches, while fewer than 200 become 0, which
        // the repair replaces on reading.
        mPhysicalWidth = double(mWidth / 200);
        mPhysicalHeight = double(mHeight / 200);
    }
    if (data.mIsReading) {
        RepairAfterReading();
        Recalc();
    }
}

// Documents and drags come from anywhere: sizes that give no scale take the
// default scale, so every page read can be drawn, compared and written again.
void CBoardMetrics::RepairAfterReading() {
    // Units come first because the inches may be derived from them: 4000 units with no usable
    // width become 4000 / 160 = 25 inches.
    if (mWidth <= 0) mWidth = kDefaultUnits;
    if (mHeight <= 0) mHeight = kDefaultUnits;
    if (!IsUsableInches(mPhysicalWidth)) mPhysicalWidth = mWidth / kDefaultUnitsPerInch;
    if (!IsUsableInches(mPhysicalHeight)) mPhysicalHeight = mHeight / kDefaultUnitsPerInch;
    // Unlike the board's size, a pen size of zero is accepted.
    if (!(mPenSize >= 0.0) || !std::isfinite(mPenSize)) mPenSize = PageServices::CurrentPenSettings().mPenSize;
}
