#include "tbt.h"
#include "writecheck.h"

#include <cctype>
#include <iomanip>
#include <iostream>

namespace {

// The buffer holds 99 bytes and the NUL; a longer word is refused rather than cut, since a cut
// word would describe another tree.
bool read_word(char (&str)[tbt_word_max + 1]) {
    std::cin >> std::setw(sizeof str) >> str;
    int next = std::cin.peek();
    return next == std::char_traits<char>::eof() || std::isspace(next);
}

int refuse(const char* what, int at) {
    std::cout.flush();
    std::cerr << "threadtree: malformed tree: " << what << " at byte " << at << '\n';
    return 1;
}

} // namespace

int main() {
    write_console_text(tbt_prompt);
    char str[tbt_word_max + 1] = "";
    if (!read_word(str)) {
        std::cout.flush();
        std::cerr << "threadtree: word longer than " << tbt_word_max << " bytes\n";
        return 1;
    }
    tbtnode* b = nullptr;
    tbtfault fault;
    creattbt(b, str, &fault);
    if (fault.kind != tbt_ok)
        return refuse(describe(fault.kind), fault.at);
    tbtnode* head = creatthread(b);
    puttbt(head);
    return output_status("threadtree");
}
