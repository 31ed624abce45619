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
void DebugStr(std::string_view message);
// "Assertion failed: <text>, <file>, line <n>"
void LogFailedAssertion(std::string_view text, std::string_view file, int line);
