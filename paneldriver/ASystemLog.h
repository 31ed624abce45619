// The daemon's log: every line goes to the system log at error priority; in
// the foreground form a copy also goes to standard error, so a person who
// runs the daemon in a terminal sees what it does.
#pragma once

namespace ASystemLog {
void CopyToStandardError(bool copy);
void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace ASystemLog
