/*
 * Keeps a credit of characters that starts at the full FIFO, grows with elapsed time in Room and
 * shrinks in Took; MsUntilRoomFor works from the credit as the last of these calls left it.
 */
#include "SimLinePacer.h"

#include <algorithm>
#include <cmath>

SimLinePacer::SimLinePacer(std::size_t fifoCharacters)
    : mFifo(double(std::max<std::size_t>(fifoCharacters, 1))), mCredit(mFifo) {}

std::size_t SimLinePacer::Room(Clock::time_point now, double perSecond) {
    if (mLast != Clock::time_point{} && now > mLast) {
        const double seconds = std::chrono::duration<double>(now - mLast).count();
        mCredit = std::min(mFifo, mCredit + seconds * perSecond);
    }
    mLast = now;
    return std::size_t(std::floor(mCredit));
}

void SimLinePacer::Took(std::size_t count) { mCredit = std::max(0.0, mCredit - double(count)); }

int SimLinePacer::MsUntilRoomFor(std::size_t count, double perSecond) const {
    // Capped at mFifo, the most the credit can reach. Being 5 characters short at 960 a second
    // gives 6 ms.
    const double need = std::min(double(count), mFifo) - mCredit;
    if (need <= 0 || perSecond <= 0) return 1;
    return std::max(1, int(std::ceil(need / perSecond * 1000)));
}
