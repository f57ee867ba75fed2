#pragma once

#include <cstddef>

constexpr std::size_t block_bytes = 400;

// Where blocks come from: take_block in the program, something smaller in a test.
using block_source = char* (*)();

// One block of block_bytes bytes from the free store, never given back.
char* take_block();

// How many blocks `take` hands out before one fails, by exception or by a null pointer. The
// first block is taken outside the handler and under the program's new-handler, so its failure
// ends the program as memory exhausted; any exception other than the allocation failure
// propagates.
long count_blocks(block_source take);
