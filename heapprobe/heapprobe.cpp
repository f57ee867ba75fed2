#include "heapprobe.h"

#include <new>

namespace {

// Volatile, so that every block is observably used: an allocation whose result nobody reads
// may be left out by the compiler, and the loop would then never end.
char* volatile last_block = nullptr;

} // namespace

char* take_block() {
    return new char[block_bytes];
}

long count_blocks(block_source take) {
    long count = 0;
    last_block = take();
    // A failed block is the count, not the program's end: start_or_exit's new-handler is set
    // aside, so that operator new throws.
    std::new_handler ending = std::set_new_handler(nullptr);
    try {
        while (last_block != nullptr) {
            ++count;
            last_block = take();
        }
    } catch (const std::bad_alloc&) {
        // The expected end: the free store is exhausted.
    }
    std::set_new_handler(ending);
    return count;
}
