/*
 * Keeps the text in mText and converts it to and from numbers, Pascal strings, resources and
 * streams. Writing stores every byte, whereas reading keeps the text only up to its first NUL. The
 * free functions at the end work on plain std::string.
 */
#include "CString.h"

#include <cstdio>
#include <vector>

#include "LStream.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "TextUtils.h"

CString::CString(const char* text) : mText(text == nullptr ? "" : text) {}

CString::CString(ConstStringPtr text) : mText(text == nullptr ? std::string() : PString::ToString(text)) {}

CString::CString(SInt32 number) : mText(std::to_string(number)) {}

CString::CString(SInt64 number) : mText(std::to_string(number)) {}

CString::CString(int listID, int index) : mText(ResourceStore::GetIndString(ResIDT(listID), SInt16(index))) {}

CString::CString(float value, const char* format) {
    char buffer[100] = {0};
    std::snprintf(buffer, sizeof buffer, format, double(value));
    mText = buffer;
}

// Assigns the text alone; the modified flag of the target stays as it was.
CString& CString::operator=(const CString& other) {
    mText = other.mText;
    return *this;
}

// The result refers to mPStr, which the next call overwrites. Bytes "ab", NUL, "cd" give a text of
// length 2.
const LStr255& CString::GetPString() {
    std::string_view text(mText);
    text = text.substr(0, text.find('\0'));
    mPStr = text.substr(0, 255);
    return mPStr;
}

// The global qualifier is needed because the member hides the free function of the same name.
void CString::StripTrailing(char c) { ::StripTrailing(mText, c); }

void CString::StreamInSelf(LStream& stream, SInt32 /*version*/) {
    mText.clear();
    UInt32 count = 0;
    stream >> count;
    if (count == 0) return;
    // A damaged count may claim more than the stream holds: take what is
    // there, as a short body does, without allocating for the claim.
    SInt32 available = std::max<SInt32>(stream.GetRemaining(), 0);
    // Compared as unsigned, since a count above 0x7FFFFFFF would turn negative as SInt32 and pass
    // for a small one.
    SInt32 wanted = count > UInt32(available) ? available : SInt32(count);
    std::vector<char> buffer(size_t(wanted) + 1, 0);
    SInt32 read = stream.ReadData(buffer.data(), wanted);
    buffer[size_t(read)] = 0;
    // Assigning from a char pointer stops at the first NUL, which the extra zero byte guarantees
    // to exist.
    mText = buffer.data();
}

void CString::StreamOutSelf(LStream& stream) {
    stream << UInt32(mText.size());
    stream.WriteData(mText.data(), SInt32(mText.size()));
}

std::string& StripTrailing(std::string& s, char c) {
    while (!s.empty() && s.back() == c) s.pop_back();
    return s;
}

std::string TruncMiddle(std::string s, int maxLen) {
    if (maxLen < 3 || s.size() <= size_t(maxLen)) return s;
    // The ellipsis takes one byte: maxLen 8 gives head 4 and tail 3, maxLen 9 gives 4 and 4.
    size_t head = size_t(maxLen / 2);
    size_t tail = size_t(maxLen) - head - 1;
    std::string out = s.substr(0, head);
    out += char(MacRoman::kEllipsis);
    out += s.substr(s.size() - tail);
    return out;
}

std::string MakeUpper(std::string s) {
    // Without a NUL, find answers npos and the minimum becomes 255.
    s = s.substr(0, std::min<size_t>(s.find('\0'), 255));
    UppercaseText(s.data(), SInt32(s.size()));
    return s;
}
