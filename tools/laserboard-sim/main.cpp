// laserboard-sim: plays a laser-tracked board, or with --nimbo a Nimbo board,
// on a pseudo-terminal. It prints the port to open ("serving /dev/pts/N"),
// answers the host's commands, logs them ("rx 80", "rx 88 3c00"), and draws,
// waits and reports as its script and standard input say ("done stroke").

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "SimLaserBoard.h"
#include "SimLinePacer.h"
#include "SimProcess.h"
#include "SimPty.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* kUsage =
    "usage: laserboard-sim [options]\n"
    "Plays a laser-tracked board on a new pseudo-terminal and prints its path.\n"
    "  --nimbo               play the Nimbo board instead\n"
    "  --extents X0,Y0,X1,Y1 the area the board reports (default 100,200,8100,6200)\n"
    "  --width HUNDREDTHS    its physical width (default 7200: 72 inches)\n"
    "  --model N             the model number it reports (default 1)\n"
    "  --boot-loader         start in the boot loader, waiting for a firmware download\n"
    "  --refuse-record N:K   the loader refuses text record N (from 1) K times\n"
    "  --script FILE         run these commands first\n"
    "  --link PATH           also make PATH a symbolic link to the port\n"
    "  --capture FILE        write every byte received to FILE\n"
    "Commands (board units; a report 'done VERB' follows each that sends):\n"
    "  wait CODE [COUNT]     until the host has sent command CODE (hex, e.g. 98) COUNT times\n"
    "  colour red|green|blue|black|eraser|small-eraser\n"
    "  stroke X,Y X,Y ...    a pen-down run of positions, then the pen up\n"
    "  tap X,Y               one position, then the pen up\n"
    "  standby               the board goes to standby on its own\n"
    "  reading F H1,H2,H3,H4 one flatness and one actual-heights reading\n"
    "  sleep MS | quit\n";

// One queued script action. RunSteps tells the kinds apart by which field is set, testing quit,
// waitFor, ms, act and report in that order.
struct Step {
    std::function<void(SimLaserBoard&)> act;  // empty: a wait, a sleep or quit
    std::string report;
    std::string waitFor;
    int count = 1;
    int ms = 0;
    bool quit = false;
};

// endl flushes, so a program reading through a pipe sees each line at once.
void Say(const std::string& line) { std::cout << line << std::endl; }

// Coordinates must fit the 16-bit fields of a position packet, hence 0 to 65535. The caller splits
// at blanks, so a point is written without any: "10,20".
bool ReadPoint(const std::string& text, std::pair<int, int>& point) {
    char comma = 0;
    std::istringstream in(text);
    return bool(in >> point.first >> comma >> point.second) && comma == ',' && point.first >= 0 &&
           point.first < 65536 && point.second >= 0 && point.second < 65536;
}

// -1 marks an unknown name, and also the empty one left when the colour is missing; it cannot be
// mistaken for black, which is 0.
int ColourByte(const std::string& name) {
    if (name == "red") return 1;
    if (name == "green") return 2;
    if (name == "blue") return 3;
    if (name == "eraser") return 0x40;
    if (name == "small-eraser") return 0x41;
    if (name == "black") return 0;
    return -1;
}

// Queues at most one step. A bad line returns false with the reason in error and leaves the queue
// untouched, since the step is only added at the end. Blank lines and lines starting with #
// succeed without adding anything.
bool ParseLine(const std::string& line, std::deque<Step>& steps, std::string& error) {
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb) || verb[0] == '#') return true;
    Step step;
    if (verb == "wait") {
        // Compared as text with the board's log form, so the code must be lower-case hex without a
        // prefix.
        if (!(in >> step.waitFor)) return error = "wait needs a code", false;
        // Reading something that is not a number stores 0, and a count of 0 would be met before
        // the host sent anything.
        if (!(in >> step.count)) step.count = 1;
    } else if (verb == "sleep") {
        // A sleep of 0 is allowed; it matches no branch in RunSteps and is simply removed.
        if (!(in >> step.ms) || step.ms < 0) return error = "sleep needs milliseconds", false;
    } else if (verb == "quit") {
        step.quit = true;
    } else if (verb == "colour") {
        std::string name;
        in >> name;
        const int colour = ColourByte(name);
        if (colour < 0) return error = "unknown colour " + name, false;
        // Captured by value, as the step runs long after this call's locals are gone.
        step.act = [colour](SimLaserBoard& b) { b.SetColour(colour); };
        step.report = "done colour";
    } else if (verb == "stroke" || verb == "tap") {
        std::vector<std::pair<int, int>> points;
        for (std::string word; in >> word;) {
            std::pair<int, int> p;
            if (!ReadPoint(word, p)) return error = "bad point " + word, false;
            points.push_back(p);
        }
        // A tap is a stroke of exactly one point; both run the same code and differ only in their
        // report.
        if (points.empty() || (verb == "tap" && points.size() != 1)) return error = verb + " needs points", false;
        step.act = [points](SimLaserBoard& b) { b.Stroke(points); };
        step.report = "done " + verb;
    } else if (verb == "standby") {
        step.act = [](SimLaserBoard& b) { b.Standby(); };
        step.report = "done standby";
    } else if (verb == "reading") {
        int flatness = 0;
        std::string heights;
        int h[4] = {};
        char c1 = 0, c2 = 0, c3 = 0;
        // The four heights are taken as one word, so they must be written without blanks between
        // them.
        if (!(in >> flatness >> heights)) return error = "reading needs a flatness and four heights", false;
        std::istringstream hin(heights);
        if (!(hin >> h[0] >> c1 >> h[1] >> c2 >> h[2] >> c3 >> h[3])) return error = "bad heights", false;
        step.act = [flatness, h](SimLaserBoard& b) { b.Reading(flatness, h); };
        step.report = "done reading";
    } else {
        return error = "unknown command " + verb, false;
    }
    steps.push_back(step);
    return true;
}

bool ParseOptions(int argc, char** argv, SimLaserOptions& board, std::string& script, std::string& link,
                  std::string& capture) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option whose value is missing matches no branch that needs one and ends in the error
        // at the bottom.
        const bool hasValue = i + 1 < argc;
        if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            std::exit(0);
        } else if (a == "--nimbo") {
            board.nimbo = true;
        } else if (a == "--extents" && hasValue) {
            char c = 0;
            std::istringstream in(argv[++i]);
            if (!(in >> board.x0 >> c >> board.y0 >> c >> board.x1 >> c >> board.y1)) return false;
        } else if (a == "--width" && hasValue) {
            board.widthHundredths = std::atoi(argv[++i]);
        } else if (a == "--boot-loader") {
            board.bootLoader = true;
        } else if (a == "--refuse-record" && hasValue) {
            char c = 0;
            std::istringstream in(argv[++i]);
            // "3:2" makes the loader refuse the third text record twice.
            if (!(in >> board.refuseRecord >> c >> board.refusals) || c != ':') return false;
        } else if (a == "--model" && hasValue) {
            board.model = std::atoi(argv[++i]);
        } else if (a == "--script" && hasValue) {
            script = argv[++i];
        } else if (a == "--link" && hasValue) {
            link = argv[++i];
        } else if (a == "--capture" && hasValue) {
            capture = argv[++i];
        } else {
            std::cerr << "laserboard-sim: bad option or value: " << a << "\n" << kUsage;
            return false;
        }
    }
    return true;
}

// Runs the steps that are due; the milliseconds until one may be (-1: waiting
// for the host or the line).
int RunSteps(std::deque<Step>& steps, SimLaserBoard& board, bool lineBusy, Clock::time_point& sleepUntil, bool& quit) {
    // Strictly in order: a step that is not due holds back all those behind it, and steps that are
    // due run one after another in a single call.
    while (!steps.empty()) {
        Step& s = steps.front();
        // Left in the queue on purpose of order: later calls find it again and set quit again,
        // while main sends what is still pending.
        if (s.quit) {
            quit = true;
            return 0;
        }
        if (!s.waitFor.empty()) {
            // The count runs from the start of the program, not from when this step is reached. If
            // the host has already sent 98 once, "wait 98" passes at once and "wait 98 2" needs
            // one more.
            if (board.TimesReceived(s.waitFor) < s.count) return -1;
        } else if (s.ms > 0) {
            const auto now = Clock::now();
            // The zero time means that no sleep has begun. The deadline is fixed on the first
            // visit, so being woken early by host traffic does not lengthen the sleep.
            if (sleepUntil == Clock::time_point{}) sleepUntil = now + std::chrono::milliseconds(s.ms);
            // The cast cuts off fractions, so 1 is added: with 0.4 ms left the result is 1, not 0,
            // and the main loop does not spin.
            if (now < sleepUntil)
                return int(std::chrono::duration_cast<std::chrono::milliseconds>(sleepUntil - now).count()) + 1;
            // Without this the next sleep would find a past deadline and end immediately.
            sleepUntil = {};
        } else if (s.act) {
            // Waits until earlier output has left, so that packets of two steps never pile up and
            // each report belongs to its own step.
            if (lineBusy || board.HasOutput()) return -1;
            s.act(board);
            // The step stays at the front with act cleared, so the next turn of the loop reaches
            // the report branch. A stroke has output by then and waits there; a colour change
            // sends nothing and is reported at once.
            if (!s.report.empty()) {
                // Reported once the packets are on the line.
                s.act = nullptr;
                continue;
            }
        } else if (!s.report.empty()) {
            if (lineBusy || board.HasOutput()) return -1;
            Say(s.report);
        }
        steps.pop_front();
    }
    return -1;
}

}  // namespace

// Exits with 2 for bad options or a bad script, 1 for a failure while setting up or running, and 0
// after quit or a stop signal.
int main(int argc, char** argv) {
    SimLaserOptions options;
    std::string script, link, captureName;
    if (!ParseOptions(argc, argv, options, script, link, captureName)) return 2;
    SimStopSignals stop;

    std::deque<Step> steps;
    std::string error;
    // The whole script is parsed before the port exists, so a mistake in it ends the run before
    // any "serving" line is printed.
    if (!script.empty()) {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "laserboard-sim: cannot read " << script << "\n";
            return 2;
        }
        for (std::string line; std::getline(in, line);)
            if (!ParseLine(line, steps, error)) {
                std::cerr << "laserboard-sim: " << error << "\n";
                return 2;
            }
    }
    try {
        SimPty pty;
        SimLaserBoard board(options);
        if (!link.empty() && !LinkSimPort("laserboard-sim", link, pty.SlavePath())) return 1;
        std::ofstream capture;
        if (!captureName.empty()) capture.open(captureName, std::ios::binary | std::ios::trunc);
        // Printed after the link is made, so whoever reads this line can open either path.
        Say("serving " + pty.SlavePath());

        // Keeps a read of standard input from blocking the loop, which also has to serve the port.
        fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
        bool stdinOpen = true, quit = false;
        // typed holds input that has no line end yet; pending holds board output not yet written
        // to the port.
        std::string typed, pending;
        Clock::time_point sleepUntil{};
        SimLinePacer pace;
        unsigned char buffer[4096];
        while (!stop.Stopped()) {
            // Runs before TakeOutput so that what a step produces joins pending in the same pass.
            // The line counts as busy while bytes from earlier passes remain.
            int timeout = RunSteps(steps, board, !pending.empty(), sleepUntil, quit);
            for (const std::string& line : board.TakeLog()) Say("rx " + line);
            pending += board.TakeOutput();
            const double perSecond = pty.CharactersPerSecond();
            if (!pending.empty()) {
                // Writes no more than the line speed allows by now, so the host receives the bytes
                // at a serial line's pace rather than all at once.
                const std::size_t room = std::min(pace.Room(Clock::now(), perSecond), pending.size());
                if (room > 0) {
                    const ssize_t n = write(pty.MasterFd(), pending.data(), room);
                    // A write may take fewer bytes or fail; only what was taken is charged to the
                    // pacer and removed, and the rest is tried again on a later pass.
                    if (n > 0) {
                        pace.Took(std::size_t(n));
                        pending.erase(0, std::size_t(n));
                    }
                }
                // Waits for room for up to four bytes rather than waking for each one. If the last
                // bytes have just gone, the wait is 0, so RunSteps gets its turn at once and can
                // print the report.
                const int wait =
                    pending.empty() ? 0 : pace.MsUntilRoomFor(std::min<std::size_t>(pending.size(), 4), perSecond);
                // A negative timeout means no limit, so it must not go into min, where it would
                // win over the real wait.
                timeout = timeout < 0 ? wait : std::min(timeout, wait);
            }
            // By now the board's output has been moved to pending, so quit loses no packets.
            if (quit && pending.empty()) break;
            pollfd fds[2] = {{pty.MasterFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
            // 1500 ms becomes 1 s and 500000000 ns. When timeout is negative this value is not
            // used: the null pointer below waits without limit.
            timespec wait{timeout / 1000, (timeout % 1000) * 1000000L};
            // The stop signals' mask applies only during the wait, which closes the gap between
            // testing Stopped and going to sleep. An interrupted wait is no error; revents are
            // still zero and the loop test runs again.
            if (ppoll(fds, stdinOpen ? 2 : 1, timeout < 0 ? nullptr : &wait, stop.WaitMask()) < 0 && errno != EINTR)
                throw std::runtime_error("poll failed");
            if (fds[0].revents & POLLIN) {
                const ssize_t n = read(pty.MasterFd(), buffer, sizeof buffer);
                if (n > 0) {
                    // Written raw, before any framing, and flushed at each read so that the file
                    // can be followed while the program runs.
                    if (capture) capture.write(reinterpret_cast<char*>(buffer), n).flush();
                    board.Receive(buffer, std::size_t(n));
                }
            }
            // A closed pipe may report only POLLHUP. The read then returns 0 and standard input is
            // no longer polled, or the loop would spin; the board goes on serving the host.
            if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
                const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
                if (n == 0) stdinOpen = false;
                if (n > 0) typed.append(reinterpret_cast<char*>(buffer), std::size_t(n));
                // Takes whole lines only and keeps an unfinished tail for the next read. A bad
                // line typed here is reported and skipped, while one in the script file ends the
                // program.
                for (std::size_t end; (end = typed.find('\n')) != std::string::npos; typed.erase(0, end + 1))
                    if (!ParseLine(typed.substr(0, end), steps, error)) Say("error " + error);
            }
        }
        if (!link.empty()) unlink(link.c_str());
    } catch (const std::exception& e) {
        std::cerr << "laserboard-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
