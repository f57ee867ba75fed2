// A stand-in child for the end-to-end harness's own tests: its first word says how to behave,
// or HARNESS_PROBE_MODE does where standard input is the thing under test.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// What standard input is: the count of bytes up to its end, or the reason a read failed.
int describe_input() {
    char buf[65536];
    long total = 0;
    for (;;) {
        ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0) {
            std::cout << "error " << std::strerror(errno) << "\n";
            return 0;
        }
        if (n == 0)
            break;
        total += n;
    }
    std::cout << "read " << total << "\n";
    return 0;
}

// Copies the first `count` bytes of standard input to standard output.
int take(long count) {
    char c;
    for (long i = 0; i < count && read(STDIN_FILENO, &c, 1) == 1; ++i)
        std::cout << c;
    return 0;
}

// Takes the first `count` bytes as take() does, then tells whether standard input has ended or
// holds more; or, with `wait` false, tells at once whether it is open and empty, which only an
// input held open can say for sure: another may not have been closed yet.
int take_then_tell(long count, bool wait) {
    take(count);
    std::cout << '|';
    if (!wait)
        fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    char c;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    std::cout << (n == 0 ? "ended" : n > 0 ? "more" : errno == EAGAIN ? "open" : "error") << "\n";
    return 0;
}

// Writes until a write fails, then says so.
int flood_checked() {
    const char line[] = "flood\n";
    for (;;) {
        if (write(STDOUT_FILENO, line, sizeof line - 1) < 0) {
            std::cerr << "harness_probe: " << std::strerror(errno) << "\n";
            return 4;
        }
    }
}

// The probe's own variables in the environment, each entry as it stands, in order of name.
int list_probe_variables() {
    std::vector<std::string> found;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "HARNESS_PROBE_", 14) == 0)
            found.emplace_back(*e);
    std::sort(found.begin(), found.end());
    for (const std::string& e : found)
        std::cout << e << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    std::string mode;
    if (const char* from_env = std::getenv("HARNESS_PROBE_MODE"))
        mode = from_env;
    else
        std::cin >> mode;
    if (mode == "args") {
        for (int i = 1; i < argc; ++i)
            std::cout << '[' << argv[i] << "]\n";
        return 0;
    }
    if (mode == "echo") {
        std::cin.get();
        std::cout << std::cin.rdbuf();
        std::cerr << "harness_probe: done\n";
        return 3;
    }
    if (mode == "flood") {
        for (;;)
            std::cout << "flood\n";
    }
    if (mode == "stdin")
        return describe_input();
    if (mode == "env")
        return list_probe_variables();
    if (mode.rfind("tell", 0) == 0 || mode.rfind("peek", 0) == 0)
        return take_then_tell(std::atol(mode.c_str() + 4), mode[0] == 't');
    if (mode.rfind("take", 0) == 0)
        return take(std::atol(mode.c_str() + 4));
    if (mode == "sigpipe") {
        struct sigaction now {};
        sigaction(SIGPIPE, nullptr, &now);
        std::cout << (now.sa_handler == SIG_IGN ? "ignored" : "default") << "\n";
        return 0;
    }
    if (mode == "flood-checked")
        return flood_checked();
    for (;;) // "hang", or no input at all
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
