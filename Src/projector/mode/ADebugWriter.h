// Diagnostic lines of one part of projector mode, written to the console log
// only while that part's switch in the program's defaults is on.
#pragma once

class ADebugWriter {
public:
    // On when the defaults hold a non-zero number under switchName.
    explicit ADebugWriter(const char* switchName);

    bool IsEnabled() const { return mEnabled; }
    void printf(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    bool mEnabled;
};
