/*
 * Formats each message into a 1024-byte buffer, so longer text is cut to 1023 characters, then
 * passes it to syslog and, when asked, standard error.
 */
#include "ASystemLog.h"

#include <syslog.h>

#include <cstdarg>
#include <cstdio>

namespace {
bool sCopyToStandardError = false;
}

void ASystemLog::CopyToStandardError(bool copy) { sCopyToStandardError = copy; }

void ASystemLog::Line(const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    syslog(LOG_ERR, "%s", line);
    if (sCopyToStandardError) std::fprintf(stderr, "%s\n", line);
}
