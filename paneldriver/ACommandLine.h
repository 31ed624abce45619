// The daemon's command line: help, version, and whether to stay in the
// foreground.
#pragma once

constexpr const char* kDriverVersion = "1.4.1a1";
constexpr const char* kUsageLine = "KV31Driver_v2 [-d|-D|-nodaemon] [-v|--version] [-?|--help]\n";

struct ACommandLine {
    enum class Action { Run, PrintUsage, PrintVersion };
    Action action = Action::Run;
    bool foreground = false;

    // Every word is read in order, the program name included; the first help
    // or version word decides, and words the daemon does not know are ignored.
    static ACommandLine Read(int argc, const char* const argv[]);
};
