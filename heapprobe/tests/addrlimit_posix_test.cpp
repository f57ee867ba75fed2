#include "addrlimit.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr rlim_t mib = 1 << 20;
constexpr rlim_t none = RLIM_INFINITY;

struct limit_case {
    rlim_t soft, hard; // in force before the call
    rlim_t want_soft;  // after it; the hard limit never changes
};

const limit_case limit_cases[] = {
    {none, none, 2048 * mib},
    {3072 * mib, none, 2048 * mib},
    {3072 * mib, 4096 * mib, 2048 * mib},
    {2048 * mib, none, 2048 * mib},
    {64 * mib, none, 64 * mib},
    {64 * mib, 64 * mib, 64 * mib},
    {1024 * mib, 1536 * mib, 1024 * mib},
};

// Exit status of the child that sets the limit, calls cap_address_space and checks the result:
// the test process keeps its own limits whatever the code under test does.
enum child_status { limit_as_wanted, soft_wrong, hard_wrong, no_setup };

[[noreturn]] void capped_child(const limit_case& c) {
    rlimit before{c.soft, c.hard};
    if (setrlimit(RLIMIT_AS, &before) != 0)
        _exit(no_setup);
    cap_address_space();
    rlimit after{};
    getrlimit(RLIMIT_AS, &after);
    if (after.rlim_cur != c.want_soft)
        _exit(soft_wrong);
    _exit(after.rlim_max == c.hard ? limit_as_wanted : hard_wrong);
}

TEST(HeapprobeAddressLimit, LowersTheSoftLimitToTwoGibibytesOnly) {
    rlimit ours{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &ours), 0);
    for (const limit_case& c : limit_cases) {
        if (c.hard > ours.rlim_max)
            continue; // a child cannot raise the hard limit it inherits
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            capped_child(c);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), limit_as_wanted)
            << "soft " << c.soft / mib << " MiB, hard " << c.hard / mib << " MiB";
    }
}

} // namespace
