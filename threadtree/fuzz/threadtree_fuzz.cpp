// Property: for every word the parser accepts, the threaded walk writes exactly the labels of a
// recursive in-order walk of the tree as built; a refused word is refused without touching
// memory the parser does not own (AddressSanitizer watches the stack and every node).
#include "bounded.h"
#include "tbt.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// The program never gives its nodes back; over millions of inputs that would exhaust memory, so
// the nodes of each input are recorded here and freed when it is done. A word makes at most one
// node per byte, plus the head.
void* owned[tbt_word_max + 2];
int owned_count = 0;
bool owning = false;

void free_owned() {
    for (int i = 0; i < owned_count; i++)
        std::free(owned[i]);
    owned_count = 0;
}

void inorder(const tbtnode* p, std::string& out) {
    if (p == nullptr)
        return;
    inorder(p->lchild, out);
    out += p->data;
    inorder(p->rchild, out);
}

} // namespace

// The replacement new below hands out malloc'ed memory that the fuzzer's own code may release
// with its own delete, and the other way round: both end in free(), which is sound here.
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}

void* operator new(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr)
        std::abort();
    if (owning) {
        if (owned_count == tbt_word_max + 2)
            std::abort(); // more nodes than the word has bytes
        owned[owned_count++] = p;
    }
    return p;
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The program hands the parser one NUL-ended word of at most 99 bytes.
    if (size > static_cast<size_t>(tbt_word_max))
        return 0;
    char str[tbt_word_max + 1];
    std::memcpy(str, data, size);
    str[size] = '\0';

    tbtnode* b = nullptr;
    tbt_fault fault;
    owning = true;
    creattbt(b, str, &fault);
    owning = false;
    if (fault.kind != tbt_ok) {
        free_owned();
        if (fault.at < 1 || fault.at > static_cast<int>(std::strlen(str)))
            std::abort();
        return 0;
    }
    std::string expected;
    inorder(b, expected);
    pre = nullptr;
    owning = true;
    tbtnode* head = creatthread(b);
    owning = false;
    // No more labels than bytes: a walk that writes more has lost its way in the threads.
    bounded_output walked =
        write_bounded(tbt_word_max, [&](std::ostream& out) { puttbt(head, out); });
    free_owned();
    if (walked.exceeded || walked.text != expected)
        std::abort();
    return 0;
}
