/*
 * Parses WAV bytes into PCM samples and passes sounds to one shared sink pointer, which is
 * borrowed: nothing here deletes it, so it must outlive its installation. A resource goes from its
 * handle through ParseWave into a local wave and then to the sink. PlayThemeSound answers noErr
 * even when silent.
 */
#include "Sounds.h"

#include <cstring>
#include <string_view>

#include "BigEndian.h"
#include "Handle.h"
#include "ResourceStore.h"

namespace {

ASoundSink* gSink = nullptr;

constexpr UInt16 kFormatPCM = 1;

bool Tag(const UInt8* at, std::string_view tag) { return std::memcmp(at, tag.data(), 4) == 0; }

}  // namespace

ASoundSink* SetSoundSink(ASoundSink* sink) {
    ASoundSink* previous = gSink;
    gSink = sink;
    return previous;
}

bool ParseWave(const UInt8* bytes, size_t size, SWaveSound& outSound) {
    if (bytes == nullptr || size < 12 || !Tag(bytes, "RIFF") || !Tag(bytes + 8, "WAVE")) return false;
    bool haveFormat = false;
    SWaveSound sound;
    // Chunks are walked against the bytes that are there, whatever the RIFF size claims.
    size_t at = 12;
    // at never exceeds size here, so the unsigned subtraction cannot wrap; neither can the one in
    // the length check, since 8 header bytes are known to remain.
    while (size - at >= 8) {
        const UInt8* chunk = bytes + at;
        const size_t length = LittleEndian::Read32(chunk + 4);
        if (length > size - at - 8) return false;
        const UInt8* body = chunk + 8;
        if (Tag(chunk, "fmt ")) {
            if (length < 16 || LittleEndian::Read16(body) != kFormatPCM) return false;
            sound.mChannels = LittleEndian::Read16(body + 2);
            sound.mSampleRate = LittleEndian::Read32(body + 4);
            sound.mBitsPerSample = LittleEndian::Read16(body + 14);
            if (sound.mChannels == 0 || sound.mSampleRate == 0) return false;
            if (sound.mBitsPerSample != 8 && sound.mBitsPerSample != 16) return false;
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            if (!haveFormat) return false;
            const size_t frame = size_t(sound.mChannels) * (sound.mBitsPerSample / 8);
            // A trailing partial frame is dropped: 16-bit stereo has 4-byte frames, so 10 bytes of
            // data keep 8. The format checks above rule out a zero frame.
            const size_t whole = length - length % frame;
            sound.mSamples.assign(body, body + whole);
            outSound = std::move(sound);
            return true;
        }
        // Chunks are padded to even length: a 5-byte body advances at by 14.
        at += 8 + length + (length & 1);
        if (at > size) return false;
    }
    return false;
}

void SysBeep(SInt16) {
    if (gSink != nullptr) gSink->Beep();
}

OSStatus PlayThemeSound(ThemeSoundKind inKind) {
    if (gSink != nullptr) gSink->PlayThemeSound(inKind);
    return noErr;
}

void PlaySoundResource(ResIDT inID) {
    if (gSink == nullptr) return;
    Handle resource = GetResource(FourCC("snd "), inID);
    if (resource == nullptr) return;
    SWaveSound wave;
    const bool playable = ParseWave(reinterpret_cast<const UInt8*>(*resource), size_t(GetHandleSize(resource)), wave);
    // The wave holds its own copy of the samples, so the resource can go before playing.
    ReleaseResource(resource);
    if (playable) gSink->PlayWave(wave);
}
