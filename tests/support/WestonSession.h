// A Wayland compositor of the test's own: weston with its X11 back end inside
// an Xvfb of its own, so that xdotool can move and click its pointer, and its
// socket in a private XDG_RUNTIME_DIR. It renders with pixman, so that its
// screenshots (weston-screenshooter) hold the pixels shown.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../app/program/ProgramRun.h"
#include "XvfbServer.h"

class WestonSession {
public:
    WestonSession(int inWidth, int inHeight) : mWidth(inWidth), mHeight(inHeight) {
        for (const char* tool : {"weston", "weston-screenshooter", "Xvfb", "xdotool"}) {
            if (std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) != 0) {
                mWhyNot = std::string(tool) + " is missing (tools/setup-debian installs it)";
                return;
            }
        }
        try {
            mX = std::make_unique<XvfbServer>(std::to_string(inWidth) + "x" + std::to_string(inHeight));
        } catch (const std::exception& e) {
            mWhyNot = e.what();
            return;
        }
        char folder[] = "/tmp/corvane-weston-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            mWhyNot = "no private runtime folder";
            return;
        }
        mRuntimeDir = folder;
        chmod(folder, 0700);
        mWeston = std::make_unique<ProgramTest::RunningProgram>(
            std::vector<std::string>{"weston", "--backend=x11-backend.so", "--use-pixman", "--debug",
                                     "--socket=" + mSocket, "--width=" + std::to_string(inWidth),
                                     "--height=" + std::to_string(inHeight), "--idle-time=0", "--no-config"},
            ProgramTest::EnvironmentWith(
                {{"DISPLAY", mX->Display()}, {"XDG_RUNTIME_DIR", mRuntimeDir.string()}, {"WAYLAND_DISPLAY", ""}}),
            mRuntimeDir);
        // Ready once a screenshot shows the desktop: the shell has drawn its panel.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && mWeston->Started() && !mWeston->Exited()) {
            if (std::filesystem::exists(mRuntimeDir / mSocket) && !Screenshot().empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        mWhyNot = "weston did not start: " + ReadLog();
        mWeston.reset();
    }
    ~WestonSession() {
        mWeston.reset();
        mX.reset();
        if (!mRuntimeDir.empty()) std::filesystem::remove_all(mRuntimeDir);
    }
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    bool Ready() const { return mWhyNot.empty(); }
    const std::string& WhyNot() const { return mWhyNot; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // The environment a Qt program needs to show its windows here.
    std::map<std::string, std::string> QtEnvironment() const {
        return {{"QT_QPA_PLATFORM", "wayland"},
                {"WAYLAND_DISPLAY", mSocket},
                {"XDG_RUNTIME_DIR", mRuntimeDir.string()},
                {"DISPLAY", ""}};
    }
    void UseInThisProcess() const {
        for (const auto& [name, value] : QtEnvironment()) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
    }

    // The PNG file of what the output shows now; empty when none could be taken.
    std::filesystem::path Screenshot() const {
        const std::filesystem::path folder = mRuntimeDir / "shots";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string command = "cd '" + folder.string() + "' && XDG_RUNTIME_DIR='" + mRuntimeDir.string() +
                                    "' WAYLAND_DISPLAY=" + mSocket + " weston-screenshooter > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return {};
        for (const auto& entry : std::filesystem::directory_iterator(folder)) return entry.path();
        return {};
    }

    // A click of the pointer at a place of the output, through the X server weston shows its output in.
    void Click(int inX, int inY) const {
        const std::string command = "DISPLAY=" + mX->Display() + " xdotool mousemove " + std::to_string(inX) + " " +
                                    std::to_string(inY) + " click 1 > /dev/null 2>&1";
        (void)std::system(command.c_str());
    }

    // Keys typed into the compositor's focused window, as xdotool names them ("ctrl+f").
    void Key(const std::string& inKeys) const {
        const std::string command = "DISPLAY=" + mX->Display() + " xdotool key " + inKeys + " > /dev/null 2>&1";
        (void)std::system(command.c_str());
    }

    // The end of what weston logged.
    std::string ReadLog() const {
        const std::string text = mWeston != nullptr ? mWeston->ErrorSoFar() : std::string();
        return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
    }

private:
    int mWidth;
    int mHeight;
    std::string mWhyNot;
    std::unique_ptr<XvfbServer> mX;
    std::filesystem::path mRuntimeDir;
    std::string mSocket = "corvane-test";
    std::unique_ptr<ProgramTest::RunningProgram> mWeston;
};
