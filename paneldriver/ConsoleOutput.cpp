#include "ConsoleOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

// Output errors are ignored throughout: diagnostics must never stop the caller.

#if CORVANE_CONSOLE_DAEMON_FORM

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::unique_ptr<std::FILE, FileCloser> sLogFile;

// Results up to this size (the terminating NUL included) are formatted on the
// stack; longer ones take one allocation.
constexpr size_t kFormatBufferSize = 512;

}  // namespace

extern "C" void ConsoleOutputText(const char* text, size_t length) {
    const size_t count = strnlen(text, length);
    std::fwrite(text, 1, count, stderr);
    if (sLogFile) {
        std::fwrite(text, 1, count, sLogFile.get());
        std::fflush(sLogFile.get());
    }
}

extern "C" void ConsoleOutputWithFormatAndArguments(const char* format, va_list arguments) {
    char buffer[kFormatBufferSize];
    va_list firstPass;
    va_copy(firstPass, arguments);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, firstPass);
    va_end(firstPass);
    if (length < 0) return;
    if (size_t(length) < sizeof buffer) {
        ConsoleOutputText(buffer, size_t(length));
        return;
    }
    std::unique_ptr<char, decltype(&std::free)> text(static_cast<char*>(std::malloc(size_t(length) + 1)), &std::free);
    if (!text) {
        static const char kFailure[] = "## malloc() failed in debug output formatting routine\n";
        ConsoleOutputText(kFailure, sizeof kFailure - 1);
        return;
    }
    va_list secondPass;
    va_copy(secondPass, arguments);
    std::vsnprintf(text.get(), size_t(length) + 1, format, secondPass);
    va_end(secondPass);
    ConsoleOutputText(text.get(), size_t(length));
}

extern "C" void ConsoleOutputCString(const char* text) { std::fputs(text, stdout); }

extern "C" void ConsoleLogOutputToFile(const char* name) {
    if (sLogFile) {
        ConsoleOutput("## Switching Log File to '%s'\n", name);
        sLogFile.reset();
    }
    // Built as a string, so a long home folder or name is never cut short.
    std::string path;
    if (const char* home = std::getenv("HOME")) {
        path = std::string(home) + "/Library/Logs/" + name;
    } else {
        path = name;
    }
    sLogFile.reset(std::fopen(path.c_str(), "a"));

    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    if (ctime_r(&now, stamp)) stamp[24] = '\0';
    ConsoleOutput("\n\n====== %s ======\n\n", stamp);
}

extern "C" void ConsoleCloseLogFile(void) { sLogFile.reset(); }

#else  // Corvane's form

extern "C" void ConsoleOutputText(const char* text, size_t length) { std::fwrite(text, 1, length, stdout); }

extern "C" void ConsoleOutputWithFormatAndArguments(const char* format, va_list arguments) {
    std::vfprintf(stdout, format, arguments);
}

#endif

extern "C" void ConsoleOutput(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    ConsoleOutputWithFormatAndArguments(format, arguments);
    va_end(arguments);
}

namespace {

constexpr size_t kBytesPerRow = 16;

void WriteRowCharacters(const unsigned char* row, size_t count) {
    ConsoleOutput("| ");
    for (size_t i = 0; i < count; ++i) {
        // Control characters and every byte from 0x80 up are negative or below
        // 32 as signed characters; DEL is written as it is.
        const signed char c = static_cast<signed char>(row[i]);
        ConsoleOutput("%c", c < 32 ? '.' : char(c));
    }
}

}  // namespace

extern "C" void ConsoleDumpHex(const void* data, size_t length) {
    if (length == 0) return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t offset = 0; offset < length; ++offset) {
        const size_t column = offset % kBytesPerRow;
        if (column == 0) {
            // The daemon separates rows; Corvane's copy starts every row on a line of its own.
            if (offset > 0 || !CORVANE_CONSOLE_DAEMON_FORM) ConsoleOutput("\n");
            ConsoleOutput("%04zx: ", offset);
        }
        ConsoleOutput("%02x ", bytes[offset]);
        if (column == kBytesPerRow - 1) WriteRowCharacters(bytes + offset - column, kBytesPerRow);
    }
    const size_t lastRow = length % kBytesPerRow;
    if (lastRow != 0) {
        for (size_t i = lastRow; i < kBytesPerRow; ++i) ConsoleOutput("   ");
        WriteRowCharacters(bytes + length - lastRow, lastRow);
    }
    ConsoleOutput("\n");
}
