#include "checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned long long mib = 1ULL << 20;

// What one 400-byte block really takes from glibc's heap on a 64-bit host: the block and the
// 8-byte size word in front of it, rounded up to the 16-byte alignment.
constexpr double block_cost = 416;

bool probe_can_run() {
    // The sanitizer's shadow memory needs terabytes of address space; under a cap it cannot
    // start. Limits are set with POSIX calls the emulated runs do not have.
    return !sanitized_build() && native_run() && sizeof(void*) == 8;
}

// The count of one run under an address-space limit set from outside, checked for the shape of
// its output: one decimal number and nothing else, no line end.
long probe_under(unsigned long long cap) {
    run_options o;
    o.address_space = cap;
    o.timeout_seconds = 60;
    run_result r = run_program("heapprobe", o);
    EXPECT_FALSE(r.timed_out) << "the loop did not end under " << cap / mib << " MiB";
    EXPECT_EQ(r.exit_code, 0) << "signal " << r.signal << ", stderr: " << r.err;
    EXPECT_EQ(r.err, "");
    bool decimal = !r.out.empty() && r.out[0] != '0' &&
                   r.out.find_first_not_of("0123456789") == std::string::npos;
    EXPECT_TRUE(decimal) << "[" << r.out << "]";
    return r.out.empty() ? 0 : std::stol(r.out);
}

// The process maps its image, the run-time libraries and its stack before the first block: a
// baseline that is not in the count. Two caps and the difference of their counts leave it out.
TEST(HeapprobeEndToEnd, CountsWhatTheCapLeavesInBlocks) {
    if (!probe_can_run())
        GTEST_SKIP() << "needs a native release build on a 64-bit host";
    long small = probe_under(64 * mib);
    long large = probe_under(128 * mib);
    double expected = 64 * mib / block_cost;
    EXPECT_NEAR(large - small, expected, expected * 0.02) << small << " and " << large;
    double baseline = 64 * mib - small * block_cost;
    EXPECT_GT(baseline, 0);
    EXPECT_LT(baseline, 32 * mib) << "the blocks take far less than the cap leaves";
}

// A higher limit set from outside gives way to the program's own 2 GiB, which is what makes
// the probe end on a system that promises more memory than it has.
TEST(HeapprobeEndToEnd, StopsAtTwoGibibytesOfItsOwn) {
    if (!probe_can_run())
        GTEST_SKIP() << "needs a native release build on a 64-bit host";
    long small = probe_under(64 * mib);
    double baseline = 64 * mib - small * block_cost;
    long count = probe_under(3072 * mib);
    double expected = (2048 * mib - baseline) / block_cost;
    EXPECT_NEAR(count, expected, expected * 0.02) << "baseline " << baseline / mib << " MiB";
}

// A block refused is the probe's own result, the count of those it got; only an allocation that
// fails before the first block is had ends it with its line. Each one fails in turn, from the
// first, until counts of 1, 2 and 3 blocks have come.
TEST(HeapprobeEndToEnd, EachFailedBlockIsTheCountAndAnEarlierFailureTheLine) {
    if (!allocations_can_fail())
        GTEST_SKIP() << "needs the native build without sanitizers";
    long counted = 0;
    for (long nth = 1; nth <= 16 && counted < 3; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        run_options o = failing_allocation(nth);
        o.address_space = 64 * mib;
        run_result r = run_program("heapprobe", o);
        EXPECT_TRUE(r.allocation_failed);
        if (counted == 0 && r.exit_code == 1) {
            expect_error(r, "", "heapprobe: memory exhausted");
            continue;
        }
        expect_output(r, std::to_string(++counted));
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(counted, 3);
}

TEST(HeapprobeEndToEnd, AFullDiskIsAnErrorNotSuccess) {
    if (!probe_can_run())
        GTEST_SKIP();
    run_options o;
    o.address_space = 64 * mib;
    o.timeout_seconds = 60;
    expect_write_error("heapprobe", o);
}

} // namespace
