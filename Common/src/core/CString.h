// A persistent text: the bytes as stored (Mac OS Roman in practice), streamed
// as a 32-bit byte count and the bytes, without a terminator.
#pragma once

#include <string>
#include <string_view>

#include "CStreamable.h"
#include "LStr255.h"

class CString : public CStreamable {
public:
    CString() = default;
    CString(const char* text);
    CString(std::string text) : mText(std::move(text)) {}
    CString(std::string_view text) : mText(text) {}
    CString(const LStr255& text) : mText(text.View()) {}
    CString(ConstStringPtr text);
    // The decimal text of the number.
    explicit CString(SInt32 number);
    explicit CString(SInt64 number);
    // Item index of string list listID; empty when the item does not exist.
    CString(int listID, int index);
    // The value formatted with a printf-style format (output bounded to 99 bytes).
    CString(float value, const char* format);

    CString(const CString& other) : CStreamable(), mText(other.mText) {}
    CString& operator=(const CString& other);

    // The first 255 bytes of the text, ending at its first NUL byte.
    const LStr255& GetPString();
    const std::string& GetString() const { return mText; }
    const char* GetCString() const { return mText.c_str(); }
    void SetString(std::string text) { mText = std::move(text); }
    size_t Length() const { return mText.size(); }
    bool IsEmpty() const { return mText.empty(); }

    void StripTrailing(char c);

    friend bool operator==(const CString& a, const CString& b) { return a.mText == b.mText; }

    using CStreamable::StreamInSelf;
    using CStreamable::StreamOutSelf;
    void StreamInSelf(LStream& stream, SInt32 version) override;
    void StreamOutSelf(LStream& stream) override;
    void InitializeSelf() override { mText.clear(); }

private:
    std::string mText;
    LStr255 mPStr;
};

// Removes every trailing c in place; answers s.
std::string& StripTrailing(std::string& s, char c);
// Cuts the middle out of a text longer than maxLen (at least 3), leaving
// exactly maxLen bytes with the Mac OS Roman ellipsis where the cut is.
std::string TruncMiddle(std::string s, int maxLen);
// The upper-case form of the first 255 bytes (up to the first NUL).
std::string MakeUpper(std::string s);
