// Small stand-ins for the application services that pages use, and a recorder
// of what pages tell their listeners, shared by the page tests.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "APenListListener.h"
#include "CPenPosition.h"
#include "CStreamable.h"
#include "Handle.h"
#include "LBroadcaster.h"
#include "LHandleStream.h"
#include "LListener.h"
#include "PageServices.h"
#include "Pictures.h"

namespace PageTest {

using Bytes = std::vector<UInt8>;

// The object's frame without length word, as containers write it.
inline Bytes StreamBytes(CStreamable& object) {
    LHandleStream stream;
    object.StreamOut(stream, false);
    Handle h = stream.GetDataHandle();
    const UInt8* p = reinterpret_cast<const UInt8*>(*h);
    return Bytes(p, p + GetHandleSize(h));
}

// Reads a frame without length word; answers how many bytes it took.
inline SInt32 ReadBytes(CStreamable& object, const Bytes& bytes) {
    Handle h = NewHandle(SInt32(bytes.size()));
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    LHandleStream stream(h);
    object.StreamIn(stream, false);
    return stream.GetMarker();
}

// Big-endian byte builder for hand-made stream fixtures.
struct ByteBuilder {
    Bytes mBytes;
    ByteBuilder& U8(UInt8 v) {
        mBytes.push_back(v);
        return *this;
    }
    ByteBuilder& U16(UInt16 v) { return U8(UInt8(v >> 8)).U8(UInt8(v)); }
    ByteBuilder& U32(UInt32 v) { return U16(UInt16(v >> 16)).U16(UInt16(v)); }
    ByteBuilder& F32(float v) {
        UInt32 u;
        std::memcpy(&u, &v, 4);
        return U32(u);
    }
    ByteBuilder& F64(double v) {
        UInt64 u;
        std::memcpy(&u, &v, 8);
        return U32(UInt32(u >> 32)).U32(UInt32(u));
    }
    ByteBuilder& Append(const Bytes& b) {
        mBytes.insert(mBytes.end(), b.begin(), b.end());
        return *this;
    }
};

// Pen preferences as a settings panel would hold them; registered while alive.
class FakePenSettings : public APenSettingsSource {
public:
    FakePenSettings() { PageServices::SetPenSettingsSource(this); }
    ~FakePenSettings() override { PageServices::SetPenSettingsSource(nullptr); }
    SPenSettings GetPenSettings() const override { return mSettings; }
    SPenSettings mSettings;
};

// The application's temporary folder: a fresh private folder whose files are
// named "Corvane TempFL" and a number, created exclusively. Registered while alive.
class FakeTempFiles : public ATempFileMaker {
public:
    FakeTempFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "Corvane TempDir.XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) mFolder = pattern;
        PageServices::SetTempFileMaker(this);
    }
    ~FakeTempFiles() override {
        PageServices::SetTempFileMaker(nullptr);
        std::error_code ignored;
        if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ignored);
    }
    bool CreateTempFile(std::filesystem::path& outPath) override {
        if (mFail || mFolder.empty()) return false;
        for (;;) {
            std::filesystem::path path = mFolder / ("Corvane TempFL" + std::to_string(++mCounter));
            int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                outPath = path;
                return true;
            }
            if (errno != EEXIST) return false;
        }
    }
    size_t CountFiles() const {
        size_t n = 0;
        for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(mFolder)) ++n;
        return n;
    }
    std::filesystem::path mFolder;
    bool mFail = false;
    int mCounter = 0;
};

// One pen sample; the rest of its fields stay 0.
inline CPenPosition Sample(SInt32 x, SInt32 y, bool down = true, SInt32 kind = msg_BlackPen, UInt32 ticks = 0) {
    CPenPosition p;
    p.mX = x;
    p.mY = y;
    p.mPenDown = down;
    p.mPenKind = kind;
    p.mTicks = ticks;
    return p;
}

// Picture bytes with the given frame in the header and filler behind it.
inline PicHandle MakePicture(Rect frame, size_t extra = 32) {
    ByteBuilder b;
    b.U16(0).U16(UInt16(frame.top)).U16(UInt16(frame.left)).U16(UInt16(frame.bottom)).U16(UInt16(frame.right));
    for (size_t i = 0; i < extra; ++i) b.U8(UInt8(i * 7 + 1));
    Handle h = nullptr;
    PtrToHand(b.mBytes.data(), &h, SInt32(b.mBytes.size()));
    return h;
}

inline Bytes BytesOf(PicHandle picture) {
    if (picture == nullptr || *picture == nullptr) return {};
    const UInt8* p = reinterpret_cast<const UInt8*>(*picture);
    return Bytes(p, p + GetHandleSize(picture));
}

// Records every message a broadcaster sends, with a copy of an area payload
// (areas live only as long as the broadcast).
class MessageRecorder : public LListener, public APenListListener {
public:
    explicit MessageRecorder(LBroadcaster& source) { source.AddListener(this); }
    void PenPositionAdded(CPenList& /*page*/) override { ++mPositionsAdded; }
    void ListenToMessage(MessageT message, void* param) override {
        mMessages.push_back({message, param});
        const bool isArea = (message == 2600 || message == 2605) && param != nullptr;
        mAreas.push_back(isArea ? *static_cast<SRect32*>(param) : SRect32{});
    }
    std::vector<MessageT> Numbers() const {
        std::vector<MessageT> out;
        for (auto& m : mMessages) out.push_back(m.first);
        return out;
    }
    void Clear() {
        mMessages.clear();
        mAreas.clear();
        mPositionsAdded = 0;
    }
    std::vector<std::pair<MessageT, void*>> mMessages;
    std::vector<SRect32> mAreas;
    int mPositionsAdded = 0;
};

}  // namespace PageTest
