#include "PListNesting.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Skips from `at` past the next `end`, or to the end of the text.
std::size_t Past(std::string_view text, std::size_t at, std::string_view end) {
    const std::size_t found = text.find(end, at);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

// The end of a tag that starts at `at`: its '>', quoted attribute values passed over.
std::size_t TagEnd(std::string_view text, std::size_t at) {
    for (char quote = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at;
        }
    }
    return text.size();
}

bool IsContainer(std::string_view name) { return name == "array" || name == "dict"; }

std::string_view TagName(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && std::string_view(" \t\r\n/>").find(text[end]) == std::string_view::npos) ++end;
    return text.substr(at, end - at);
}

bool XmlIsWithin(std::string_view text, int most) {
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            at = Past(text, at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = Past(text, at + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = Past(text, at + 2, "?>");
        } else if (rest.starts_with("<!")) {
            const std::size_t subset = text.find('[', at);
            const std::size_t close = TagEnd(text, at);
            at = subset < close ? Past(text, subset, "]") : close;
            at = std::min(TagEnd(text, at) + 1, text.size());
        } else if (rest.starts_with("</")) {
            if (IsContainer(TagName(text, at + 2)) && depth > 0) --depth;
            at = std::min(TagEnd(text, at) + 1, text.size());
        } else {
            const std::size_t end = TagEnd(text, at);
            const bool empty = end < text.size() && text[end - 1] == '/';
            if (!empty && IsContainer(TagName(text, at + 1)) && ++depth > most) return false;
            at = std::min(end + 1, text.size());
        }
    }
    return true;
}

// The object table of a binary list ("bplist00", objects, offsets, trailer).
class BinaryList {
public:
    BinaryList(const unsigned char* bytes, std::size_t size) : mBytes(bytes), mSize(size) {}

    // False when the trailer or the offset table does not fit the bytes.
    bool Open() {
        if (mSize < 8 + 32) return false;
        const unsigned char* trailer = mBytes + mSize - 32;
        mOffsetSize = trailer[6];
        mRefSize = trailer[7];
        mCount = Number(trailer + 8, 8);
        mTop = Number(trailer + 16, 8);
        mTable = Number(trailer + 24, 8);
        const std::uint64_t objectsEnd = mSize - 32;
        return mOffsetSize >= 1 && mOffsetSize <= 8 && mRefSize >= 1 && mRefSize <= 8 && mCount > 0 && mTop < mCount &&
               mTable >= 8 && mTable <= objectsEnd && mCount <= (objectsEnd - mTable) / mOffsetSize;
    }

    std::uint64_t Count() const { return mCount; }
    std::uint64_t Top() const { return mTop; }

    // Whether the object is an array, set or dictionary, and the objects it
    // refers to; false when it or they lie outside the list.
    bool Children(std::uint64_t object, bool& outContainer, std::vector<std::uint64_t>& out) const {
        out.clear();
        const std::uint64_t at = Number(mBytes + mTable + object * mOffsetSize, mOffsetSize);
        if (at < 8 || at >= mTable) return false;
        const unsigned char marker = mBytes[at];
        const unsigned kind = marker >> 4;
        outContainer = kind == 0xA || kind == 0xC || kind == 0xD;
        if (!outContainer) return true;
        std::uint64_t count = marker & 0x0F;
        std::uint64_t refs = at + 1;
        if (count == 0x0F) {
            if (refs >= mTable || (mBytes[refs] >> 4) != 0x1) return false;
            const unsigned width = 1u << (mBytes[refs] & 0x0F);
            if (width > 8 || refs + 1 + width > mTable) return false;
            count = Number(mBytes + refs + 1, width);
            refs += 1 + width;
        }
        if (kind == 0xD) {
            if (count > (mTable - refs) / 2) return false;
            count *= 2;  // keys, then values
        }
        if (count > (mTable - refs) / mRefSize) return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t child = Number(mBytes + refs + i * mRefSize, mRefSize);
            if (child >= mCount) return false;
            out.push_back(child);
        }
        return true;
    }

private:
    static std::uint64_t Number(const unsigned char* p, unsigned width) {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i) value = value << 8 | p[i];
        return value;
    }

    const unsigned char* mBytes;
    std::size_t mSize;
    unsigned mOffsetSize = 0;
    unsigned mRefSize = 0;
    std::uint64_t mCount = 0;
    std::uint64_t mTop = 0;
    std::uint64_t mTable = 0;
};

// Each object's height (the containers on the longest path down from it) is
// found once, depth first with a stack of its own, so shared objects cost
// nothing more and a loop shows as an object met again on the way down.
bool BinaryIsWithin(const unsigned char* bytes, std::size_t size, int most) {
    BinaryList list(bytes, size);
    if (!list.Open()) return true;  // not a list the parser takes either
    enum : unsigned char { kNew, kOnPath, kDone };
    std::vector<unsigned char> state(list.Count(), kNew);
    std::vector<int> height(list.Count(), 0);
    struct Step {
        std::uint64_t object;
        std::vector<std::uint64_t> children;
        std::size_t next = 0;
    };
    std::vector<Step> path;
    // Containers go on the path, as deep as allowed; other objects are done at once.
    auto enter = [&](std::uint64_t object) {
        bool container = false;
        Step step{object, {}};
        if (!list.Children(object, container, step.children)) return false;
        if (!container) {
            state[object] = kDone;
            return true;
        }
        if (int(path.size()) == most) return false;
        state[object] = kOnPath;
        path.push_back(std::move(step));
        return true;
    };
    if (!enter(list.Top())) return false;
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next == step.children.size()) {
            int below = 0;
            for (const std::uint64_t child : step.children) below = std::max(below, height[child]);
            height[step.object] = below + 1;
            state[step.object] = kDone;
            path.pop_back();
            continue;
        }
        const std::uint64_t child = step.children[step.next++];
        if (state[child] == kOnPath) return false;
        if (state[child] == kNew) {
            if (!enter(child)) return false;
        } else if (int(path.size()) + height[child] > most) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace PListNesting {

bool IsWithin(const char* inBytes, std::size_t inSize, int inMost) {
    if (inSize >= 8 && std::memcmp(inBytes, "bplist00", 8) == 0) {
        return BinaryIsWithin(reinterpret_cast<const unsigned char*>(inBytes), inSize, inMost);
    }
    return XmlIsWithin(std::string_view(inBytes, inSize), inMost);
}

}  // namespace PListNesting
