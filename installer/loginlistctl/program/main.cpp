// loginlistctl: adds an application to, or removes it from, the login items
// of the login window's property list. Installer packages run it as root.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "APList.h"
#include "LoginListLog.h"

namespace {

// The system keeps only the low eight bits of an exit status, so -1 arrives as 255. It stays
// distinct from a failed edit, which gives 1.
constexpr int kUsageStatus = 255;  // -1, as the installer packages expect it
constexpr int kFailureStatus = 1;

const char kUsage[] = "Usage: loginlistctl [-hide] (-add | -remove) <path-to-app>";

void PrintHelp() {
    // The three %s take the arguments in order: the usage line, then the default path twice.
    std::printf(
        "%s [--file PLIST]\n"
        "\n"
        "Adds an application to, or removes it from, the login items that the login\n"
        "window launches for every user: the AutoLaunchedApplicationDictionary array\n"
        "of %s.\n"
        "\n"
        "  -a, -add       add the application (listed once, paths compared ignoring case)\n"
        "  -r, -remove    remove the application\n"
        "  -h, -hide      with -add: launch it hidden\n"
        "  --file PLIST   edit PLIST instead of %s\n"
        "  --help         show this help; --version shows the version\n"
        "\n"
        "Options are read without regard to case; any other argument is the path, the\n"
        "last one counting. The exit status is 0 on success, 1 when the file cannot be\n"
        "read, parsed or written (it is then left as it was), 255 on wrong usage.\n"
        "\n"
        "On Linux desktops, programs are started at login by XDG autostart: desktop\n"
        "entries in /etc/xdg/autostart/ (every user) and ~/.config/autostart/ (one\n"
        "user). loginlistctl does not read or write those; it edits only this\n"
        "property list.\n",
        kUsage, APList::kLoginItemsPath, APList::kLoginItemsPath);
}

bool IsOption(const std::string& argument, const char* shortForm, const char* longForm) {
    // The whole argument must match: "-ADD" is an option, but "-ad" is not and would be taken as
    // the path.
    return strcasecmp(argument.c_str(), shortForm) == 0 || strcasecmp(argument.c_str(), longForm) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool add = false, remove = false, hide = false;
    std::string appPath;
    std::string file = APList::kLoginItemsPath;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // This and --version are compared with case and end the run at once, before any file is
        // touched, even when -add came earlier.
        if (argument == "--help") {
            PrintHelp();
            return 0;
        } else if (argument == "--version") {
            std::printf("loginlistctl %s\n", CORVANE_VERSION);
            return 0;
        } else if (argument == "--file" && i + 1 < argc) {
            // The increment consumes the value, so the loop does not read it again as an option or
            // as the path.
            file = argv[++i];
        } else if (argument.rfind("--file=", 0) == 0) {
            // 7 is the length of "--file=", so "--file=/tmp/a.plist" gives "/tmp/a.plist". Nothing
            // after the sign gives an empty name, which the check below rejects.
            file = argument.substr(7);
        } else if (IsOption(argument, "-a", "-add")) {
            add = true;
        } else if (IsOption(argument, "-r", "-remove")) {
            remove = true;
        } else if (IsOption(argument, "-h", "-hide")) {
            hide = true;
        } else {
            appPath = argument;
        }
    }
    // add == remove catches both wrong cases: neither option given, and both given.
    if (add == remove || appPath.empty() || file.empty()) {
        LoginListLog::Line(kUsage);
        return kUsageStatus;
    }
    APList list(file);
    // Both calls leave the list closed when they return, so done already covers the write and the
    // destructor has nothing left to save.
    const bool done = add ? list.AddLoginItemWithPath(appPath, hide) : list.RemoveLoginItemWithPath(appPath);
    return done ? 0 : kFailureStatus;
}
