// A Wayland compositor of the test's own: weston with its X11 back end inside
// an Xvfb of its own, so that xdotool can move and click its pointer, and its
// socket in a private XDG_RUNTIME_DIR. It renders with pixman, so that its
// screenshots (weston-screenshooter) hold the pixels shown. With XWayland it
// also runs an X server for X programs, with weston's own window manager.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "XvfbServer.h"

class WestonSession {
public:
    enum class EXServer { None, XWayland };
    // What weston logs: its messages, or also every request and event of its clients.
    enum class ELog { Messages, MessagesAndProtocol };

    WestonSession(int inWidth, int inHeight, EXServer inXServer = EXServer::None, ELog inLog = ELog::Messages)
        : mWidth(inWidth), mHeight(inHeight), mXServer(inXServer) {
        std::vector<const char*> tools{"weston", "weston-screenshooter", "Xvfb", "xdotool"};
        if (inXServer == EXServer::XWayland) tools.push_back("Xwayland");
        for (const char* tool : tools) {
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
        // The desktop fades in from black after its start: a screenshot meanwhile shows every pixel a shade off,
        // and two of them in a row may agree all the same. Without the fade the first picture is the last.
        const std::filesystem::path config = mRuntimeDir / "weston.ini";
        std::ofstream(config) << "[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n";
        std::vector<std::string> command{"weston",
                                         "--backend=x11-backend.so",
                                         "--use-pixman",
                                         "--debug",
                                         "--socket=" + mSocket,
                                         "--width=" + std::to_string(inWidth),
                                         "--height=" + std::to_string(inHeight),
                                         "--idle-time=0",
                                         "--config=" + config.string()};
        if (inXServer == EXServer::XWayland) command.push_back("--xwayland");
        std::string scopes = "--logger-scopes=log";
        if (inLog == ELog::MessagesAndProtocol) scopes += std::string(",") + kProtocolScope;
        if (inXServer == EXServer::XWayland) scopes += std::string(",") + kWindowManagerScope;
        command.push_back(scopes);
        mWeston = std::make_unique<ProgramTest::RunningProgram>(
            command,
            ProgramTest::EnvironmentWith(
                {{"DISPLAY", mX->Display()}, {"XDG_RUNTIME_DIR", mRuntimeDir.string()}, {"WAYLAND_DISPLAY", ""}}),
            mRuntimeDir);
        // Ready once a screenshot shows the desktop: the shell has drawn its panel.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && mWeston->Started() && !mWeston->Exited()) {
            if (std::filesystem::exists(mRuntimeDir / mSocket) && !Screenshot().empty() &&
                (inXServer == EXServer::None || !XWaylandDisplay().empty()))
                return;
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
    // The X display XWayland serves (":N"), as weston logged it; empty without one.
    std::string XWaylandDisplay() const {
        static constexpr char kListening[] = "xserver listening on display ";
        const std::string log = mWeston != nullptr ? mWeston->ErrorSoFar() : std::string();
        const size_t at = log.find(kListening);
        if (at == std::string::npos) return {};
        const size_t start = at + sizeof kListening - 1;
        return log.substr(start, log.find_first_of(" \n", start) - start);
    }
    // The environment a Qt program needs to show its windows through XWayland.
    std::map<std::string, std::string> QtXEnvironment() const {
        return {{"QT_QPA_PLATFORM", "xcb"},
                {"DISPLAY", XWaylandDisplay()},
                {"XDG_RUNTIME_DIR", mRuntimeDir.string()},
                {"WAYLAND_DISPLAY", ""}};
    }
    void UseInThisProcess() const { Use(QtEnvironment()); }
    void UseXWaylandInThisProcess() const { Use(QtXEnvironment()); }
    static void Use(const std::map<std::string, std::string>& inEnvironment) {
        for (const auto& [name, value] : inEnvironment) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
    }

    // The PNG file of what the output shows now; empty when none could be taken.
    std::filesystem::path Screenshot() const {
        return ScreenshotWhile([](const auto& inTaken) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!inTaken() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
    }
    // The same, taken while inRunUntil runs the caller's event loop until the predicate it is given holds: a
    // program of this process goes on drawing meanwhile, and no fixed span of its loop stands for the shot.
    template <class RunUntil>
    std::filesystem::path ScreenshotWhile(RunUntil inRunUntil) const {
        const std::filesystem::path folder = mRuntimeDir / "shots";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path png = folder / "shot.png";
        ProgramTest::RunningProgram shooter(
            {"sh", "-c", "cd '" + folder.string() + "' && weston-screenshooter && mv wayland-screenshot*.png shot.png"},
            ProgramTest::EnvironmentWith({{"XDG_RUNTIME_DIR", mRuntimeDir.string()}, {"WAYLAND_DISPLAY", mSocket}}),
            folder);
        inRunUntil([&] { return shooter.Exited(); });
        return shooter.Exited() && std::filesystem::exists(png) ? png : std::filesystem::path();
    }

    // A click of the pointer at a place of the output, through the X server weston shows its output in.
    void Click(int inX, int inY) const {
        (void)std::system((PointerTo(inX, inY) + " click 1 > /dev/null 2>&1").c_str());
    }

    // A drag with the pointer from one place of the output to another. A press on a title bar of XWayland's
    // reaches weston's window manager through the X server, and only then does the move take the pointer: with
    // XWayland the pointer moves once the window manager has had the press.
    void Drag(int inFromX, int inFromY, int inToX, int inToY) const {
        const int pressesBefore = WindowManagerPresses();
        (void)std::system((PointerTo(inFromX, inFromY) + " mousedown 1 > /dev/null 2>&1").c_str());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (mXServer == EXServer::XWayland && WindowManagerPresses() == pressesBefore &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string command = "DISPLAY=" + mX->Display() + " xdotool";
        for (int step = 1; step <= 4; ++step) {
            command += " mousemove " + std::to_string(inFromX + (inToX - inFromX) * step / 4) + " " +
                       std::to_string(inFromY + (inToY - inFromY) * step / 4);
        }
        command += " mouseup 1 > /dev/null 2>&1";
        (void)std::system(command.c_str());
    }

    // Keys typed into the compositor's focused window, as xdotool names them ("ctrl+f").
    void Key(const std::string& inKeys) const {
        const std::string command = "DISPLAY=" + mX->Display() + " xdotool key " + inKeys + " > /dev/null 2>&1";
        (void)std::system(command.c_str());
    }

    // The end of what weston logged, its clients' requests and events left out.
    std::string ReadLog() const {
        std::string text;
        ForEachLogLine([&](const std::string& inLine) {
            if (!InScope(inLine, kProtocolScope) && !InScope(inLine, kWindowManagerScope)) text += inLine + '\n';
        });
        return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
    }

    // The titles the clients' windows asked the compositor to show, in the order asked; only where the protocol
    // is logged.
    std::vector<std::string> TitlesAsked() const {
        static constexpr char kSetTitle[] = ".set_title(\"";
        std::vector<std::string> titles;
        ForEachLogLine([&](const std::string& inLine) {
            const size_t at = inLine.find(kSetTitle);
            if (!InScope(inLine, kProtocolScope) || at == std::string::npos) return;
            const size_t start = at + sizeof kSetTitle - 1;
            titles.push_back(inLine.substr(start, inLine.rfind("\")") - start));
        });
        return titles;
    }

    // Whether the compositor gave the keyboard to a window once a client had asked for one titled inTitle; only
    // where the protocol is logged.
    bool KeyboardGivenAfterTitle(const std::string& inTitle) const {
        const std::string asked = ".set_title(\"" + inTitle + "\")";
        bool titled = false, given = false;
        ForEachLogLine([&](const std::string& inLine) {
            if (!InScope(inLine, kProtocolScope)) return;
            given = given || (titled && inLine.find("wl_keyboard@") != std::string::npos &&
                              inLine.find(".enter(") != std::string::npos);
            titled = titled || inLine.find(asked) != std::string::npos;
        });
        return given;
    }
    // How many times the clients committed a surface's state, a frame drawn among them; only where the protocol
    // is logged.
    int Commits() const {
        int commits = 0;
        ForEachLogLine([&](const std::string& inLine) {
            commits += InScope(inLine, kProtocolScope) && inLine.find(".commit()") != std::string::npos;
        });
        return commits;
    }

private:
    static constexpr char kProtocolScope[] = "proto";
    // What weston's window manager for XWayland gets from the X server.
    static constexpr char kWindowManagerScope[] = "xwm-wm-x11";

    static bool InScope(const std::string& inLine, const char* inScope) {
        return inLine.find(std::string("[") + inScope + "]") != std::string::npos;
    }
    // How many presses of the pointer's button the window manager for XWayland has had.
    int WindowManagerPresses() const {
        int presses = 0;
        ForEachLogLine([&](const std::string& inLine) {
            presses += InScope(inLine, kWindowManagerScope) && inLine.find("XCB_BUTTON_PRESS") != std::string::npos;
        });
        return presses;
    }

    template <class Each>
    void ForEachLogLine(Each inEach) const {
        std::istringstream log(mWeston != nullptr ? mWeston->ErrorSoFar() : std::string());
        for (std::string line; std::getline(log, line);) inEach(line);
    }

    // The xdotool command that takes weston's pointer to a place of the output. Weston moves its pointer by
    // how far the X pointer moved, and the two need not agree at first: the X pointer starts in the middle of
    // the screen, weston's where it last saw one, which may be the top-left corner, on the panel's launcher.
    // A move to where the X pointer already is moves neither. So the pointer goes to one corner and then to
    // the other, where both stop at the edge and agree from then on.
    std::string PointerTo(int inX, int inY) const {
        return "DISPLAY=" + mX->Display() + " xdotool mousemove 0 0 mousemove " + std::to_string(mWidth - 1) + " " +
               std::to_string(mHeight - 1) + " mousemove " + std::to_string(inX) + " " + std::to_string(inY);
    }

    int mWidth;
    int mHeight;
    EXServer mXServer;
    std::string mWhyNot;
    std::unique_ptr<XvfbServer> mX;
    std::filesystem::path mRuntimeDir;
    std::string mSocket = "corvane-test";
    std::unique_ptr<ProgramTest::RunningProgram> mWeston;
};
