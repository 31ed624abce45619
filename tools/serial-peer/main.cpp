// serial-peer: the far end of a serial line for tests. It opens a
// pseudo-terminal, prints the path of its slave side on the first line of
// standard output, then runs a script from its arguments on the master side,
// one step per argument:
//   send:HEX        write these bytes
//   expect:HEX      read until these bytes have arrived (exit 2 after 5 s)
//   sleep:MS        wait
//   ready           print "ready" on standard output (a sync point for the test)
//   burst:N:SIZE:MS write N blocks of SIZE bytes (0x00..0xFF repeating), MS apart
//   pens:N:PER:MS   write N pen packets, PER to a write, MS apart: 'P', pen
//                   down (0 for the last), then x and y big-endian 16-bit,
//                   which together carry the send time in microseconds
//                   (CLOCK_MONOTONIC, low 32 bits)
//   await           wait for one byte on standard input (the test's go-ahead)
//   hold            wait until standard input closes, echoing nothing
// After the script the master closes, which the slave side sees as a hang-up.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back((unsigned char)std::stoul(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t put = write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            return false;
        }
        data += put;
        size -= size_t(put);
    }
    return true;
}

bool Expect(int fd, const std::vector<unsigned char>& wanted) {
    std::vector<unsigned char> seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        unsigned char buffer[512];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) continue;
        seen.insert(seen.end(), buffer, buffer + got);
        if (seen.size() >= wanted.size() &&
            std::search(seen.begin(), seen.end(), wanted.begin(), wanted.end()) != seen.end())
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
    std::printf("%s\n", ptsname(master));
    std::fflush(stdout);
    for (int i = 1; i < argc; ++i) {
        std::string step = argv[i];
        std::string verb = step.substr(0, step.find(':'));
        std::string rest = step.find(':') == std::string::npos ? "" : step.substr(step.find(':') + 1);
        if (verb == "send") {
            auto bytes = FromHex(rest);
            if (!WriteAll(master, bytes.data(), bytes.size())) return 3;
        } else if (verb == "expect") {
            if (!Expect(master, FromHex(rest))) return 2;
        } else if (verb == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest)));
        } else if (verb == "ready") {
            std::printf("ready\n");
            std::fflush(stdout);
        } else if (verb == "burst") {
            int count = std::stoi(rest);
            rest = rest.substr(rest.find(':') + 1);
            size_t size = std::stoul(rest);
            int gap = std::stoi(rest.substr(rest.find(':') + 1));
            std::vector<unsigned char> block(size);
            for (size_t b = 0; b < size; ++b) block[b] = (unsigned char)b;
            for (int n = 0; n < count; ++n) {
                if (!WriteAll(master, block.data(), block.size())) return 3;
                std::this_thread::sleep_for(std::chrono::milliseconds(gap));
            }
        } else if (verb == "pens") {
            int count = std::stoi(rest);
            rest = rest.substr(rest.find(':') + 1);
            int per = std::stoi(rest);
            int gap = std::stoi(rest.substr(rest.find(':') + 1));
            std::vector<unsigned char> block;
            for (int n = 0; n < count;) {
                block.clear();
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                const unsigned long long micros =
                    (unsigned long long)now.tv_sec * 1000000ull + (unsigned long long)now.tv_nsec / 1000;
                const unsigned stamp = (unsigned)micros;
                for (int k = 0; k < per && n < count; ++k, ++n) {
                    const unsigned char packet[6] = {'P',
                                                     (unsigned char)(n + 1 < count),
                                                     (unsigned char)(stamp >> 24),
                                                     (unsigned char)(stamp >> 16),
                                                     (unsigned char)(stamp >> 8),
                                                     (unsigned char)stamp};
                    block.insert(block.end(), packet, packet + 6);
                }
                if (!WriteAll(master, block.data(), block.size())) return 3;
                std::this_thread::sleep_for(std::chrono::milliseconds(gap));
            }
        } else if (verb == "await") {
            char c;
            if (read(0, &c, 1) != 1) return 5;
        } else if (verb == "hold") {
            char c;
            while (read(0, &c, 1) > 0) {
            }
        } else {
            std::fprintf(stderr, "serial-peer: unknown step %s\n", step.c_str());
            return 4;
        }
    }
    close(master);
    return 0;
}
