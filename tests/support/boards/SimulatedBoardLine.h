// A board of the program on the host end of a simulator's line: the simulator
// plays the board on the master side of a pseudo-terminal, the termios back
// end and the input thread read the slave side, and the test's (main) thread
// runs the board's passes through SimulatorPump.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CCarbonXSerialPort.h"
#include "SimulatorPump.h"
#include "TempFolder.h"

// What the simulator captured of the host's bytes (its --capture file).
inline std::string CapturedBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

template <class BoardT, class SimT>
class SimulatedBoardLine : public ::testing::Test {
protected:
    // Opens the simulator's port and puts a board of kind Made on it.
    template <class Made = BoardT>
    void Connect(std::unique_ptr<SimT> simulator) {
        sim = std::move(simulator);
        port = std::make_unique<CCarbonXSerialPort>(CCarbonSerialPort_portNameT{"sim", sim->PortPath(), ""});
        board = std::make_unique<Made>(port.get());
    }

    std::vector<std::string> PumpUntil(const std::string& line,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return SimulatorPump::Until(*board, *sim, line, timeout);
    }
    std::vector<std::string> Settle() { return SimulatorPump::Settle(*board, *sim); }
    std::vector<std::string> Do(const std::string& command) { return SimulatorPump::Do(*board, *sim, command); }

    // The capture file in a folder of the test's own, so copies run side by side never share one; made
    // before the simulator that writes it and removed after it.
    TempFolder captureFolder{"corvane-board-line"};
    std::string capture = captureFolder / "capture";
    std::unique_ptr<SimT> sim;
    std::unique_ptr<CCarbonXSerialPort> port;
    std::unique_ptr<BoardT> board;
};
