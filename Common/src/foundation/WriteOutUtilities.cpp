/*
 * Formats text, numbers and separators and sends them all through Fput, which writes to the
 * descriptor directly, without a buffer. The variants ending in N and T add a carriage return or a
 * tab after the text.
 */
#include "WriteOutUtilities.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

OSErr Fput(int ref, SInt32 count, const void* bytes) {
    const char* at = static_cast<const char*>(bytes);
    SInt32 left = count;
    while (left > 0) {
        const ssize_t written = ::write(ref, at, std::size_t(left));
        // A signal interrupted the call before anything was written, so it is tried again.
        if (written < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop might never end. Bytes written by earlier rounds
        // stay in the file.
        if (written <= 0) return ioErr;
        // One call may take only part of the bytes; the next goes on after them.
        at += written;
        left -= SInt32(written);
    }
    return noErr;
}

OSErr Fputc(int ref, char c) { return Fput(ref, 1, &c); }
OSErr Fputs(int ref, ConstStringPtr text) { return Fput(ref, text[0], text + 1); }

OSErr Fputi(int ref, SInt16 value) {
    char text[16];
    // The widest SInt16, -32768, fills the six characters exactly, so columns stay aligned.
    const int n = std::snprintf(text, sizeof(text), "%6d", int(value));
    return Fput(ref, n, text);
}

OSErr Fputf(int ref, double value) {
    char text[64];
    const int n = std::snprintf(text, sizeof(text), "%9.2f", value);
    return Fput(ref, n, text);
}

OSErr WriteOutCString(int ref, const char* text) { return Fput(ref, SInt32(std::strlen(text)), text); }
OSErr WriteOutString(int ref, ConstStringPtr text) { return Fputs(ref, text); }

OSErr WriteOutNumber(int ref, SInt32 value) {
    char text[16];
    const int n = std::snprintf(text, sizeof(text), "%d", int(value));
    return Fput(ref, n, text);
}

OSErr WriteOutChar(int ref, char c) { return Fputc(ref, c); }
// The classic Mac OS line end, not a line feed.
OSErr WriteOutNewline(int ref) { return Fputc(ref, 13); }
OSErr WriteOutTab(int ref) { return Fputc(ref, 9); }

OSErr WriteOutCStringN(int ref, const char* text) {
    const OSErr err = WriteOutCString(ref, text);
    // After a failed write the first error is returned and no line end follows.
    return err == noErr ? WriteOutNewline(ref) : err;
}

OSErr WriteOutStringN(int ref, ConstStringPtr text) {
    const OSErr err = WriteOutString(ref, text);
    return err == noErr ? WriteOutNewline(ref) : err;
}

OSErr WriteOutCStringT(int ref, const char* text) {
    const OSErr err = WriteOutCString(ref, text);
    return err == noErr ? WriteOutTab(ref) : err;
}

OSErr WriteOutStringT(int ref, ConstStringPtr text) {
    const OSErr err = WriteOutString(ref, text);
    return err == noErr ? WriteOutTab(ref) : err;
}
