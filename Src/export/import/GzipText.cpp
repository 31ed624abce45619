#include "GzipText.h"

#include <zlib.h>

#include <algorithm>

namespace GzipText {

namespace {

// zlib's window bits, with 16 added: a gzip wrapper, not a zlib one.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;
constexpr qsizetype kChunkBytes = 64 * 1024;

class StInflateStream {
public:
    StInflateStream() { mValid = inflateInit2(&mStream, kGzipWindowBits) == Z_OK; }
    ~StInflateStream() {
        if (mValid) inflateEnd(&mStream);
    }
    StInflateStream(const StInflateStream&) = delete;
    StInflateStream& operator=(const StInflateStream&) = delete;

    bool IsValid() const { return mValid; }
    z_stream& Stream() { return mStream; }

private:
    z_stream mStream{};
    bool mValid = false;
};

}  // namespace

bool IsGzip(const QByteArray& bytes) { return bytes.startsWith("\x1f\x8b"); }

EInflate Inflate(const QByteArray& bytes, qsizetype limitBytes, QByteArray& outText) {
    StInflateStream inflater;
    if (!inflater.IsValid() || !IsGzip(bytes)) return EInflate::kDamaged;
    z_stream& stream = inflater.Stream();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(std::min<qsizetype>(bytes.size(), qsizetype(UINT_MAX)));
    QByteArray text;
    for (;;) {
        const qsizetype room = std::min(kChunkBytes, limitBytes + 1 - text.size());
        const qsizetype at = text.size();
        text.resize(at + room);
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + at);
        stream.avail_out = uInt(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        text.resize(at + room - qsizetype(stream.avail_out));
        if (text.size() > limitBytes) return EInflate::kTooLarge;
        if (status == Z_STREAM_END) {
            // Another member may follow; anything else after the first is no gzip data.
            if (stream.avail_in == 0) break;
            if (stream.avail_in < 2 || stream.next_in[0] != 0x1f || stream.next_in[1] != 0x8b ||
                inflateReset(&stream) != Z_OK)
                return EInflate::kDamaged;
            continue;
        }
        // Output room was given, so no progress means the data ended before its stream did.
        if (status != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0)) return EInflate::kDamaged;
    }
    outText = std::move(text);
    return EInflate::kText;
}

}  // namespace GzipText
