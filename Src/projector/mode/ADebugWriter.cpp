/*
 * Looks the switch up once, at construction, so a later change of the default does not reach an
 * existing writer.
 */
#include "ADebugWriter.h"

#include <cstdarg>

#include "AppDefaults.h"
#include "ConsoleOutput.h"

ADebugWriter::ADebugWriter(const char* switchName) : mEnabled(AppDefaults::IsOn(switchName)) {}

void ADebugWriter::printf(const char* format, ...) const {
    if (!mEnabled) return;
    va_list arguments;
    va_start(arguments, format);
    ConsoleOutputWithFormatAndArguments(format, arguments);
    va_end(arguments);
}
