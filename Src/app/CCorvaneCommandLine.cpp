#include "CCorvaneCommandLine.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

CCorvaneCommandLine CCorvaneCommandLine::Parse(int argc, const char* const* argv, const char* inPortsVariable) {
    CCorvaneCommandLine line;
    if (inPortsVariable != nullptr) {
        std::string_view rest(inPortsVariable);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view one = rest.substr(0, colon);
            if (!one.empty()) line.ports.emplace_back(one);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--port") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                line.error = "--port needs a device path";
                return line;
            }
            line.ports.emplace_back(argv[++i]);
        } else if (arg.starts_with("--port=")) {
            if (arg.size() == 7) {
                line.error = "--port needs a device path";
                return line;
            }
            line.ports.emplace_back(arg.substr(7));
        } else if (arg == "--help" || arg == "-h" || arg == "--version") {
            line.help = true;
        } else if (arg == "--") {
            for (++i; i < argc; ++i) line.documents.emplace_back(argv[i]);
        } else if (arg.starts_with("-")) {
            // Qt's own options (-platform, -display ...) have already been taken out.
            line.error = "unknown option " + std::string(arg);
            return line;
        } else {
            line.documents.emplace_back(arg);
        }
    }
    return line;
}

const char* CCorvaneCommandLine::Usage() {
    return "usage: Corvane [--port DEVICE]... [DOCUMENT]...\n"
           "  --port DEVICE   also look for a board on this serial device (repeatable;\n"
           "                  CORVANE_PORTS may list more, separated by colons)\n"
           "  --help          show this help and exit\n"
           "  --version       show the version and exit\n";
}

CCorvaneCommandLine::ETextOnly CCorvaneCommandLine::AsksForTextOnly(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") return ETextOnly::Help;
        if (arg == "--version") return ETextOnly::Version;
    }
    return ETextOnly::None;
}

std::string CCorvaneCommandLine::PortProblem(const std::string& inPath) {
    // Asked without opening: a pseudo-terminal's peer would see its line hang up when we closed it again.
    if (::access(inPath.c_str(), R_OK | W_OK) == 0) return {};
    const int error = errno;
    std::string reason = std::strerror(error);
    if (!reason.empty()) reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
    std::string problem = "cannot open " + inPath + ": " + reason;
    if (error == EACCES) problem += " (add yourself to the dialout group)";
    return problem;
}
