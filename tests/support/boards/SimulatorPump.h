// Runs a board's idle passes on this (the main) thread while a simulator
// plays the board: until the simulator reports a line, until both sides have
// gone quiet, or around one simulator command.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Events.h"
#include "SimulatorProcess.h"

namespace SimulatorPump {

using namespace std::chrono_literals;

// The lines the simulator reported on the way to this one.
template <class Board>
std::vector<std::string> Until(Board& board, SimulatorProcess& sim, const std::string& line,
                               std::chrono::milliseconds timeout = 10s) {
    std::vector<std::string> lines;
    auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        board.SpendTime(EventRecord{});
        while (auto got = sim.ReadLine(2ms)) {
            lines.push_back(*got);
            if (*got == line) return lines;
        }
    }
    ADD_FAILURE() << "the simulator never reported '" << line << "'";
    return lines;
}

// Passes until the board has had nothing to send and the simulator nothing
// to say for a while; what the simulator said meanwhile.
template <class Board>
std::vector<std::string> Settle(Board& board, SimulatorProcess& sim) {
    std::vector<std::string> lines;
    auto until = std::chrono::steady_clock::now() + 5s;
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < until) {
        board.SpendTime(EventRecord{});
        auto now = std::chrono::steady_clock::now();
        if (board.CommandsPending()) quietSince = now;
        while (auto got = sim.ReadLine(2ms)) {
            lines.push_back(*got);
            quietSince = std::chrono::steady_clock::now();
        }
        if (now - quietSince > 150ms) break;
    }
    return lines;
}

// Has the simulator carry out one command ("done VERB" ends it) and the board
// handle what came of it; the commands the simulator received meanwhile.
template <class Board>
std::vector<std::string> Do(Board& board, SimulatorProcess& sim, const std::string& command) {
    sim.Send(command);
    auto lines = Until(board, sim, "done " + command.substr(0, command.find(' ')));
    auto rest = Settle(board, sim);
    lines.insert(lines.end(), rest.begin(), rest.end());
    std::vector<std::string> received;
    for (const std::string& line : lines)
        if (line.rfind("rx ", 0) == 0) received.push_back(line);
    return received;
}

}  // namespace SimulatorPump
