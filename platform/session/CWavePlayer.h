// The sound sink of the running program: WAV sounds are played one after the
// other on a thread of their own through the sound server's default output,
// so a caller never waits for a sound and their order holds. The audio
// library is looked up when the first sound plays; without it, or without an
// output device, sounds are dropped and beeps go to the desktop. Theme sounds
// come from the desktop's sound theme, and are a beep where it has none.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "CCanberraSounds.h"
#include "Sounds.h"

class CWavePlayer : public ASoundSink {
public:
    CWavePlayer();
    ~CWavePlayer() override;  // sounds still queued are dropped; the one playing ends first
    CWavePlayer(const CWavePlayer&) = delete;
    CWavePlayer& operator=(const CWavePlayer&) = delete;

    void PlayWave(const SWaveSound& sound) override;
    void PlayThemeSound(ThemeSoundKind sound) override;
    void Beep() override;

private:
    void Run();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<SWaveSound> mQueue;
    bool mStopping = false;
    std::thread mThread;
    CCanberraSounds mThemeSounds;  // on the main thread, where theme sounds are asked for
};
