/*
 * Turns print settings into a flat run of bytes and back. Write appends the fields in a fixed
 * order and Read takes them in that same order through a cursor that will not run past the end, so
 * the two must change together. Once parsed, the numbers go through a range check, and Read
 * answers a whole record or nothing. Write does no range check, so settings outside the limits can
 * be written but will not read back.
 */
#include "PrintRecord.h"

#include <algorithm>

#include "BigEndian.h"

namespace {

constexpr UInt32 kMagic = FourCC("CvPR");
constexpr UInt16 kVersion = 1;

void Put16(std::vector<UInt8>& out, UInt16 v) {
    // The vector grows first because resize may move its storage; the address of the new tail is
    // valid only afterwards.
    out.resize(out.size() + 2);
    BigEndian::Write16(out.data() + out.size() - 2, v);
}

void Put32(std::vector<UInt8>& out, UInt32 v) {
    out.resize(out.size() + 4);
    BigEndian::Write32(out.data() + out.size() - 4, v);
}

void PutText(std::vector<UInt8>& out, const std::string& text) {
    // Cutting at kMaxTextBytes keeps the count within 16 bits and within the limit GetText
    // accepts.
    const std::size_t n = std::min(text.size(), PrintRecord::kMaxTextBytes);
    Put16(out, UInt16(n));
    out.insert(out.end(), text.begin(), text.begin() + std::ptrdiff_t(n));
}

// Reads forward through the bytes; any read past the end fails the whole record.
class Reader {
public:
    explicit Reader(std::span<const UInt8> bytes) : mBytes(bytes) {}
    bool Take(std::size_t n, const UInt8*& out) {
        // Compares with what is left instead of adding n to mAt, so a huge n cannot overflow; mAt
        // never exceeds the size, so the subtraction cannot wrap.
        if (mBytes.size() - mAt < n) return false;
        out = mBytes.data() + mAt;
        mAt += n;
        return true;
    }
    bool Get8(UInt8& v) {
        const UInt8* p = nullptr;
        if (!Take(1, p)) return false;
        v = *p;
        return true;
    }
    bool Get16(UInt16& v) {
        const UInt8* p = nullptr;
        if (!Take(2, p)) return false;
        v = BigEndian::Read16(p);
        return true;
    }
    bool Get32(SInt32& v) {
        const UInt8* p = nullptr;
        if (!Take(4, p)) return false;
        v = SInt32(BigEndian::Read32(p));
        return true;
    }
    bool GetText(std::string& v) {
        UInt16 n = 0;
        const UInt8* p = nullptr;
        // The count is checked before any text is taken. A count of 0 is valid and gives an empty
        // string.
        if (!Get16(n) || n > PrintRecord::kMaxTextBytes || !Take(n, p)) return false;
        v.assign(reinterpret_cast<const char*>(p), n);
        return true;
    }
    bool AtEnd() const { return mAt == mBytes.size(); }

private:
    std::span<const UInt8> mBytes;
    std::size_t mAt = 0;
};

bool InRange(SInt32 v, SInt32 low, SInt32 high) { return v >= low && v <= high; }

bool Plausible(const SPrintRecord& r) {
    using namespace PrintRecord;
    if (!InRange(r.paperWidth, 100, kMaxPaperSide) || !InRange(r.paperHeight, 100, kMaxPaperSide)) return false;
    // Margins leave some of the sheet to print on.
    if (!InRange(r.marginLeft, 0, r.paperWidth) || !InRange(r.marginRight, 0, r.paperWidth) ||
        !InRange(r.marginTop, 0, r.paperHeight) || !InRange(r.marginBottom, 0, r.paperHeight))
        return false;
    // The margins must leave something between them: on a sheet 61200 wide, 1800 + 1800 = 3600
    // passes, while 30600 + 30600 = 61200 is refused.
    if (SInt64(r.marginLeft) + r.marginRight >= r.paperWidth) return false;
    if (SInt64(r.marginTop) + r.marginBottom >= r.paperHeight) return false;
    return InRange(r.resolution, 0, kMaxResolution);
}

}  // namespace

namespace PrintRecord {

std::vector<UInt8> Write(const SPrintRecord& r) {
    std::vector<UInt8> out;
    Put32(out, kMagic);
    Put16(out, kVersion);
    Put32(out, UInt32(r.paperWidth));
    Put32(out, UInt32(r.paperHeight));
    out.push_back(r.landscape ? 1 : 0);
    Put32(out, UInt32(r.marginLeft));
    Put32(out, UInt32(r.marginTop));
    Put32(out, UInt32(r.marginRight));
    Put32(out, UInt32(r.marginBottom));
    Put32(out, UInt32(r.resolution));
    PutText(out, r.printer);
    PutText(out, r.outputFile);
    return out;
}

std::optional<SPrintRecord> Read(std::span<const UInt8> inBytes) {
    Reader in(inBytes);
    SInt32 magic = 0;
    UInt16 version = 0;
    if (!in.Get32(magic) || UInt32(magic) != kMagic || !in.Get16(version) || version != kVersion) return std::nullopt;
    SPrintRecord r;
    UInt8 landscape = 0;
    // The order of these calls is the format. A landscape byte above 1 and bytes left over at the
    // end are both refused, so a record accepted here writes back as the same bytes.
    if (!in.Get32(r.paperWidth) || !in.Get32(r.paperHeight) || !in.Get8(landscape) || landscape > 1 ||
        !in.Get32(r.marginLeft) || !in.Get32(r.marginTop) || !in.Get32(r.marginRight) || !in.Get32(r.marginBottom) ||
        !in.Get32(r.resolution) || !in.GetText(r.printer) || !in.GetText(r.outputFile) || !in.AtEnd())
        return std::nullopt;
    r.landscape = landscape != 0;
    if (!Plausible(r)) return std::nullopt;
    return r;
}

}  // namespace PrintRecord
