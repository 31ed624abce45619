// touchboard-sim: plays a touch board on a pseudo-terminal. It prints the
// port to open ("serving /dev/pts/N"), answers the host's commands, logs them
// ("rx ..."), and draws, presses and waits as its script and standard input say.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>

#include "SimBoard.h"
#include "SimLinePacer.h"
#include "SimProcess.h"
#include "SimPty.h"
#include "SimScript.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* kUsage =
    "usage: touchboard-sim [options]\n"
    "Plays a touch board on a new pseudo-terminal and prints its path; open that\n"
    "path as the board's port. Commands come from --script, then standard input.\n"
    "  --model TEXT        reply to UT (default VB; Q2 panel, VO light-sensing, QO both)\n"
    "  --size WxH          board size in inches (default 63x45: the 4 x 6 foot board)\n"
    "  --extents X0,Y0,X1,Y1   raw writing area (default 1000,600,16000,16000)\n"
    "  --record HEX        the 24-byte information record as 48 hex digits\n"
    "  --wireless-down     answer GW with the link down\n"
    "  --sensor-image FILE the light sensors read this PPM picture (read anew for each reading)\n"
    "  --sensor-screen     the light sensors read the X display's screen ($DISPLAY)\n"
    "  --projection L,T,R,B  the part of that picture that covers the writing area\n"
    "                      (default: all of it); or X,Y four times: the picture points on the\n"
    "                      writing area's top-left, top-right, bottom-right and bottom-left\n"
    "                      corners, as a keystoned projector puts them\n"
    "  --interval MS       pause after each pen sample (default 5); the line's speed\n"
    "                      (9600 baud unless the host sets another) limits it too\n"
    "  --report-times      end each report with ' at NS': the monotonic clock, in\n"
    "                      nanoseconds, just before the last bytes before it went onto\n"
    "                      the line (so a time from it is never short, however late the\n"
    "                      simulator runs after its write)\n"
    "  --script FILE       run these commands first\n"
    "  --link PATH         also make PATH a symbolic link to the port\n"
    "  --capture FILE      write every byte received to FILE\n"
    "  -h, --help          this text and the command list\n";

struct Options {
    SimBoardOptions board;
    int intervalMs = 5;
    bool reportTimes = false;
    std::string script;
    std::string link;
    std::string capture;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it. With none left, or
        // when the setter in the same condition refuses the value, the chain falls through to the
        // final else; a still holds the option's name for the message.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            std::cout << kUsage << ScriptHelp() << "\n";
            std::exit(0);
        } else if (a == "--model" && value(v) && !v.empty() && v.size() < 1000) {
            o.board.model = v;
        } else if (a == "--size" && value(v) && o.board.geometry.SetSize(v)) {
        } else if (a == "--extents" && value(v) && o.board.geometry.SetExtents(v)) {
        } else if (a == "--record" && value(v) && o.board.geometry.SetRecordHex(v)) {
        } else if (a == "--sensor-image" && value(v)) {
            o.board.picture = MakeImageFilePicture(v);
        } else if (a == "--sensor-screen") {
            o.board.picture = MakeScreenPicture();
        } else if (a == "--projection" && value(v)) {
            SimProjection projection;
            if (!projection.Set(v)) {
                std::cerr << "touchboard-sim: bad projection " << v << "\n";
                return false;
            }
            o.board.projection = projection;
        } else if (a == "--wireless-down") {
            o.board.wirelessUp = false;
        } else if (a == "--interval" && value(v)) {
            o.intervalMs = std::atoi(v.c_str());
            if (o.intervalMs < 0 || o.intervalMs > 10000) return false;
        } else if (a == "--report-times") {
            o.reportTimes = true;
        } else if (a == "--script" && value(o.script)) {
        } else if (a == "--link" && value(o.link)) {
        } else if (a == "--capture" && value(o.capture)) {
        } else {
            std::cerr << "touchboard-sim: bad option or value: " << a << "\n" << kUsage;
            return false;
        }
    }
    return true;
}

void Say(const std::string& line) {
    std::cout << line << std::endl;  // flushed: tests and users read it line by line
}

// Runs the steps that are due; returns the milliseconds until the next one
// may be due (-1: waiting for input, or for the line when waitsForLine is set).
// A board makes its next packet only once its line has carried the last one,
// as a real board samples no faster than its line runs and keeps no backlog:
// so the replies to the host's commands go out between packets, not behind a
// whole stroke. A report waits likewise, so "done stroke" means that the
// stroke's bytes are with the host; reportSuffix ends every report.
int RunSteps(std::deque<SimStep>& steps, SimBoard& board, bool lineBusy, Clock::time_point& sleepUntil, bool& quit,
             bool& waitsForLine, const std::string& reportSuffix) {
    waitsForLine = false;
    while (!steps.empty()) {
        // A step leaves the queue only when it has finished; one that must wait returns from here
        // and is tried again on the next call.
        SimStep& s = steps.front();
        // Sleep steps do not wait for the line. A pause starts as soon as its sample has been
        // made, so pause and sending time overlap and the longer one sets the pace.
        if ((s.kind == SimStep::Kind::Act || s.kind == SimStep::Kind::Report) && (lineBusy || board.HasOutput())) {
            waitsForLine = true;
            return -1;
        }
        switch (s.kind) {
            case SimStep::Kind::Act:
                s.act(board);
                break;
            case SimStep::Kind::Sleep: {
                auto now = Clock::now();
                // The zero time point means no sleep is running. The deadline is fixed on the
                // first visit and kept by the caller, so coming back early, say for a host
                // command, does not start the pause again.
                if (sleepUntil == Clock::time_point{}) sleepUntil = now + std::chrono::milliseconds(s.ms);
                if (now < sleepUntil) {
                    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(sleepUntil - now).count();
                    // The cast drops the fraction: with 4.7 ms left it gives 4, and the added 1
                    // makes the wait 5 rather than waking too soon.
                    return int(left) + 1;
                }
                // Without this reset the next Sleep would find a deadline already past and end at
                // once.
                sleepUntil = {};
                break;
            }
            case SimStep::Kind::WaitFor:
                // No timeout is needed: bytes from the host wake the poll, and the count is
                // checked again then.
                if (board.TimesReceived(s.text) < s.count) return -1;
                break;
            case SimStep::Kind::Report:
                Say(s.text + reportSuffix);
                break;
            case SimStep::Kind::Quit:
                // The step stays at the front, so each later call ends here as well: nothing
                // queued behind it runs, and its "done quit" is not printed.
                quit = true;
                return 0;
        }
        steps.pop_front();
    }
    return -1;
}

bool AddLine(const std::string& line, const Options& o, std::deque<SimStep>& steps) {
    std::vector<SimStep> parsed;
    std::string error;
    if (!ParseScriptLine(line, o.board.geometry, o.intervalMs, parsed, error)) {
        Say("error " + error);
        return false;
    }
    steps.insert(steps.end(), parsed.begin(), parsed.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    SimStopSignals stop;

    std::deque<SimStep> steps;
    if (!o.script.empty()) {
        std::ifstream script(o.script);
        if (!script) {
            std::cerr << "touchboard-sim: cannot read " << o.script << "\n";
            return 2;
        }
        // The whole script is parsed before the port exists, so a bad line ends the program with 2
        // before "serving" is printed.
        for (std::string line; std::getline(script, line);)
            if (!AddLine(line, o, steps)) return 2;
    }

    try {
        SimPty pty;
        SimBoard board(o.board);
        if (!o.link.empty() && !LinkSimPort("touchboard-sim", o.link, pty.SlavePath())) return 1;
        std::ofstream capture;
        if (!o.capture.empty()) capture.open(o.capture, std::ios::binary | std::ios::trunc);

        // Printed after the link is in place, so a reader who waits for this line can open either
        // path.
        Say("serving " + pty.SlavePath());
        std::cerr << "touchboard-sim: " << o.board.geometry.widthInches << " x " << o.board.geometry.heightInches
                  << " inch board, model " << o.board.model << ", on " << pty.SlavePath()
                  << (o.link.empty() ? "" : " (" + o.link + ")") << "; type 'help' for commands\n";

        fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
        bool stdinOpen = true;
        bool quit = false;
        std::string typed, pending;
        // In the first two a zero time point means not set. lastWrite stays zero until bytes have
        // gone out, so a report before that ends in " at 0" when times are on.
        Clock::time_point sleepUntil{}, quitDeadline{}, lastWrite{};
        unsigned char buffer[4096];
        SimLinePacer pace;

        // One round runs the due steps, gathers the board's log and output, writes what the pace
        // allows, waits in ppoll, then takes in host bytes and typed lines. Whatever those reads
        // cause is acted on at the start of the next round.
        while (!stop.Stopped()) {
            bool waitsForLine = false;
            // Built before RunSteps, from the write of an earlier round. That is the right one,
            // since a report runs only when nothing is pending.
            const std::string reportSuffix =
                o.reportTimes ? " at " + std::to_string(std::chrono::nanoseconds(lastWrite.time_since_epoch()).count())
                              : std::string();
            int timeout = RunSteps(steps, board, !pending.empty(), sleepUntil, quit, waitsForLine, reportSuffix);
            for (const std::string& line : board.TakeLog()) Say("rx " + line);
            pending += board.TakeOutput();
            // What the board sends goes out at the line's pace, not at once.
            const double perSecond = pty.CharactersPerSecond();
            bool hostFull = false;
            if (!pending.empty()) {
                const std::size_t room = std::min(pace.Room(Clock::now(), perSecond), pending.size());
                if (room > 0) {
                    const Clock::time_point writing = Clock::now();
                    ssize_t n = write(pty.MasterFd(), pending.data(), room);
                    if (n > 0) {
                        lastWrite = writing;
                        pace.Took(std::size_t(n));
                        pending.erase(0, std::size_t(n));
                    }
                    // True after a short write and after a failed one, where n is -1. The cast
                    // keeps the comparison signed; unsigned, -1 would count as the largest number.
                    hostFull = n < ssize_t(room);
                }
            }
            if (!pending.empty() && !hostFull) {
                // Wake when a whole packet fits, not for every character.
                const int wait = pace.MsUntilRoomFor(std::min<std::size_t>(pending.size(), 5), perSecond);
                // A negative timeout means wait without limit, so std::min alone would let -1 beat
                // a real wait.
                timeout = timeout < 0 ? wait : std::min(timeout, wait);
            }
            // A step held back for the line runs as soon as the line has room.
            if (waitsForLine && pending.empty()) timeout = 0;
            // Closing the master hangs the line up and throws away what the host
            // has not read yet, so a quit lingers (up to two seconds) until it has.
            if (quit && pending.empty()) {
                // Set once, in the first quitting round with everything written, so the two
                // seconds do not start anew each time.
                if (quitDeadline == Clock::time_point{}) quitDeadline = Clock::now() + std::chrono::seconds(2);
                if (pty.UnreadByHost() == 0 || Clock::now() > quitDeadline) break;
            }

            // POLLOUT is asked for only when the last write fell short: a terminal with room is
            // writable all the time, and the poll would return at once, over and over.
            pollfd fds[2] = {{pty.MasterFd(), short(POLLIN | (hostFull ? POLLOUT : 0)), 0}, {STDIN_FILENO, POLLIN, 0}};
            // At end of input stdin stays readable, so polling it further would make the loop
            // spin. After a quit, typed commands would no longer run.
            int count = stdinOpen && !quit ? 2 : 1;
            // The poll does not tell when the host has read its bytes, so UnreadByHost is asked
            // again about every 20 ms.
            if (quit) timeout = 20;
            timespec wait{timeout / 1000, (timeout % 1000) * 1000000L};
            // ppoll applies the signal mask only while it waits. After an interrupting signal the
            // revents are still 0, so nothing is read and the loop goes back to Stopped().
            if (ppoll(fds, nfds_t(count), timeout < 0 ? nullptr : &wait, stop.WaitMask()) < 0 && errno != EINTR)
                throw std::runtime_error("poll failed");

            if (fds[0].revents & POLLIN) {
                ssize_t n = read(pty.MasterFd(), buffer, sizeof buffer);
                if (n > 0) {
                    if (capture) capture.write(reinterpret_cast<char*>(buffer), n).flush();
                    board.Receive(buffer, std::size_t(n));
                }
            }
            // When the other end of a pipe closes, poll may report POLLHUP without POLLIN; the
            // read then returns 0 and input ends.
            if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP))) {
                ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
                if (n == 0) {
                    stdinOpen = false;  // keep serving the script's board until stopped
                } else if (n > 0) {
                    typed.append(reinterpret_cast<char*>(buffer), std::size_t(n));
                    // One read may bring several lines or part of one. "tap 5,5", a newline and
                    // "sle" queue the tap and keep "sle" until its own newline arrives.
                    for (std::size_t end; (end = typed.find('\n')) != std::string::npos;) {
                        // The result is ignored: a bad typed line prints its error and the
                        // simulator goes on, while one in the script ends the program.
                        AddLine(typed.substr(0, end), o, steps);
                        typed.erase(0, end + 1);
                    }
                }
            }
        }
        if (!o.link.empty()) {
            char target[4096];
            ssize_t n = readlink(o.link.c_str(), target, sizeof target - 1);
            // Removes the link only if it still points at this port, as another run may have taken
            // the path over. readlink adds no terminator, so the length comes from n.
            if (n > 0 && std::string(target, std::size_t(n)) == pty.SlavePath()) unlink(o.link.c_str());
        }
    } catch (const std::exception& e) {
        std::cerr << "touchboard-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
