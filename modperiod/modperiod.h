#pragma once

#include <array>
#include <string>

// Residues kept per prime; a period longer than the last index that can start a pair goes
// unreported.
constexpr int residue_count = 10000;
constexpr int first_candidate = 3;
constexpr int last_candidate = 9999;

using residue_table = std::array<int, residue_count>;

// 1 when no integer from 2 up to the square root of n divides n, else 0.
int factor(int n);

// Entry i becomes the (i + 1)-th Fibonacci number modulo p, for every index of the table.
void fill_residues(residue_table& table, int p);

// The first j from 2 at which entries j and j + 1 are both 1 (the period), or 0 when the
// table holds no such pair.
int first_return(const residue_table& table);

// Adds "  k(p)=period" to out.
void append_entry(std::string& out, int p, int period);

// The whole line of entries for every prime from first_candidate to last_candidate, with the
// table refilled for each of them.
std::string period_table(residue_table& table);
