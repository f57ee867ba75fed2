#include "program.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Standard error as a socket that keeps each write a record of its own, for the span of the
// object: what a message came out in, write by write.
class errors_by_write {
  public:
    errors_by_write() : saved_(dup(STDERR_FILENO)) {
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_) != 0 || saved_ < 0 ||
            dup2(ends_[1], STDERR_FILENO) < 0)
            ADD_FAILURE() << "cannot put a socket in the place of standard error";
    }
    ~errors_by_write() {
        dup2(saved_, STDERR_FILENO);
        for (int fd : {saved_, ends_[0], ends_[1]})
            close(fd);
    }
    errors_by_write(const errors_by_write&) = delete;
    errors_by_write& operator=(const errors_by_write&) = delete;

    std::vector<std::string> writes() const {
        std::vector<std::string> all;
        char record[4096];
        for (ssize_t n; (n = recv(ends_[0], record, sizeof record, MSG_DONTWAIT)) > 0;)
            all.emplace_back(record, static_cast<std::size_t>(n));
        return all;
    }

  private:
    int saved_;
    int ends_[2] = {-1, -1};
};

std::string joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& part : parts)
        all += part;
    return all;
}

// Whatever another process writes to the same terminal (a shell's prompt) lands between two
// messages, never inside one.
TEST(ReportError, AMessageGoesOutInOneWrite) {
    set_program_name("prog");
    std::vector<std::string> seen;
    {
        errors_by_write errors;
        report_error("not a number: x");
        seen = errors.writes();
    }
    EXPECT_EQ(seen, std::vector<std::string>{"prog: not a number: x\n"});
}

// Longer than the line the message is put together in: still whole, and in order.
TEST(ReportError, AMessageLongerThanItsBufferArrivesWhole) {
    set_program_name("prog");
    const std::string what(1500, 'w');
    std::vector<std::string> seen;
    {
        errors_by_write errors;
        report_error(what);
        seen = errors.writes();
    }
    EXPECT_EQ(joined(seen), "prog: " + what + "\n");
}

} // namespace
