#include "modperiod.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct factor_case {
    int n;
    int expected;
};

// Squares of primes catch a bound that stops short of the root; the rest are primes and
// composites at both ends of the range.
const factor_case factor_cases[] = {
    {3, 1},    {4, 0},    {5, 1},    {9, 0},    {25, 0},   {49, 0},   {91, 0},   {97, 1}, {121, 0},
    {5003, 1}, {9409, 0}, {9801, 0}, {9973, 1}, {9997, 0}, {9999, 0}, {9991, 0}, {2, 1},  {1, 1},
};

TEST(ModperiodFactor, TellsPrimesFromComposites) {
    for (const factor_case& c : factor_cases)
        EXPECT_EQ(factor(c.n), c.expected) << "n = " << c.n;
}

TEST(ModperiodFactor, CountsEveryPrimeOfTheRange) {
    int primes = 0;
    for (int p = first_candidate; p <= last_candidate; ++p)
        primes += factor(p);
    // 1229 primes up to 9999, 2 not among the candidates.
    EXPECT_EQ(primes, 1228);
}

TEST(ModperiodResidues, FollowTheFibonacciNumbersModuloP) {
    residue_table table;
    fill_residues(table, 3);
    const int start[] = {1, 1, 2, 0, 2, 2, 1, 0, 1, 1, 2, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(table[i], start[i]) << "entry " << i;
    EXPECT_EQ(table[residue_count - 1], start[(residue_count - 1) % 8]);
}

TEST(ModperiodResidues, StayBelowPNearTheTopOfTheRange) {
    residue_table table;
    fill_residues(table, 9973);
    // F(21) = 10946 is the first Fibonacci number past 9973: the first entry that wraps.
    EXPECT_EQ(table[19], 6765);
    EXPECT_EQ(table[20], 10946 - 9973);
    for (int i = 0; i < residue_count; ++i)
        ASSERT_TRUE(table[i] >= 0 && table[i] < 9973) << "entry " << i << " = " << table[i];
}

TEST(ModperiodResidues, AreRefilledInFullForEveryPrime) {
    residue_table table;
    table.fill(-1);
    fill_residues(table, 7);
    residue_table again = table;
    fill_residues(table, 3);
    fill_residues(table, 7);
    EXPECT_EQ(table, again);
    EXPECT_NE(table[residue_count - 1], -1);
}

TEST(ModperiodReturn, IsTheFirstRepeatedPairAfterTheStart) {
    residue_table table;
    fill_residues(table, 3);
    EXPECT_EQ(first_return(table), 8);
    fill_residues(table, 11);
    EXPECT_EQ(first_return(table), 10);
}

TEST(ModperiodReturn, LooksAtEveryPairUpToTheLastEntry) {
    residue_table table;
    table.fill(0);
    table[0] = table[1] = 1; // the starting pair itself is no return
    EXPECT_EQ(first_return(table), 0);
    table[9998] = table[9999] = 1;
    EXPECT_EQ(first_return(table), 9998);
    table[2] = 1; // entries 1 and 2 form a pair, but the search starts at 2
    EXPECT_EQ(first_return(table), 9998);
    table[3] = 1;
    EXPECT_EQ(first_return(table), 2);
}

TEST(ModperiodReturn, IsMissingForPrimesWithALongerPeriod) {
    residue_table table;
    for (int p : {5003, 9967, 9973}) {
        fill_residues(table, p);
        EXPECT_EQ(first_return(table), 0) << "p = " << p;
    }
}

TEST(ModperiodEntry, IsTwoBlanksThenTheEntry) {
    std::string out = "x";
    append_entry(out, 3, 8);
    append_entry(out, 9949, 3316);
    EXPECT_EQ(out, "x  k(3)=8  k(9949)=3316");
}

} // namespace
