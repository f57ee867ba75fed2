#pragma once

#include "consoletext.h"

#include <iostream>
#include <string>

// One node of a binary tree that is threaded for in-order traversal. A tag of 0 says the link
// leads to a child; 1 says it is a thread to the in-order neighbour (or to the head node).
struct tbtnode {
    char data;
    int ltag;
    int rtag;
    tbtnode* lchild;
    tbtnode* rchild;
};

// Why a word was refused. The parser stops at the first such byte, so it never uses a stack
// entry outside its 50 places or a node it never made.
enum tbt_fault_kind {
    tbt_ok,
    tbt_unmatched_close, // a ")" with no open parenthesis, followed by "(" or a label
    tbt_open_before_label,
    tbt_label_outside, // a second label outside every parenthesis
    tbt_too_deep,      // more than 50 parentheses open at once
    tbt_nul_byte       // a NUL byte in the word, which the parser would take for its end
};

struct tbt_fault {
    tbt_fault_kind kind = tbt_ok;
    int at = 0; // 1-based position of the offending byte in the word
};

constexpr int tbt_stack_size = 50;
constexpr int tbt_word_max = 99;

// Builds the unthreaded tree written in `str` under `b`, which the caller has set to null. On a
// malformed word it records the fault in `fault` (when given) and stops there; `b` then holds
// what was built before the fault and must not be used.
void creattbt(tbtnode*& b, char* str, tbt_fault* fault = nullptr);

// Reads the word as the program takes it from standard input: white space first skipped, then
// the word and the one byte of white space that ends it, and no more, so that whatever follows is
// left to the next reader. Gives the word's length, or -1 for a word longer than tbt_word_max,
// which is refused rather than cut, since a cut word would describe another tree.
int read_word(std::istream& in, char (&str)[tbt_word_max + 1]);
// The first NUL byte among the word's `size` bytes, as a fault; tbt_ok where there is none. The
// parser would take a NUL for the word's end, and the tree before it for the whole word.
tbt_fault nul_fault(const char* str, int size);
// What the message on standard error says of a refused word of `size` bytes: the fault and its
// byte. A byte of 0x80 or above is most likely part of a character of several bytes, which is as
// many labels: there the word is shown from that byte on, with a word on why.
std::string refusal(const tbt_fault& fault, const char* str, int size);

extern tbtnode* pre;

void thread(tbtnode*& p);
tbtnode* creatthread(tbtnode*& b);
void puttbt(tbtnode* tb, std::ostream& out = std::cout);

extern const console_text tbt_prompt;
