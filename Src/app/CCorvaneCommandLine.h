// What Corvane is started with: documents to open, and the extra serial
// ports setting (pseudo-terminals of a simulated board, adapters udev does
// not list), given as --port PATH (repeatable) or in CORVANE_PORTS as a
// colon-separated list.
#pragma once

#include <string>
#include <vector>

struct CCorvaneCommandLine {
    std::vector<std::string> ports;
    std::vector<std::string> documents;
    std::string error;  // empty when the line was understood

    // Read before Qt looks for a display, so that a wrong option is told without one; Qt's own options
    // (-platform NAME, --style=NAME ...) are passed over. inPortsVariable: the value of CORVANE_PORTS,
    // nullptr when unset.
    static CCorvaneCommandLine Parse(int argc, const char* const* argv, const char* inPortsVariable);
    static const char* Usage();

    // --help and --version, wherever they stand before "--", win over a wrong option.
    enum class ETextOnly { None, Help, Version };
    static ETextOnly AsksForTextOnly(int argc, const char* const* argv);

    // Why the program cannot use a port named on the line ("cannot open /dev/ttyUSB0: permission denied
    // (add yourself to the dialout group)"); empty when it can.
    static std::string PortProblem(const std::string& inPath);
};
