/*
 * Funnels each kind of diagnostic into LogDiagnostic, which passes one line to the installed sink
 * or else to standard error. One mutex guards the sink.
 */
#include "Diagnostics.h"

#include <cstdio>
#include <exception>
#include <mutex>

namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

DiagnosticSink& Sink() {
    static DiagnosticSink sink;
    return sink;
}

}  // namespace

DiagnosticSink SetDiagnosticSink(DiagnosticSink sink) {
    std::lock_guard lock(SinkMutex());
    DiagnosticSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void LogDiagnostic(std::string_view line) {
    std::string text(line);
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        // The sink runs with the mutex held, so it must not log or replace the sink itself: the
        // mutex is not recursive.
        Sink()(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void LogCaughtFailure(std::string_view what) {
    std::string line(what);
    // Null outside a handler, and then the line is just the text passed in. Rethrowing is how the
    // exception's type is found.
    if (const std::exception_ptr caught = std::current_exception()) {
        try {
            std::rethrow_exception(caught);
        } catch (const std::exception& e) {
            line.append(" (").append(e.what()).append(")");
        } catch (...) {
            // Anything else carries no text: what failed is all there is to tell.
        }
    }
    LogDiagnostic(line);
}

void DebugStr(std::string_view message) { LogDiagnostic(message); }

void LogFailedAssertion(std::string_view text, std::string_view file, int line) {
    std::string message = "Assertion failed: ";
    message.append(text).append(", ").append(file).append(", line ").append(std::to_string(line));
    LogDiagnostic(message);
}
