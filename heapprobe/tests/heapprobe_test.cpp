#include "heapprobe.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace {

// A stand-in free store: hands out `granted` blocks from a fixed buffer, then fails the way
// `failure` says, and counts every request so a test can see nothing is asked after a failure.
enum failure_kind { returns_null, throws_bad_alloc, throws_other };

char buffer[block_bytes];
long granted = 0;
long requests = 0;
failure_kind failure = returns_null;

char* fake_block() {
    if (requests++ < granted)
        return buffer;
    // A loop that took no notice of the failure would ask for ever: this ends it, failing the test.
    if (requests > granted + 1)
        throw std::logic_error("asked again after the failure");
    if (failure == throws_bad_alloc)
        throw std::bad_alloc();
    if (failure == throws_other)
        throw std::runtime_error("not an allocation failure");
    return nullptr;
}

void set_up(long blocks, failure_kind kind) {
    granted = blocks;
    requests = 0;
    failure = kind;
}

struct count_case {
    long blocks;
    failure_kind kind;
};

const count_case count_cases[] = {
    {0, returns_null},     {1, returns_null},     {2, returns_null},        {1000, returns_null},
    {1, throws_bad_alloc}, {2, throws_bad_alloc}, {1000, throws_bad_alloc},
};

TEST(HeapprobeCount, IsTheNumberOfBlocksHandedOut) {
    for (const count_case& c : count_cases) {
        set_up(c.blocks, c.kind);
        EXPECT_EQ(count_blocks(fake_block), c.blocks) << c.blocks << " blocks, kind " << c.kind;
        EXPECT_EQ(requests, c.blocks + 1) << "asked again after a failure";
    }
}

TEST(HeapprobeCount, LeavesAFailedFirstAllocationUncaught) {
    set_up(0, throws_bad_alloc);
    EXPECT_THROW(count_blocks(fake_block), std::bad_alloc);
    EXPECT_EQ(requests, 1);
}

// The program's new-handler ends it on a failed allocation: it is in force for the first block
// alone, and back once the count is made.
void ending_handler() {}
std::vector<std::new_handler> handlers_seen;

char* block_seeing_the_handler() {
    handlers_seen.push_back(std::get_new_handler());
    return fake_block();
}

TEST(HeapprobeCount, SetsTheNewHandlerAsideAfterTheFirstBlock) {
    set_up(2, returns_null);
    handlers_seen.clear();
    std::set_new_handler(ending_handler);
    EXPECT_EQ(count_blocks(block_seeing_the_handler), 2);
    std::new_handler after = std::set_new_handler(nullptr);
    const std::vector<std::new_handler> expected = {ending_handler, nullptr, nullptr};
    EXPECT_EQ(handlers_seen, expected);
    EXPECT_EQ(after, ending_handler);
}

TEST(HeapprobeCount, CatchesNoOtherException) {
    for (long blocks : {0L, 3L}) {
        set_up(blocks, throws_other);
        EXPECT_THROW(count_blocks(fake_block), std::runtime_error) << blocks << " blocks";
    }
}

} // namespace
