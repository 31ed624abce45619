// Diagnostic lines for developers (debugger messages, failed assertions).
// They go to standard error unless a sink is installed; tests install one to
// see what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

using DiagnosticSink = std::function<void(const std::string& line)>;

// Installs a sink (an empty function restores standard error); returns the previous one.
DiagnosticSink SetDiagnosticSink(DiagnosticSink sink);

void LogDiagnostic(std::string_view line);
// In the handler of a failure that goes no further (a destructor's catch): one line naming what failed,
// with the exception's own text when it is a standard exception.
void LogCaughtFailure(std::string_view what);
void DebugStr(std::string_view message);
// "Assertion failed: <text>, <file>, line <n>"
void LogFailedAssertion(std::string_view text, std::string_view file, int line);
