/*
 * Reads one word from standard input, builds a binary tree from it, threads the tree and writes
 * its labels in in-order sequence after a prompt. The prompt is flushed before the word is read. A
 * failure on the way returns early, so threading and writing see only a word that passed the
 * checks.
 */
#include "arguments.h"
#include "output.h"
#include "program.h"
#include "program_summary.h"
#include "sparing.h"
#include "stdinbuf.h"
#include "tbt.h"

#include <iostream>
#include <string>

namespace {

const program_help help = {
    /*summary*/ PROGRAM_SUMMARY,
    /*details*/
    "Reads one word from standard input: a binary tree in parenthesized notation,\n"
    "such as A(B(D,E),C(,F)). A label is any byte but '(', ')' and ','; A(B,C)\n"
    "gives A the left child B and the right child C, either may be empty, as in\n"
    "A(,C), and A(B) gives a left child only. Writes a prompt, in Chinese, then\n"
    "the labels in in-order sequence, with no line end.\n",
    /*statuses*/
    "  0  the labels were written, or the input ended before any word\n"
    "  1  the word is not a tree or is longer than 99 bytes, the input could not be\n"
    "     read or is UTF-16, the output could not be written, memory ran out,\n",
    /*status_note*/ nullptr,
    /*environment*/
    "  LC_ALL, LC_CTYPE, LANG  the first of them that is set names the locale: on\n"
    "                          a Linux terminal whose locale is UTF-8 the prompt\n"
    "                          is written in UTF-8, everywhere else in GBK\n",
    /*example*/ "echo 'A(B(D,E),C(,F))' | threadtree",
    /*example_cmd*/ "echo A(B(D,E),C(,F))| threadtree",
    /*result*/ "  writes the prompt, then DBEACF\n",
};

} // namespace

int main(int argc, char* argv[]) {
    start_or_exit(PROGRAM_NAME, argc, argv, help);
    std::cout << console_bytes(tbt_prompt);
    // A prompt that did not arrive is told at once, not after the user has typed a tree.
    if (!std::cout.flush())
        return output_failed();
    char str[tbt_word_max + 1] = "";
    std::istream& in = standard_input();
    take_only_what_is_used(standard_input_buffer());
    int size = read_word(in, str);
    // Comes before the checks below, so the input is given back on the failing ways out too.
    give_back(standard_input_buffer());
    // A word cut short by a read error is not the word the user gave.
    if (input_error(in) != 0)
        return report_read_error(input_error(in));
    if (size < 0) {
        report_error("word longer than " + std::to_string(tbt_word_max) + " bytes");
        return 1;
    }
    // Has to start null: creattbt makes a label the root only while it is null.
    tbtnode* b = nullptr;
    tbt_fault fault;
    creattbt(b, str, &fault);
    // creattbt stops at the first NUL and sees no byte after it, so the size read goes along here.
    // A fault already found is kept.
    if (fault.kind == tbt_ok)
        fault = nul_fault(str, size);
    // A refused word can leave a part-built tree in b: A(B,C)D fails at byte 7 with three nodes
    // made.
    if (fault.kind != tbt_ok) {
        report_error(refusal(fault, str, size));
        return 1;
    }
    tbtnode* head = creatthread(b);
    puttbt(head);
    return output_status();
}
