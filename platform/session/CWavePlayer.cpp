/*
 * Plays queued sounds in order on a worker thread and passes theme sounds and beeps to the
 * desktop. PlayWave puts a copy in mQueue and wakes Run, which takes one sound at a time and gives
 * it to PlayOne. mMutex guards mQueue and mStopping, which both threads use. The ALSA calls are
 * used on the worker thread alone.
 */
#include "CWavePlayer.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <QApplication>

#include "Diagnostics.h"

namespace {

// The library's own complaints (no device, no configuration) would go to standard error on every sound;
// the player reports the one thing that matters, no output, itself.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The few calls of the audio library, found at run time so the program also runs where it is missing.
struct AlsaCalls {
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_writei) write = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_drain) drain = nullptr;
    decltype(&snd_pcm_close) close = nullptr;

    bool Load() {
        void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        open = reinterpret_cast<decltype(open)>(::dlsym(library, "snd_pcm_open"));
        setParams = reinterpret_cast<decltype(setParams)>(::dlsym(library, "snd_pcm_set_params"));
        write = reinterpret_cast<decltype(write)>(::dlsym(library, "snd_pcm_writei"));
        recover = reinterpret_cast<decltype(recover)>(::dlsym(library, "snd_pcm_recover"));
        drain = reinterpret_cast<decltype(drain)>(::dlsym(library, "snd_pcm_drain"));
        close = reinterpret_cast<decltype(close)>(::dlsym(library, "snd_pcm_close"));
        // Optional, unlike the six calls checked below: a library without it still plays, only
        // with its messages left on.
        if (auto quiet =
                reinterpret_cast<decltype(&snd_lib_error_set_handler)>(::dlsym(library, "snd_lib_error_set_handler"))) {
            quiet(IgnoreAlsaError);
        }
        return open && setParams && write && recover && drain && close;
    }
};

// Plays one sound to its end; false when no output could be had.
bool PlayOne(const AlsaCalls& alsa, const SWaveSound& sound) {
    snd_pcm_t* pcm = nullptr;
    if (alsa.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return false;
    const snd_pcm_format_t format = sound.mBitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // A frame holds one sample per channel: 16-bit stereo gives 2 * (16 / 8) = 4 bytes, so 1002
    // bytes of samples make 250 frames and the last 2 bytes are not played.
    const size_t frameBytes = size_t(sound.mChannels) * (sound.mBitsPerSample / 8);
    bool played =
        alsa.setParams(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, sound.mChannels, sound.mSampleRate, 1, 100000) >= 0;
    const UInt8* at = sound.mSamples.data();
    snd_pcm_uframes_t left = sound.mSamples.size() / frameBytes;
    while (played && left > 0) {
        snd_pcm_sframes_t written = alsa.write(pcm, at, left);
        // A successful recover (after an underrun, for example) answers 0, so the position stays
        // and the loop writes the same frames again. An error it cannot mend stays negative and
        // ends the sound.
        if (written < 0) written = alsa.recover(pcm, int(written), 1);
        if (written < 0) {
            played = false;
            break;
        }
        at += size_t(written) * frameBytes;
        left -= snd_pcm_uframes_t(written);
    }
    // Waits until the buffered frames have been heard; closing at once would cut off the end of
    // the sound.
    if (played) alsa.drain(pcm);
    alsa.close(pcm);
    return played;
}

}  // namespace

// The thread may run before the constructor ends. mThread is declared after the mutex, the
// condition, the queue and mStopping, so these exist by then; mThemeSounds does not yet, and Run
// must not use it.
CWavePlayer::CWavePlayer() : mThread([this] { Run(); }) {}

CWavePlayer::~CWavePlayer() {
    {
        std::lock_guard lock(mMutex);
        // Set under the mutex, so that Run cannot miss it between testing its condition and going
        // to sleep.
        mStopping = true;
        mQueue.clear();
    }
    mWake.notify_one();
    mThread.join();
}

void CWavePlayer::PlayWave(const SWaveSound& sound) {
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back(sound);
    }
    mWake.notify_one();
}

void CWavePlayer::PlayThemeSound(ThemeSoundKind sound) {
    if (!mThemeSounds.Play(CCanberraSounds::EventIDOf(sound))) Beep();
}

void CWavePlayer::Beep() {
    // The cast gives null when there is no application object or one without widgets, and the beep
    // is then skipped.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) QApplication::beep();
}

void CWavePlayer::Run() {
    AlsaCalls alsa;
    bool loaded = false;
    bool tried = false;
    bool reported = false;
    for (;;) {
        SWaveSound sound;
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            // Tested before the queue, so a stop wins over waiting sounds.
            if (mStopping) return;
            sound = std::move(mQueue.front());
            mQueue.pop_front();
        }
        // The library is looked for once, but the output is opened anew for each sound, so a
        // device that appears later is used. The log line is written once at most.
        if (!tried) {
            tried = true;
            loaded = alsa.Load();
        }
        if ((!loaded || !PlayOne(alsa, sound)) && !reported) {
            reported = true;
            LogDiagnostic("no sound output: sounds are not played");
        }
    }
}
