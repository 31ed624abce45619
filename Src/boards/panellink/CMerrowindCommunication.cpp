#include "CMerrowindCommunication.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "LException.h"
#include "MainThreadCall.h"
#include "Ticks.h"

namespace {

constexpr int kMaxInstances = 999;
// The longest line the panel sends; a longer one is refused whole.
constexpr size_t kMaxLine = 1023;

void Trace(const std::string& line) {
    std::fputs(("\n" + line).c_str(), stdout);
    std::fflush(stdout);
}

// Peer text in a trace line: control bytes would reach the terminal.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return out;
}

// "Corvane<n>" for an instance number n, written as std::to_string writes it.
bool IsInstanceName(const std::string& name) {
    constexpr std::string_view kPrefix = "Corvane";
    if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    const std::string digits = name.substr(kPrefix.size());
    if (digits.size() > 3 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::stoi(digits) <= kMaxInstances;
}

bool OwnedByUsOrRoot(const struct stat& st) { return st.st_uid == geteuid() || st.st_uid == 0; }

}  // namespace

CMerrowindCommunication::CMerrowindCommunication(IMerrowindHost& host, std::string folder)
    : mServicePath(folder + "/Merrowind"), mTarget(std::make_shared<Target>()) {
    mTarget->host = &host;
    mWake.Reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!mWake.IsOpen()) Throw_(SInt32(errno));
    CreateOwnFifo(folder);
    mReader = std::thread([this] { ReadEvents(); });
}

CMerrowindCommunication::~CMerrowindCommunication() {
    mStop = true;
    const UInt64 one = 1;
    (void)!write(mWake.Get(), &one, sizeof one);
    if (mReader.joinable()) mReader.join();
    mTarget->host = nullptr;
    SendRequest(std::string(Constants::BoardScanRequest()) + Constants::Delimeter());
    // Only the FIFO we made goes: the path may have been replaced meanwhile.
    struct stat onDisk {};
    struct stat ours {};
    if (lstat(mFifoPath.c_str(), &onDisk) == 0 && fstat(mFifo.Get(), &ours) == 0 && onDisk.st_dev == ours.st_dev &&
        onDisk.st_ino == ours.st_ino) {
        std::remove(mFifoPath.c_str());
    }
}

// The folder is read once: asking for each of the 999 names took most of a millisecond at every start.
void CMerrowindCommunication::RemoveDeadFifos(const std::string& folder) {
    std::vector<std::string> named;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (IsInstanceName(entry.path().filename().string())) named.push_back(entry.path().string());
    for (const std::string& path : named) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_uid != geteuid()) continue;
        // Opening for writing without waiting fails with ENXIO only while no one reads: a running
        // copy holds its FIFO open for reading from the moment it made it.
        UniqueFd probe(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        if (!probe.IsOpen() && errno == ENXIO) unlink(path.c_str());
    }
}

void CMerrowindCommunication::CreateOwnFifo(const std::string& folder) {
    RemoveDeadFifos(folder);
    for (int n = 1; n <= kMaxInstances; ++n) {
        std::string path = folder + "/Corvane" + std::to_string(n);
        struct stat st {};
        // Any file at the name, an earlier run's FIFO included, moves the number up.
        if (lstat(path.c_str(), &st) == 0) continue;
        if (mkfifo(path.c_str(), 0600) != 0) {
            if (errno == EEXIST) continue;
            Throw_(SInt32(errno));
        }
        // Read only, so the reader sees each last writer go: a line its
        // writer left without an end is then an event of its own.
        UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        // A copy of ours starting at this moment took it for dead before we opened it.
        if (!fd.IsOpen() && errno == ENOENT) continue;
        if (!fd.IsOpen() || fstat(fd.Get(), &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_uid != geteuid()) {
            Throw_(SInt32(fd.IsOpen() ? EPERM : errno));
        }
        fchmod(fd.Get(), 0600);
        mFifo = std::move(fd);
        mFifoPath = path;
        mClientName = "Corvane" + std::to_string(n);
        return;
    }
    Throw_(SInt32(EEXIST));
}

bool CMerrowindCommunication::SendRequest(std::string_view text) {
    const std::string request = mClientName + Constants::Delimeter() + std::string(text);
    struct stat st {};
    if (lstat(mServicePath.c_str(), &st) != 0) return false;
    if (!S_ISFIFO(st.st_mode) || !OwnedByUsOrRoot(st)) {
        Trace("<CMerrowindCommunication> Refused " + mServicePath + ": not a FIFO of this user or root");
        return false;
    }
    Trace("<CMerrowindCommunication> Send request :: " + Printable(request));
    UniqueFd fd(open(mServicePath.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    // The open succeeds only while the panel application holds it for reading.
    if (!fd.IsOpen()) {
        Trace("<CMerrowindCommunication> To open Merrowind node failed...");
        return false;
    }
    // The name may have been swapped between the two looks.
    if (fstat(fd.Get(), &st) != 0 || !S_ISFIFO(st.st_mode) || !OwnedByUsOrRoot(st)) {
        Trace("<CMerrowindCommunication> Refused " + mServicePath + ": not a FIFO of this user or root");
        return false;
    }
    // With its zero byte, in one write: up to PIPE_BUF bytes arrive whole.
    const size_t length = request.size() + 1;
    if (length > PIPE_BUF) return false;
    ssize_t written;
    do {
        written = write(fd.Get(), request.c_str(), length);
    } while (written < 0 && errno == EINTR);
    return written == ssize_t(length);
}

bool CMerrowindCommunication::RequestBoardListAndWait(UInt32 timeoutTicks) {
    UInt32 answersBefore;
    UInt32 refusalsBefore;
    {
        std::lock_guard lock(mMutex);
        answersBefore = mBoardListAnswers;
        refusalsBefore = mRefusedLines;
    }
    const std::string text = std::string(Constants::BoardListRequest()) + Constants::Delimeter();
    if (!SendRequest(text) && !SendRequest(text)) return false;

    const UInt32 start = TickCount();
    bool answered = false;
    {
        std::unique_lock lock(mMutex);
        // The tick clock decides the time-out, so it is checked in short slices.
        while (!(answered = mBoardListAnswers != answersBefore) && mRefusedLines == refusalsBefore &&
               TickCount() - start < timeoutTicks) {
            mBoardListAnswered.wait_for(lock, std::chrono::milliseconds(5));
        }
    }
    // The reader posted the list before it counted the answer.
    if (answered) DrainMainThreadCalls();
    return answered;
}

bool CMerrowindCommunication::RequestRelease(std::string_view portName) {
    return SendRequest(std::string(Constants::BoardReleaseRequest()) + Constants::Delimeter() + std::string(portName) +
                       Constants::Delimeter());
}

bool CMerrowindCommunication::SendBoardAvailable(std::string_view portName) {
    return SendRequest(std::string(Constants::BoardAvailableRequest()) + Constants::Delimeter() +
                       std::string(portName) + Constants::Delimeter());
}

bool CMerrowindCommunication::SendReleaseOnStartUp(SInt32 width, SInt32 height, double physicalWidth,
                                                   double physicalHeight) {
    char text[128];
    std::snprintf(text, sizeof text, "%s|%d|%d|%.0f|%.0f|", Constants::ReleaseOnStartUp(), int(width), int(height),
                  physicalWidth, physicalHeight);
    return SendRequest(text);
}

void CMerrowindCommunication::ReadEvents() {
    std::string pending;
    bool skippingLongLine = false;
    std::vector<char> buffer(1024);
    while (!mStop) {
        pollfd fds[2] = {{mFifo.Get(), POLLIN, 0}, {mWake.Get(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            Trace("<CMerrowindCommunication> Reading the FIFO failed: " + std::string(std::strerror(errno)));
            return;
        }
        if (mStop || (fds[1].revents & POLLIN) != 0) return;
        if ((fds[0].revents & (POLLERR | POLLNVAL)) != 0) {
            Trace("<CMerrowindCommunication> The FIFO failed; events are no longer read");
            return;
        }
        if ((fds[0].revents & (POLLIN | POLLHUP)) == 0) continue;
        const ssize_t count = read(mFifo.Get(), buffer.data(), buffer.size());
        if (count == 0) {
            // The last writer has gone: what it left without a line end is one
            // line. The FIFO is opened anew first, so a writer that comes once
            // this line is seen to be handled has a hang-up of its own.
            const bool reopened = ReopenAfterLastWriter();
            if (!skippingLongLine && !pending.empty()) HandleLine(pending);
            pending.clear();
            skippingLongLine = false;
            if (!reopened) return;
            continue;
        }
        if (count < 0) continue;
        // Every line of a read counts; a line without its end waits for the next read.
        for (ssize_t i = 0; i < count; ++i) {
            const char c = buffer[size_t(i)];
            if (c == '\n' || c == '\0') {
                if (!skippingLongLine && !pending.empty()) HandleLine(pending);
                pending.clear();
                skippingLongLine = false;
            } else if (!skippingLongLine) {
                pending.push_back(c);
                if (pending.size() > kMaxLine) {
                    Trace("<CMerrowindCommunication> Refused a line longer than 1023 bytes");
                    pending.clear();
                    skippingLongLine = true;
                    CountRefusedLine();
                }
            }
        }
    }
}

bool CMerrowindCommunication::ReopenAfterLastWriter() {
    // A read end that saw its writers go reports the hang-up until it is
    // opened anew. Through our own descriptor, never the path, so the same
    // FIFO is opened even if the name was replaced; the old end is closed
    // only after, so nothing written meanwhile is lost.
    const std::string self = "/proc/self/fd/" + std::to_string(mFifo.Get());
    UniqueFd fresh(open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fresh.IsOpen()) {
        Trace("<CMerrowindCommunication> Reopening the FIFO failed: " + std::string(std::strerror(errno)));
        return false;
    }
    mFifo = std::move(fresh);
    return true;
}

void CMerrowindCommunication::CountRefusedLine() {
    std::lock_guard lock(mMutex);
    ++mRefusedLines;
    mBoardListAnswered.notify_all();
}

void CMerrowindCommunication::HandleLine(std::string_view line) {
    Trace("Data :: " + Printable(line) + "\n");
    MerrowindParse parse = ParseMerrowindEvent(line);
    if (!parse.refusal.empty()) Trace("<CMerrowindCommunication> Refused event: " + parse.refusal);
    if (parse.event) {
        PostToMainThread([target = mTarget, event = std::move(*parse.event)] {
            if (target->host != nullptr) Dispatch(*target->host, event);
        });
    }
    if (parse.endsBoardListWait) {
        std::lock_guard lock(mMutex);
        ++mBoardListAnswers;
        mBoardListAnswered.notify_all();
    }
}

void CMerrowindCommunication::Dispatch(IMerrowindHost& host, const MerrowindEvent& event) {
    switch (event.kind) {
        case EMerrowindEvent::StartUp:
            host.SetMerrowindRunning(true);
            break;
        case EMerrowindEvent::Exit:
            host.SetMerrowindRunning(false);
            break;
        case EMerrowindEvent::BoardList:
            for (const MerrowindBoard& board : event.boards) {
                if (host.IsKnownPort(board.device)) {
                    host.AddMerrowindBoard(board);
                } else {
                    Trace("<CMerrowindCommunication> Refused board on unknown port " + board.device);
                }
            }
            break;
        case EMerrowindEvent::BoardReleased:
        case EMerrowindEvent::ReleasedOnStartUp: {
            const MerrowindBoard& board = event.boards.front();
            if (!host.IsKnownPort(board.device)) {
                Trace("<CMerrowindCommunication> Refused release of unknown port " + board.device);
                break;
            }
            host.TakeMerrowindBoard(board, event.kind == EMerrowindEvent::ReleasedOnStartUp, event.projectionText);
            break;
        }
    }
}
