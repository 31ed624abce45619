// The pace of the board's serial line. A pseudo-terminal takes any number of
// bytes at once, but a board's line carries one character per character time
// (about a millisecond at 9600 baud, so a pen sample takes over 5 ms): a board
// cannot send samples faster than that, whatever its sampling pause, and the
// host must see them arrive as spread out as a real line spreads them. A
// small transmit FIFO lets a short packet go out whole on an idle line.
#pragma once

#include <chrono>
#include <cstddef>

class SimLinePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit SimLinePacer(std::size_t fifoCharacters = 16);

    // Characters the line can take at `now`, carrying perSecond characters a second.
    std::size_t Room(Clock::time_point now, double perSecond);
    // count characters (no more than the last Room) went onto the line.
    void Took(std::size_t count);
    // Milliseconds after the last Room until count characters fit (at least 1).
    int MsUntilRoomFor(std::size_t count, double perSecond) const;

private:
    double mFifo;
    double mCredit;
    Clock::time_point mLast{};
};
