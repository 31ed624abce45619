// Waits, generously, until a condition holds: for tests that watch another
// thread. They assert on what happened, never on how fast it happened.
#pragma once

#include <chrono>
#include <thread>

template <class Predicate>
bool Eventually(Predicate predicate) {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}
