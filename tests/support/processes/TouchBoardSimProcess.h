// Runs the touch board simulator as a child process for a test.
#pragma once

#include "SimulatorProcess.h"

class TouchBoardSimProcess : public SimulatorProcess {
public:
    explicit TouchBoardSimProcess(std::vector<std::string> options = {})
        : SimulatorProcess(TOUCHBOARD_SIM_PATH, std::move(options)) {}
};
