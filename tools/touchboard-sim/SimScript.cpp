/*
 * Turns one command line into queued steps without touching the board: the board calls sit in
 * closures that run later, when main's loop reaches them. The line is cut at '#', split into words
 * and matched on its first word; pen commands expand into samples with pauses between them. Steps
 * gather in a local list and reach the caller's list only once the whole line is accepted.
 * Accepted commands other than help get a closing "done" step, which lets a reader of the output
 * tell when a command has been played.
 */
#include "SimScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "SimLayout.h"

namespace {

// The whole text must be a decimal number: "12px" stops strtol at 'p' and fails. The limit of one
// million either way also turns away numbers too long for a long, which strtol clamps. value is
// written only on success.
bool ParseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != 0 || v < -1000000 || v > 1000000) return false;
    value = int(v);
    return true;
}

// Splits at the first comma, so "1,2,3" fails because the rest, "2,3", is no integer. p may hold
// new numbers even when the result is false.
bool ParsePoint(const std::string& text, SimPoint& p) {
    auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    if (!ParseInt(text.substr(0, comma), p.x) || !ParseInt(text.substr(comma + 1), p.y)) return false;
    return p.x >= 0 && p.x <= 16383 && p.y >= 0 && p.y <= 16383;
}

SimStep Act(std::function<void(SimBoard&)> act) {
    SimStep s;
    s.act = std::move(act);
    return s;
}

SimStep Sleep(int ms) {
    SimStep s;
    s.kind = SimStep::Kind::Sleep;
    s.ms = ms;
    return s;
}

// Captures by value because the step runs after the parser has returned. With an interval of 0 no
// Sleep is queued, and only the line's pace separates the samples.
void Sample(std::vector<SimStep>& out, bool down, SimPoint p, int intervalMs) {
    out.push_back(Act([=](SimBoard& b) { b.PenSample(down, p.x, p.y); }));
    if (intervalMs > 0) out.push_back(Sleep(intervalMs));
}

// Pen-down samples along the path, no two more than 100 raw units apart, then
// the pen-up at its end.
void Stroke(std::vector<SimStep>& out, const std::vector<SimPoint>& path, int intervalMs) {
    // path must not be empty; ParseScriptLine checks that before it calls.
    Sample(out, true, path.front(), intervalMs);
    for (std::size_t i = 1; i < path.size(); ++i) {
        SimPoint a = path[i - 1], b = path[i];
        // Rounds the longer axis distance up to hundreds: 250 units give (250 + 99) / 100 = 3
        // steps, at 83, 166 and 250. The 1 in the max gives a repeated point one step, so it still
        // yields a sample.
        int steps = (std::max({std::abs(b.x - a.x), std::abs(b.y - a.y), 1}) + 99) / 100;
        for (int k = 1; k <= steps; ++k)
            Sample(out, true, {a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps}, intervalMs);
    }
    Sample(out, false, path.back(), intervalMs);
}

}  // namespace

bool ParseScriptLine(const std::string& line, const SimGeometry& geometry, int intervalMs, std::vector<SimStep>& steps,
                     std::string& error) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.empty()) return true;
    const std::string& verb = w[0];
    std::vector<SimStep> out;

    if (verb == "stroke") {
        std::vector<SimPoint> path;
        for (std::size_t i = 1; i < w.size(); ++i) {
            SimPoint p;
            // Sets the message, then returns false through the comma operator. The caller's steps
            // are still untouched, because only local lists have been filled.
            if (!ParsePoint(w[i], p)) return error = "bad point '" + w[i] + "' (raw x,y from 0 to 16383)", false;
            path.push_back(p);
        }
        if (path.empty()) return error = "stroke needs at least one point x,y", false;
        Stroke(out, path, intervalMs);
    } else if (verb == "down" || verb == "up" || verb == "tap") {
        SimPoint p;
        if (w.size() != 2 || !ParsePoint(w[1], p)) return error = verb + " needs one point x,y", false;
        // down sends just the pen-down sample, up just the pen-up, and tap passes both tests.
        if (verb != "up") Sample(out, true, p, intervalMs);
        if (verb != "down") Sample(out, false, p, intervalMs);
    } else if (verb == "button") {
        if (w.size() != 2) return error = "button needs a name: " + StripButtonNames(), false;
        auto p = StripButtonPoint(geometry, w[1]);
        if (!p) return error = "this board has no strip button '" + w[1] + "'", false;
        Sample(out, true, *p, intervalMs);
        Sample(out, true, *p, intervalMs);
        Sample(out, false, *p, intervalMs);
    } else if (verb == "remote") {
        auto code = w.size() >= 2 ? RemoteButtonCode(w[1]) : std::nullopt;
        // Stays 0 when the line names no device.
        int device = 0;
        if (!code || w.size() > 3 || (w.size() == 3 && (!ParseInt(w[2], device) || device < 0 || device > 3)))
            return error = "remote needs a button (" + RemoteButtonNames() + " or a code) and a device 0-3", false;
        out.push_back(Act([=](SimBoard& b) { b.RemoteButton(*code, device); }));
    } else if (verb == "pad") {
        int dx = 0, dy = 0;
        if (w.size() < 3 || !ParseInt(w[1], dx) || !ParseInt(w[2], dy) || dx < -64 || dx > 63 || dy < -64 || dy > 63)
            return error = "pad needs dx and dy from -64 to 63, then optional 'left' and 'right'", false;
        bool left = false, right = false;
        for (std::size_t i = 3; i < w.size(); ++i) {
            if (w[i] == "left")
                left = true;
            else if (w[i] == "right")
                right = true;
            else
                return error = "pad buttons are 'left' and 'right'", false;
        }
        out.push_back(Act([=](SimBoard& b) { b.TouchPad(dx, dy, left, right, 0); }));
    } else if (verb == "wireless") {
        if (w.size() != 2 || (w[1] != "up" && w[1] != "down")) return error = "wireless up|down", false;
        bool up = w[1] == "up";
        out.push_back(Act([=](SimBoard& b) { b.SetWireless(up); }));
    } else if (verb == "calpoint") {
        if (w.size() != 2 || (w[1] != "ok" && w[1] != "fail")) return error = "calpoint ok|fail", false;
        bool ok = w[1] == "ok";
        out.push_back(Act([=](SimBoard& b) { b.CalibrationPoint(ok); }));
    } else if (verb == "silent") {
        if (w.size() != 1) return error = "silent takes nothing", false;
        out.push_back(Act([](SimBoard& b) { b.SetSilent(true); }));
    } else if (verb == "sleep") {
        int ms = 0;
        // ParseInt's limit caps a sleep at 1000000 ms, just under 17 minutes.
        if (w.size() != 2 || !ParseInt(w[1], ms) || ms < 0) return error = "sleep needs milliseconds", false;
        out.push_back(Sleep(ms));
    } else if (verb == "wait") {
        SimStep s;
        s.kind = SimStep::Kind::WaitFor;
        if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && (!ParseInt(w[2], s.count) || s.count < 1)))
            return error = "wait needs a command (such as GP5) and an optional count", false;
        s.text = w[1];
        out.push_back(s);
    } else if (verb == "quit") {
        SimStep s;
        s.kind = SimStep::Kind::Quit;
        out.push_back(s);
    } else if (verb == "help") {
        SimStep s;
        s.kind = SimStep::Kind::Report;
        s.text = ScriptHelp();
        out.push_back(s);
        // Returns early so that the help text is not followed by "done help".
        steps.insert(steps.end(), out.begin(), out.end());
        return true;
    } else {
        return error = "unknown command '" + verb + "' (try 'help')", false;
    }
    // RunSteps holds a Report until the line is empty, so this one comes after the command's own
    // bytes have been written.
    SimStep done;
    done.kind = SimStep::Kind::Report;
    done.text = "done " + verb;
    out.push_back(done);
    steps.insert(steps.end(), out.begin(), out.end());
    return true;
}

// Ends without a newline, since Say and ParseOptions each add one.
std::string ScriptHelp() {
    return "commands (raw coordinates 0-16383, y grows upward):\n"
           "  stroke X,Y X,Y ...     draw a line through the points, then lift the pen\n"
           "  tap X,Y | down X,Y | up X,Y\n"
           "  button NAME            press a strip button: " +
           StripButtonNames() +
           "\n"
           "  remote NAME [DEVICE]   press a remote button: " +
           RemoteButtonNames() +
           "\n"
           "  pad DX DY [left] [right]   touch-pad motion, -64 to 63\n"
           "  wireless up|down       what the board answers to GW\n"
           "  calpoint ok|fail       answer one point of a hardware calibration\n"
           "  silent                 stop answering and sending, as a board that came loose\n"
           "  sleep MS | wait COMMAND [COUNT] | quit | help";
}
