#pragma once

// The address space of a 32-bit Windows process, which is what the probe is meant to measure.
constexpr unsigned long long address_space_cap = 2ULL << 30;

// Makes allocation fail once the process holds address_space_cap bytes of address space, where
// the system would otherwise promise memory it does not have. A lower limit already in force
// stays. Call it before the first allocation.
void cap_address_space();
