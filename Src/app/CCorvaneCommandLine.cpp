/*
 * Turns the command line and a colon-separated list of ports into ports and documents to use, or
 * into one error message. Parse takes the variable's ports first, then walks the words from
 * argv[1] and stops at the first one it cannot accept; what it gathered until then stays in the
 * result, so a caller has to look at the error before the lists. Help and version requests are
 * found by a separate scan, and a port's path is tested by a separate call, so Parse itself never
 * touches a device.
 */
#include "CCorvaneCommandLine.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// The options Qt takes out of the line when the application object is made, which the line is read
// before: Qt's own, its widgets' and its X11 platform's, each with one or two dashes.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "qwindowicon",
                                                    "qwindowtitle",
                                                    "session",
                                                    "display",
                                                    "geometry",
                                                    "name",
                                                    "visual",
                                                    "title",
                                                    "icon",
                                                    "style",
                                                    "stylesheet",
                                                    "qmljsdebugger"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "sync", "nograb", "dograb"};

// How many words of the line, from this one, are an option of Qt's: 0 for a word that is none.
int QtOptionWords(std::string_view arg) {
    // A lone "-" passes this test but leaves an empty name that is in neither table, so it counts
    // 0 and Parse reports it as unknown.
    if (!arg.starts_with('-')) return 0;
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    for (const std::string_view option : kQtOptionsWithValue) {
        // "--style=fusion" carries its value and counts 1; "-style fusion" counts 2, the second
        // being the next word, whatever it looks like.
        if (name == option) return equals == std::string_view::npos ? 2 : 1;
    }
    for (const std::string_view flag : kQtFlags) {
        // Compares the whole word, not the part before "=", so "-sync" matches and "-sync=1" does
        // not.
        if (arg == flag) return 1;
    }
    return 0;
}

}  // namespace

CCorvaneCommandLine CCorvaneCommandLine::Parse(int argc, const char* const* argv, const char* inPortsVariable) {
    CCorvaneCommandLine line;
    if (inPortsVariable != nullptr) {
        std::string_view rest(inPortsVariable);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view one = rest.substr(0, colon);
            // Empty pieces are dropped: "/dev/a::/dev/b:" gives two ports.
            if (!one.empty()) line.ports.emplace_back(one);
            // The last piece has no colon, and npos + 1 wraps to 0: without this break nothing
            // would be removed and the loop would not end.
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--port") {
            // The range is tested first, as there is no word to read at argc.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                line.error = "--port needs a device path";
                return line;
            }
            line.ports.emplace_back(argv[++i]);
        } else if (arg.starts_with("--port=")) {
            // 7 is the length of "--port=", so a word of just that size has no path after it.
            if (arg.size() == 7) {
                line.error = "--port needs a device path";
                return line;
            }
            line.ports.emplace_back(arg.substr(7));
        } else if (arg == "--help" || arg == "-h" || arg == "--version") {
            // Answered before the line is read: AsksForTextOnly.
        } else if (arg == "--") {
            // Uses up the rest of the line, so a document whose name begins with a dash can be
            // given after "--".
            for (++i; i < argc; ++i) line.documents.emplace_back(argv[i]);
        } else if (const int words = QtOptionWords(arg); words > 0) {
            // With argc 2, "-platform" at 1 gives 1 + 2 > 2: its value is missing.
            if (i + words > argc) {
                line.error = std::string(arg) + " needs a value";
                return line;
            }
            // The loop's own step passes one word, so only the value is added here.
            i += words - 1;
        } else if (arg.starts_with("-")) {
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
    // Copied at once, since the string work below may change errno.
    const int error = errno;
    std::string reason = std::strerror(error);
    // The cast matters: tolower is undefined for a negative char.
    if (!reason.empty()) reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
    std::string problem = "cannot open " + inPath + ": " + reason;
    if (error == EACCES) problem += " (add yourself to the dialout group)";
    return problem;
}
