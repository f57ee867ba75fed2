// Property: for every word the parser accepts, the threaded walk writes exactly the labels of a
// recursive in-order walk of the tree as built; a refused word is refused without touching
// memory the parser does not own (AddressSanitizer watches the stack and every node).
#include "tbt.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

void inorder(const tbtnode* p, std::string& out) {
    if (p == nullptr)
        return;
    inorder(p->lchild, out);
    out += p->data;
    inorder(p->rchild, out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The program hands the parser one NUL-ended word of at most 99 bytes.
    if (size > static_cast<size_t>(tbt_word_max))
        return 0;
    char str[tbt_word_max + 1];
    std::memcpy(str, data, size);
    str[size] = '\0';

    tbtnode* b = nullptr;
    tbtfault fault;
    creattbt(b, str, &fault);
    if (fault.kind != tbt_ok) {
        if (fault.at < 1 || fault.at > static_cast<int>(std::strlen(str)))
            std::abort();
        return 0;
    }
    std::string expected;
    inorder(b, expected);
    pre = nullptr;
    tbtnode* head = creatthread(b);
    std::ostringstream walked;
    puttbt(head, walked);
    if (walked.str() != expected)
        std::abort();
    return 0;
}
