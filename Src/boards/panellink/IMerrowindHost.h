// What the panel link needs of the board manager and the port manager: it
// hands them the panel application's checked events, always on the main
// thread. The board manager implements it.
#pragma once

#include <string>

#include "MerrowindEvent.h"

class IMerrowindHost {
public:
    virtual ~IMerrowindHost() = default;

    // Whether a device name that the panel application sent names a port
    // this machine lists; events naming any other are refused.
    virtual bool IsKnownPort(const std::string& device) = 0;
    // The panel application started or quit (the port manager's flag).
    virtual void SetMerrowindRunning(bool running) = 0;
    // One board of an answered board list: a ready board on a port node of
    // its own, offered to the board selection.
    virtual void AddMerrowindBoard(const MerrowindBoard& board) = 0;
    // The panel application let go of a board: take its port over and apply
    // it, with the calibration it sent (empty when none).
    virtual void TakeMerrowindBoard(const MerrowindBoard& board, bool atStartUp, const std::string& projectionText) = 0;
};
