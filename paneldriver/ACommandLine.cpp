/*
 * Compares each word exactly with strcmp, so joined or shortened options do not match. A later -d
 * cannot matter once help or version has returned, while "-d -v" returns PrintVersion with
 * foreground already set.
 */
#include "ACommandLine.h"

#include <cstring>

ACommandLine ACommandLine::Read(int argc, const char* const argv[]) {
    ACommandLine line;
    for (int i = 0; i < argc; ++i) {
        const char* word = argv[i];
        const auto is = [word](const char* option) { return std::strcmp(word, option) == 0; };
        if (is("-?") || is("--help")) {
            line.action = Action::PrintUsage;
            return line;
        }
        if (is("-v") || is("--version")) {
            line.action = Action::PrintVersion;
            return line;
        }
        if (is("-d") || is("-D") || is("--nodaemon")) line.foreground = true;
    }
    return line;
}
