// Diagnostic output callable from C and C++: formatted text, raw text and hex
// dumps. The daemon's form writes to standard error and can copy everything
// into a log file; Corvane's form writes to standard output only.
#pragma once

#include <stdarg.h>
#include <stddef.h>

#ifndef CORVANE_CONSOLE_DAEMON_FORM
#define CORVANE_CONSOLE_DAEMON_FORM 0
#endif

#ifdef __cplusplus
extern "C" {
#endif

void ConsoleOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleOutputWithFormatAndArguments(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));
void ConsoleOutputText(const char* text, size_t length);
void ConsoleDumpHex(const void* data, size_t length);

#if CORVANE_CONSOLE_DAEMON_FORM
void ConsoleOutputCString(const char* text);
void ConsoleLogOutputToFile(const char* name);
void ConsoleCloseLogFile(void);
#endif

#ifdef __cplusplus
}
#endif
