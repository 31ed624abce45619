// The simulator's command language, one command a line, from a script file
// or typed on standard input: strokes, strip and remote buttons, touch-pad
// motion, pauses and waits for the host's commands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SimBoard.h"

struct SimStep {
    enum class Kind { Act, Sleep, WaitFor, Report, Quit };
    Kind kind = Kind::Act;
    std::function<void(SimBoard&)> act;
    int ms = 0;        // Sleep
    std::string text;  // WaitFor: the command; Report: the line to print
    int count = 1;     // WaitFor: how many times the host must have sent it
};

// Appends the steps of one command line (empty lines and # comments give
// none). intervalMs is the pause after each pen sample. False with a message
// for a line it cannot read; nothing is appended then.
bool ParseScriptLine(const std::string& line, const SimGeometry& geometry, int intervalMs, std::vector<SimStep>& steps,
                     std::string& error);

std::string ScriptHelp();
