// A seekable stream of bytes. Writing past the end extends the stream;
// writing at a sought position overwrites. Numbers go out big-endian in their
// declared width (use SInt32/UInt32, not long, for 32-bit fields).
//
// Two read flavours, kept apart on purpose: ReadBlock throws LException(eofErr)
// when fewer bytes remain, ReadData and GetBytes never throw and report the
// count moved.
#pragma once

#include "LException.h"
#include "ToolboxTypes.h"

enum EStreamFrom { streamFrom_Start = 1, streamFrom_End, streamFrom_Marker };

class LStream {
public:
    LStream() = default;
    virtual ~LStream();
    LStream(const LStream&) = delete;
    LStream& operator=(const LStream&) = delete;

    // Offsets from the end count backwards; the marker stays within 0..length.
    virtual void SetMarker(SInt32 offset, EStreamFrom from);
    virtual SInt32 GetMarker() const { return mMarker; }
    virtual void SetLength(SInt32 length);
    virtual SInt32 GetLength() const { return mLength; }
    bool AtEnd() const { return GetMarker() >= GetLength(); }
    // Bytes between the marker and the end: the most a count read here may ask for.
    SInt32 GetRemaining() const { return GetLength() - GetMarker(); }

    // Never throw: ioCount becomes the number of bytes moved.
    virtual ExceptionCode PutBytes(const void* buffer, SInt32& ioCount) = 0;
    virtual ExceptionCode GetBytes(void* buffer, SInt32& ioCount) = 0;

    void WriteBlock(const void* buffer, SInt32 count);
    void ReadBlock(void* buffer, SInt32 count);
    SInt32 WriteData(const void* buffer, SInt32 count);
    SInt32 ReadData(void* buffer, SInt32 count);

    // A length byte, then the bytes; both throw on failure.
    SInt32 WritePString(ConstStringPtr string);
    SInt32 ReadPString(Str255 outString);

    LStream& operator<<(bool value);
    LStream& operator<<(SInt8 value);
    LStream& operator<<(UInt8 value);
    LStream& operator<<(SInt16 value);
    LStream& operator<<(UInt16 value);
    LStream& operator<<(SInt32 value);
    LStream& operator<<(UInt32 value);
    LStream& operator<<(SInt64 value);
    LStream& operator<<(UInt64 value);
    LStream& operator<<(float value);
    LStream& operator<<(double value);
    LStream& operator<<(const Rect& value);
    LStream& operator<<(const Point& value);
    // A char would widen to 4 bytes: say SInt8 or UInt8.
    LStream& operator<<(char value) = delete;

    // A boolean is one byte; any non-zero byte reads as true.
    LStream& operator>>(bool& value);
    LStream& operator>>(SInt8& value);
    LStream& operator>>(UInt8& value);
    LStream& operator>>(SInt16& value);
    LStream& operator>>(UInt16& value);
    LStream& operator>>(SInt32& value);
    LStream& operator>>(UInt32& value);
    LStream& operator>>(SInt64& value);
    LStream& operator>>(UInt64& value);
    LStream& operator>>(float& value);
    LStream& operator>>(double& value);
    LStream& operator>>(Rect& value);
    LStream& operator>>(Point& value);

protected:
    SInt32 mMarker = 0;
    SInt32 mLength = 0;
};
