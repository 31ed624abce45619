/*
 * Walks a report descriptor item by item into a flat list of elements with bit positions, then
 * uses those positions to pull values out of raw reports. Global items set state that lasts until
 * it is changed, local items gather usages for the next main item, and a main item combines both
 * and clears the local part. A broken rule ends the parse with an error text and no elements.
 * HidElementReader keeps the last value of each field, and needs the same usesReportIDs that the
 * parse gave.
 */
#include "HidElements.h"

#include <array>
#include <map>
#include <utility>

namespace {

// Bounds that keep a hostile descriptor's cost small; real digitizers stay
// far below them.
constexpr std::size_t kMaxElements = 4096;
// Also caps the usages listed for one item, in Local.
constexpr std::uint32_t kMaxReportCount = 1024;
constexpr std::size_t kMaxGlobalStack = 16;
constexpr std::size_t kMaxCollectionDepth = 32;
// 32768 bits. Fields checks this after capping the field width at 32, so the 32-bit sum of offset
// and size cannot wrap.
constexpr std::uint32_t kMaxReportBits = 8 * 4096;

// Saved and restored whole by push and pop. The running bit offsets are kept outside it, so a pop
// never rewinds a report's layout.
struct GlobalState {
    std::uint16_t usagePage = 0;
    std::int32_t logicalMinimum = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint8_t reportID = 0;
};

struct LocalState {
    std::vector<std::uint32_t> usages;  // page in the high half when given with the usage
    bool hasRange = false;
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;

    // The usage of the index-th field of an item: the listed usages in order
    // (the last one repeats), else the range (its maximum repeats).
    std::uint32_t UsageAt(std::uint32_t index) const {
        if (!usages.empty()) return usages[index < usages.size() ? index : usages.size() - 1];
        if (!hasRange) return 0;
        // Added in 64 bits, so a minimum near the top of the range cannot wrap round and slip
        // under the maximum.
        const std::uint64_t usage = std::uint64_t(minimum) + index;
        return usage > maximum ? maximum : std::uint32_t(usage);
    }
};

// Little-endian: the bytes 34 12 (hex) give 0x1234, and an item without data gives 0.
std::uint32_t UnsignedData(const std::uint8_t* data, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint32_t(data[i]) << (8 * i);
    return value;
}

std::int32_t SignedData(const std::uint8_t* data, std::size_t size) {
    const std::uint32_t value = UnsignedData(data, size);
    if (size == 0 || size == 4) return std::int32_t(value);
    // Flipping the sign bit and subtracting it extends the sign: for the single byte 0xFF, 0x7F -
    // 0x80 gives -1. Sizes 0 and 4 return earlier, as 0 has no sign bit to shift to and 4 already
    // fills the result.
    const std::uint32_t sign = 1u << (8 * size - 1);
    return std::int32_t((value ^ sign) - sign);
}

// Good for one Parse only: the result is moved out at the end and no state is reset, so
// ParseReportDescriptor makes a new parser for each call.
class DescriptorParser {
public:
    HidDescriptorParse Parse(const std::uint8_t* data, std::size_t length) {
        if (length > HidElements::kMaxDescriptorSize) return Fail("the report descriptor is too long");
        std::size_t at = 0;
        while (at < length) {
            const std::uint8_t prefix = data[at++];
            if (prefix == 0xFE) {  // long item: size, tag, data; none is defined
                if (length - at < 2) return Fail("a long item is cut short");
                const std::size_t size = data[at];
                at += 2;
                if (length - at < size) return Fail("a long item is cut short");
                at += size;
                continue;
            }
            // The low two bits code the data size, with 3 meaning four bytes. The item 75 08 (hex)
            // has size 1, type 1 and tag 7, so Global sets reportSize to 8.
            const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
            if (length - at < size) return Fail("an item is cut short");
            const std::uint8_t* item = data + at;
            at += size;
            const int type = (prefix >> 2) & 3;
            const int tag = prefix >> 4;
            // Type 3 is skipped along with its data, which at has already passed.
            const bool ok = type == 0   ? Main(tag, UnsignedData(item, size))
                            : type == 1 ? Global(tag, item, size)
                            : type == 2 ? Local(tag, UnsignedData(item, size), size)
                                        : true;
            if (!ok) return Fail(mError);
        }
        if (mDepth != 0) return Fail("a collection is not closed");
        mResult.usesReportIDs = mUsesReportIDs;
        return std::move(mResult);
    }

private:
    HidDescriptorParse Fail(std::string text) {
        HidDescriptorParse failed;
        failed.error = std::move(text);
        return failed;
    }

    // Returns false so that a handler can record the text and give up in one statement; Parse
    // turns the text into the failed result.
    bool Refuse(const char* text) {
        mError = text;
        return false;
    }

    bool Main(int tag, std::uint32_t flags) {
        switch (tag) {
            case 8:
                return Fields(HidElementKind::Input, flags);
            case 9:
                return Fields(HidElementKind::Output, flags);
            case 11:
                return Fields(HidElementKind::Feature, flags);
            case 10:
                if (++mDepth > kMaxCollectionDepth) return Refuse("collections are nested too deeply");
                // A collection takes a cookie but no report bits, and only its first usage counts.
                if (!Add(HidElement{.kind = HidElementKind::Collection,
                                    .usagePage = Page(mLocal.UsageAt(0)),
                                    .usage = std::uint16_t(mLocal.UsageAt(0))}))
                    return false;
                break;
            case 12:
                if (mDepth == 0) return Refuse("a collection ends that never began");
                --mDepth;
                break;
            default:
                break;
        }
        // Unknown main tags clear the local state too. The field cases return before this point
        // because Fields clears it itself.
        mLocal = LocalState{};
        return true;
    }

    bool Fields(HidElementKind kind, std::uint32_t flags) {
        const GlobalState& g = mGlobal;
        // No elements and no cookies come from such an item, yet it still uses up the pending
        // usages.
        if (g.reportSize == 0 || g.reportCount == 0) {
            mLocal = LocalState{};
            return true;
        }
        if (g.reportSize > 32) return Refuse("a field is wider than 32 bits");
        if (g.reportCount > kMaxReportCount) return Refuse("an item has too many fields");
        // Each pair of kind and report id has its own running offset, starting at 0, so items of
        // different reports may alternate. Eight 1-bit input fields take offsets 0 to 7, and the
        // next input field of that id starts at 8.
        std::uint32_t& offset = mOffsets[{int(kind), g.reportID}];
        const bool constant = flags & 1;
        for (std::uint32_t i = 0; i < g.reportCount; ++i) {
            if (offset + g.reportSize > kMaxReportBits) return Refuse("a report is too long");
            // Padding loses its usage but still takes a cookie and moves the offset, which keeps
            // later fields in place.
            const std::uint32_t usage = constant ? 0 : mLocal.UsageAt(i);
            if (!Add(HidElement{.kind = kind,
                                .usagePage = constant ? std::uint16_t(0) : Page(usage),
                                .usage = std::uint16_t(usage),
                                .reportID = g.reportID,
                                .bitOffset = offset,
                                .bitSize = std::uint8_t(g.reportSize),
                                .isSigned = g.logicalMinimum < 0,
                                .isConstant = constant}))
                return false;
            offset += g.reportSize;
        }
        mLocal = LocalState{};
        return true;
    }

    bool Global(int tag, const std::uint8_t* item, std::size_t size) {
        const std::uint32_t value = UnsignedData(item, size);
        switch (tag) {
            case 0:
                mGlobal.usagePage = std::uint16_t(value);
                break;
            case 1:
                mGlobal.logicalMinimum = SignedData(item, size);
                break;
            case 7:
                mGlobal.reportSize = value;
                break;
            case 8:
                // The id is matched against a single byte at the front of a report, and 0 is kept
                // to mean that no ids are used.
                if (value == 0 || value > 255) return Refuse("a report id is out of range");
                mGlobal.reportID = std::uint8_t(value);
                mUsesReportIDs = true;
                break;
            case 9:
                mGlobal.reportCount = value;
                break;
            case 10:
                if (mStack.size() >= kMaxGlobalStack) return Refuse("too many pushed global states");
                mStack.push_back(mGlobal);
                break;
            case 11:
                if (mStack.empty()) return Refuse("a pop without a push");
                mGlobal = mStack.back();
                mStack.pop_back();
                break;
            default:
                break;
        }
        return true;
    }

    bool Local(int tag, std::uint32_t value, std::size_t size) {
        // A four-byte usage carries its own page; a shorter one takes the current page.
        const std::uint32_t extended = size == 4 ? value : (std::uint32_t(mGlobal.usagePage) << 16) | (value & 0xFFFF);
        switch (tag) {
            case 0:
                if (mLocal.usages.size() >= kMaxReportCount) return Refuse("an item has too many usages");
                mLocal.usages.push_back(extended);
                break;
            case 1:
                mLocal.minimum = extended;
                mLocal.hasRange = true;
                break;
            case 2:
                mLocal.maximum = extended;
                mLocal.hasRange = true;
                break;
            default:
                break;
        }
        return true;
    }

    static std::uint16_t Page(std::uint32_t usage) { return std::uint16_t(usage >> 16); }

    bool Add(HidElement element) {
        if (mResult.elements.size() >= kMaxElements) return Refuse("the descriptor has too many elements");
        // Cookies follow list order, so cookie n is the element at index n - 1.
        element.cookie = std::uint32_t(mResult.elements.size() + 1);
        mResult.elements.push_back(element);
        return true;
    }

    HidDescriptorParse mResult;
    GlobalState mGlobal;
    LocalState mLocal;
    std::vector<GlobalState> mStack;
    std::map<std::pair<int, std::uint8_t>, std::uint32_t> mOffsets;
    std::size_t mDepth = 0;
    bool mUsesReportIDs = false;
    std::string mError;
};

}  // namespace

HidDescriptorParse HidElements::ParseReportDescriptor(const std::uint8_t* data, std::size_t length) {
    return DescriptorParser().Parse(data, length);
}

// Leaves value untouched when it returns false.
bool HidElements::ReadField(const HidElement& element, bool usesReportIDs, const std::uint8_t* report,
                            std::size_t length, std::int32_t& value) {
    if (usesReportIDs) {
        // The id byte is dropped before any position is computed, since bitOffset counts from the
        // byte after it.
        if (length == 0 || report[0] != element.reportID) return false;
        ++report;
        --length;
    }
    const std::uint64_t end = std::uint64_t(element.bitOffset) + element.bitSize;
    if (element.bitSize == 0 || end > std::uint64_t(length) * 8) return false;
    std::uint64_t bits = 0;
    const std::size_t first = element.bitOffset / 8;
    const std::size_t last = (end - 1) / 8;
    // Goes from the last byte down to the first, so the first ends up lowest. A 32-bit field that
    // starts inside a byte spans five bytes, hence the 64-bit accumulator. With bitOffset 4,
    // bitSize 12 and bytes A0 3B (hex), bits becomes 0x3BA0 and the shift leaves 0x3BA.
    for (std::size_t i = last + 1; i-- > first;) bits = (bits << 8) | report[i];
    bits >>= element.bitOffset % 8;
    const std::uint64_t mask = element.bitSize == 32 ? 0xFFFFFFFFull : (1ull << element.bitSize) - 1;
    std::uint32_t raw = std::uint32_t(bits & mask);
    // Fills the bits above a set sign bit: a signed 4-bit 0xF becomes 0xFFFFFFFF, or -1. A 32-bit
    // field needs no filling.
    if (element.isSigned && element.bitSize < 32 && (raw >> (element.bitSize - 1)) & 1) raw |= ~std::uint32_t(mask);
    value = std::int32_t(raw);
    return true;
}

// mLast takes its size from mFields, not from the moved-from parameter; this relies on mFields
// being declared first.
HidElementReader::HidElementReader(std::vector<HidElement> fields, bool usesReportIDs)
    : mFields(std::move(fields)), mLast(mFields.size(), 0), mUsesReportIDs(usesReportIDs) {}

// Events come in the order of the fields given to the constructor. A field the report does not
// carry is skipped and keeps its last value, so reports with different ids do not disturb each
// other.
std::vector<HidElementEvent> HidElementReader::Changes(const std::uint8_t* report, std::size_t length) {
    std::vector<HidElementEvent> changes;
    for (std::size_t i = 0; i < mFields.size(); ++i) {
        std::int32_t value;
        // value is compared only after a successful read, as it is not set otherwise.
        if (!HidElements::ReadField(mFields[i], mUsesReportIDs, report, length, value) || value == mLast[i]) continue;
        mLast[i] = value;
        changes.push_back({mFields[i].cookie, value});
    }
    return changes;
}
