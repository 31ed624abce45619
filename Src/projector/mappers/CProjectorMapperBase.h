// The base of the board-to-screen mappers: the calibration pairs, the two
// state flags, the conversions every mapper offers, and the stream helpers
// for the point arrays, which are little-endian inside the big-endian stream.
#pragma once

#include <memory>
#include <utility>

#include "CStreamable.h"
#include "ToolboxTypes.h"

class LStream;

class CProjectorMapperBase : public CStreamable {
public:
    static constexpr int kMaxPoints = 22;
    // 22 points of two 32-bit integers.
    static constexpr SInt32 kPointArrayBytes = kMaxPoints * 8;

    SInt32 CurrentVersion() override { return 3; }
    // Clears both flags; the pairs and their count stay.
    void InitializeSelf() override;

    // Computes the mapping from the pairs; the answer says whether the
    // conversions may be used.
    virtual bool FinalizeMapping() = 0;
    // The mapping from screen to board, as a new mapper.
    virtual std::unique_ptr<CProjectorMapperBase> Reverse() const = 0;

    // Board position to screen position, unrounded.
    virtual void ConvertToScreenCoords(double& x, double& y) const = 0;
    // The same on whole pixels: 0.5 is added and the result truncated toward zero.
    void ConvertToScreenCoords(SInt32& x, SInt32& y) const;
    void ConvertToScreenCoords(long& x, long& y) const;
    void ConvertToScreenCoords(SPoint32& p) const;

    // Callers load a calibration by writing these, then call FinalizeMapping.
    SInt32 mNumPoints = 0;
    SPoint32 mBoardPoints[kMaxPoints] = {};
    SPoint32 mScreenPoints[kMaxPoints] = {};
    bool mFinalized = false;
    bool mValid = false;

protected:
    CProjectorMapperBase() = default;
    CProjectorMapperBase(const CProjectorMapperBase&) = default;
    CProjectorMapperBase& operator=(const CProjectorMapperBase&) = default;

    // mNumPoints brought into the arrays' range, for loops over the pairs.
    int PairCount() const;
    // The Reverse of a mapper: a copy with board and screen swapped, marked
    // valid and fitted afresh whatever its fit answers.
    template <class Mapper>
    static std::unique_ptr<CProjectorMapperBase> ReversedCopy(const Mapper& mapper) {
        auto reverse = std::make_unique<Mapper>(mapper);
        std::swap(reverse->mBoardPoints, reverse->mScreenPoints);
        reverse->mFinalized = false;
        reverse->mValid = true;
        reverse->FinalizeMapping();
        return reverse;
    }

    static void WritePoints(LStream& stream, const SPoint32 (&points)[kMaxPoints]);
    // Takes what the stream holds, up to the whole array; never throws.
    static void ReadPoints(LStream& stream, SPoint32 (&points)[kMaxPoints]);
    static void WriteFlag(LStream& stream, bool flag);
    static bool ReadFlag(LStream& stream);
    void WritePointCount(LStream& stream) const;
    // A count outside the arrays' range cannot be a calibration: it is pinned
    // into range and the mapper marked not valid.
    void ReadPointCount(LStream& stream);
};
