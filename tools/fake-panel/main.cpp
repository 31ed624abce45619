// A stand-in for the Merrowind panel application, for the panel-link tests.
//
//   fake-panel --folder DIR [--log FILE] [--reply WORD=TEXT]...
//
// Makes DIR/Merrowind (owner only) and reads the zero-terminated requests
// written into it. Each request is appended, zero byte included, to the log
// file. A request "<client>|WORD|..." for which a reply is given is answered
// by writing TEXT into DIR/<client> ("\n" in TEXT stands for a line end, and
// the whole reply goes in one write). Standard input takes commands, one per
// line:
//   send CLIENT TEXT   writes TEXT (with the same escapes) into DIR/CLIENT
// "ready" is printed once the FIFO is open, "sent" after each send. End of
// standard input ends the program and removes the FIFO.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '0') {
            out.push_back('\0');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool WriteTo(const std::string& path, const std::string& text) {
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "fake-panel: open %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    ssize_t written = write(fd, text.data(), text.size());
    close(fd);
    return written == ssize_t(text.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    std::string logPath;
    std::map<std::string, std::string> replies;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        std::string value = argv[i + 1];
        if (option == "--folder") {
            folder = value;
        } else if (option == "--log") {
            logPath = value;
        } else if (option == "--reply") {
            size_t eq = value.find('=');
            if (eq != std::string::npos) replies[value.substr(0, eq)] = Unescape(value.substr(eq + 1));
        }
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: fake-panel --folder DIR [--log FILE] [--reply WORD=TEXT]...\n");
        return 2;
    }
    const std::string service = folder + "/Merrowind";
    if (mkfifo(service.c_str(), 0600) != 0 && errno != EEXIST) {
        std::perror("fake-panel: mkfifo");
        return 1;
    }
    // Held open for reading for the whole run, as the real application does.
    int fifo = open(service.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) {
        std::perror("fake-panel: open");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::string request;
    std::string command;
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{fifo, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            ssize_t count = read(fifo, buffer, sizeof buffer);
            for (ssize_t i = 0; i < count; ++i) {
                request.push_back(buffer[i]);
                if (buffer[i] != '\0') continue;
                if (!logPath.empty()) {
                    if (FILE* log = std::fopen(logPath.c_str(), "ab")) {
                        std::fwrite(request.data(), 1, request.size(), log);
                        std::fclose(log);
                    }
                }
                size_t bar = request.find('|');
                if (bar != std::string::npos) {
                    std::string client = request.substr(0, bar);
                    size_t next = request.find('|', bar + 1);
                    std::string word =
                        request.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
                    auto reply = replies.find(word);
                    if (reply != replies.end()) WriteTo(folder + "/" + client, reply->second);
                }
                request.clear();
            }
        }
        if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) {
            ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0) break;
            for (ssize_t i = 0; i < count; ++i) {
                if (buffer[i] != '\n') {
                    command.push_back(buffer[i]);
                    continue;
                }
                if (command.rfind("send ", 0) == 0) {
                    size_t space = command.find(' ', 5);
                    if (space != std::string::npos) {
                        WriteTo(folder + "/" + command.substr(5, space - 5), Unescape(command.substr(space + 1)));
                    }
                    std::printf("sent\n");
                    std::fflush(stdout);
                }
                command.clear();
            }
        }
    }
    close(fifo);
    unlink(service.c_str());
    return 0;
}
