#include "program.h"
#include "stdinbuf.h"
#include "tbt.h"
#include "writecheck.h"

#include <cctype>
#include <iomanip>
#include <iostream>
#include <string>

namespace {

// The buffer holds 99 bytes and the NUL; a longer word is refused rather than cut, since a cut
// word would describe another tree.
bool read_word(std::istream& in, char (&str)[tbt_word_max + 1]) {
    in >> std::setw(sizeof str) >> str;
    int next = in.peek();
    return next == std::char_traits<char>::eof() || std::isspace(next);
}

int refuse(const tbt_fault& fault) {
    report_error(std::string("malformed tree: ") + fault_message(fault.kind) + " at byte " +
                 std::to_string(fault.at));
    return 1;
}

} // namespace

int main() {
    set_program_name(PROGRAM_NAME);
    std::cout << console_bytes(tbt_prompt);
    char str[tbt_word_max + 1] = "";
    std::istream& in = standard_input();
    bool whole = read_word(in, str);
    // A word cut short by a read error is not the word the user gave.
    if (input_error(in) != 0)
        return report_read_error(input_error(in));
    if (!whole) {
        report_error("word longer than " + std::to_string(tbt_word_max) + " bytes");
        return 1;
    }
    tbtnode* b = nullptr;
    tbt_fault fault;
    creattbt(b, str, &fault);
    if (fault.kind != tbt_ok)
        return refuse(fault);
    tbtnode* head = creatthread(b);
    puttbt(head);
    return output_status();
}
