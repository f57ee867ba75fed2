#include "checks.h"
#include "expected_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ModperiodEndToEnd, WritesTheWholeTableOnOneLine) {
    run_result r = run_program("modperiod", "");
    expect_output(r, expected_line);
    EXPECT_EQ(r.err, "");
}

TEST(ModperiodEndToEnd, BeginsAndEndsAsTheTableDoes) {
    run_result r = run_program("modperiod", "");
    const std::string head =
        "  k(3)=8  k(5)=20  k(7)=16  k(11)=10  k(13)=28  k(17)=36  k(19)=18  k(23)=";
    const std::string tail = "  k(9931)=1986  k(9941)=994  k(9949)=3316";
    EXPECT_EQ(r.out.compare(0, head.size(), head), 0) << r.out.substr(0, 100);
    // Were the output shorter than the tail, the unsigned subtraction below would wrap and substr
    // would throw.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

TEST(ModperiodEndToEnd, HoldsOneEntryPerReturningPrime) {
    run_result r = run_program("modperiod", "");
    std::size_t entries = 0;
    for (std::size_t at = r.out.find("  k("); at != std::string::npos;
         at = r.out.find("  k(", at + 1))
        ++entries;
    EXPECT_EQ(entries, 1011u);
    // 2 lies below the first candidate, 9 is composite, and the periods of 5003, 9967 and 9973 are
    // too long for the table to show.
    for (const char* absent : {"k(2)", "k(9)", "k(5003)", "k(9967)", "k(9973)", "\n", "\r"})
        EXPECT_EQ(r.out.find(absent), std::string::npos) << absent;
    EXPECT_NE(r.out.find("  k(4999)=4998  k(5009)=1252"), std::string::npos);
}

TEST(ModperiodEndToEnd, IgnoresItsInput) {
    run_result r = run_program("modperiod", "3 5 7\n");
    expect_output(r, expected_line);
}

// The line is one write. Into a full non-blocking pipe whose reader takes a few hundred bytes at
// a time, the system takes it in parts: each part must be followed by the rest, not by itself.
TEST(ModperiodEndToEnd, AWriteTakenInPartsArrivesWhole) {
    run_options o = output_read_in(300, nonblocking_output());
    if (!can_be_made_here(o))
        GTEST_SKIP() << "a pipe's flags as a POSIX system has them";
    run_result r = run_program("modperiod", o);
    expect_output(r, expected_line);
    EXPECT_EQ(r.err, "");
}

TEST(ModperiodEndToEnd, AFullDiskIsAnErrorNotSuccess) {
    if (!native_run())
        GTEST_SKIP();
    expect_write_error("modperiod", run_options());
}

} // namespace
