#include "bounded.h"
#include "tbt.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The unthreaded tree written back in the notation, every list with its comma, so that each
// child's side shows: A(B,) is a left child only.
std::string shape(const tbtnode* p) {
    if (p == nullptr)
        return "";
    std::string s(1, p->data);
    if (p->lchild != nullptr || p->rchild != nullptr)
        s += "(" + shape(p->lchild) + "," + shape(p->rchild) + ")";
    return s;
}

std::string inorder(const tbtnode* p) {
    return p == nullptr ? "" : inorder(p->lchild) + p->data + inorder(p->rchild);
}

tbtnode* parse(std::string word, tbt_fault* fault = nullptr) {
    tbtnode* b = nullptr;
    creattbt(b, word.data(), fault);
    return b;
}

// A word of at most 99 bytes has at most 99 labels: a walk that writes far more than that has
// lost its way in the threads and would go round for ever.
std::string walk(tbtnode* head) {
    bounded_output out = write_bounded(1000, [&](std::ostream& o) { puttbt(head, o); });
    EXPECT_FALSE(out.exceeded) << "the walk did not end: " << out.text.substr(0, 60) << "...";
    return out.text;
}

struct shape_case {
    const char* word;
    const char* tree;
    const char* walked;
};

const shape_case shape_cases[] = {
    {"A", "A", "A"},
    {"A(B,C)", "A(B,C)", "BAC"},
    {"A(,C)", "A(,C)", "AC"},
    {"A(B)", "A(B,)", "BA"},
    {"A(B,)", "A(B,)", "BA"},
    {"A()", "A", "A"},
    {"A(B(D,E),C(,F))", "A(B(D,E),C(,F))", "DBEACF"},
    {"#(1,2)", "#(1,2)", "1#2"},
    {",", "", ""},
    {"", "", ""},
    {")", "", ""},
    {"A(B,C", "A(B,C)", "BAC"},
    {"A(", "A", "A"},
    {"A(B))", "A(B,)", "BA"},
    {"A(B)))", "A(B,)", "BA"},
    {"A(B,C,D)", "A(B,D)", "BAD"},
    {"A(B)(C)", "A(B(C,),)", "CBA"},
    {"A(B(D,E)C)", "A(B(D,E),C)", "DBEAC"},
    {"A(B(C),D)", "A(B(C,),D)", "CBAD"},
    {"A(B(C)D)", "A(D,)", "DA"},
    {"A(BC)", "A(C,)", "CA"},
    {"A(B,CD)", "A(B,D)", "BAD"},
    // A two-byte GBK character is two labels: the second takes the first one's place.
    {"A(\xb6\xfe)", "A(\xfe,)",
     "\xfe"
     "A"},
    {"A(B(C(D(E))))", "A(B(C(D(E,),),),)", "EDCBA"},
    {"A(,B(,C(,D)))", "A(,B(,C(,D)))", "ABCD"},
};

void PrintTo(const shape_case& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.word));
}

class ThreadtreeShapes : public ::testing::TestWithParam<shape_case> {};

TEST_P(ThreadtreeShapes, ParserBuildsTheTreeAndTheThreadedWalkVisitsItInOrder) {
    const shape_case& c = GetParam();
    tbt_fault fault;
    tbtnode* b = parse(c.word, &fault);
    EXPECT_EQ(fault.kind, tbt_ok);
    EXPECT_EQ(shape(b), c.tree);
    EXPECT_EQ(inorder(b), c.walked);
    EXPECT_EQ(walk(creatthread(b)), c.walked);
}

INSTANTIATE_TEST_SUITE_P(Words, ThreadtreeShapes, ::testing::ValuesIn(shape_cases));

struct fault_case {
    std::string word;
    tbt_fault_kind kind;
    int at;
};

const fault_case fault_cases[] = {
    {"AB", tbt_label_outside, 2},
    {"A(B)C", tbt_label_outside, 5},
    {"A,B", tbt_label_outside, 3},
    {"A(B,C),D", tbt_label_outside, 8},
    {"(A)", tbt_open_before_label, 1},
    {",(A)", tbt_open_before_label, 2},
    {")A", tbt_unmatched_close, 1},
    {"A)(B", tbt_unmatched_close, 2},
    {"A)B", tbt_unmatched_close, 2},
    {"A))B", tbt_unmatched_close, 2},
    {"A(B))C", tbt_unmatched_close, 5},
    {"A(B)))(C", tbt_unmatched_close, 5},
    {")(", tbt_unmatched_close, 1},
    {"A" + std::string(51, '('), tbt_too_deep, 52},
    {"A" + std::string(50, '(') + "B" + std::string(1, '('), tbt_too_deep, 53},
};

void PrintTo(const fault_case& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.word);
}

class ThreadtreeFaults : public ::testing::TestWithParam<fault_case> {};

TEST_P(ThreadtreeFaults, MalformedWordIsRefusedAtItsByte) {
    const fault_case& c = GetParam();
    tbt_fault fault;
    parse(c.word, &fault);
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.at, c.at);
}

INSTANTIATE_TEST_SUITE_P(Words, ThreadtreeFaults, ::testing::ValuesIn(fault_cases));

TEST(ThreadtreeParser, FiftyOpenParenthesesStillFitTheStack) {
    tbt_fault fault;
    tbtnode* b = parse("A" + std::string(50, '(') + "B", &fault);
    EXPECT_EQ(fault.kind, tbt_ok);
    EXPECT_EQ(shape(b), "A(B,)");
}

TEST(ThreadtreeParser, LeavesTheRootNullWithoutAFaultPointer) {
    tbtnode* b = parse("(A)");
    EXPECT_EQ(b, nullptr);
}

TEST(ThreadtreeThreading, SingleNodeThreadsBothLinksToTheHead) {
    tbtnode* b = parse("A");
    tbtnode* head = creatthread(b);
    EXPECT_EQ(head->lchild, b);
    EXPECT_EQ(head->ltag, 0);
    EXPECT_EQ(head->rchild, b);
    EXPECT_EQ(head->rtag, 1);
    EXPECT_EQ(b->ltag, 1);
    EXPECT_EQ(b->rtag, 1);
    EXPECT_EQ(b->lchild, head);
    EXPECT_EQ(b->rchild, head);
}

TEST(ThreadtreeThreading, EmptyTreeHeadPointsAtItself) {
    tbtnode* b = nullptr;
    tbtnode* head = creatthread(b);
    EXPECT_EQ(head->lchild, head);
    EXPECT_EQ(head->ltag, 0);
    EXPECT_EQ(head->rchild, nullptr);
    EXPECT_EQ(head->rtag, 1);
    EXPECT_EQ(walk(head), "");
}

TEST(ThreadtreeThreading, ThreadsCloseARingThroughTheHead) {
    tbtnode* b = parse("A(B(D,E),C(,F))");
    tbtnode* a = b;
    tbtnode* bn = a->lchild;
    tbtnode* c = a->rchild;
    tbtnode* d = bn->lchild;
    tbtnode* e = bn->rchild;
    tbtnode* f = c->rchild;
    tbtnode* head = creatthread(b);

    EXPECT_EQ(head->rchild, f);
    EXPECT_EQ(head->rtag, 1);
    EXPECT_EQ(pre, f);
    // Threads point at the in-order neighbours: D B E A C F.
    EXPECT_EQ(d->ltag, 1);
    EXPECT_EQ(d->lchild, head);
    EXPECT_EQ(d->rtag, 1);
    EXPECT_EQ(d->rchild, bn);
    EXPECT_EQ(e->ltag, 1);
    EXPECT_EQ(e->lchild, bn);
    EXPECT_EQ(e->rtag, 1);
    EXPECT_EQ(e->rchild, a);
    EXPECT_EQ(c->ltag, 1);
    EXPECT_EQ(c->lchild, a);
    EXPECT_EQ(c->rtag, 0);
    EXPECT_EQ(f->ltag, 1);
    EXPECT_EQ(f->lchild, c);
    EXPECT_EQ(f->rtag, 1);
    EXPECT_EQ(f->rchild, head);
    EXPECT_EQ(a->ltag, 0);
    EXPECT_EQ(a->rtag, 0);
    EXPECT_EQ(bn->ltag, 0);
    EXPECT_EQ(bn->rtag, 0);
}

// The word as the program reads it, and what it leaves to the next reader of the input.
struct word_case {
    std::string input;
    int size;         // what read_word gives: the word's length, or -1 for a word too long
    std::string word; // the bytes before the NUL that ends it, when it is not too long
    std::string rest;
};

void PrintTo(const word_case& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.input.substr(0, 20));
}

const std::string longest(tbt_word_max, 'A');

const word_case word_cases[] = {
    {"A(B,C)", 6, "A(B,C)", ""},
    {"A(B,C)\n", 6, "A(B,C)", ""},
    {" \t\n\v\f\r A(B,C) rest", 6, "A(B,C)", "rest"},
    {"A(B,C)\t\t rest", 6, "A(B,C)", "\t rest"},
    {"A\r\nB", 1, "A", "\nB"},
    {"A(B,C) X(Y,Z)", 6, "A(B,C)", "X(Y,Z)"},
    {"", 0, "", ""},
    {" \n\t ", 0, "", ""},
    // A NUL byte is no white space: it stays in the word, for the check that refuses it.
    {std::string("A\0B C", 5), 3, std::string("A\0B", 3), "C"},
    {"\xef\xbb\xbfX", 4, "\xef\xbb\xbfX", ""},
    {longest, tbt_word_max, longest, ""},
    {longest + " rest", tbt_word_max, longest, "rest"},
    // Refused at its 100th byte: the rest of an endless word is never read.
    {longest + "BC rest", -1, "", "BC rest"},
};

class ThreadtreeWords : public ::testing::TestWithParam<word_case> {};

TEST_P(ThreadtreeWords, ReadWordTakesTheWordAndTheByteThatEndsIt) {
    const word_case& c = GetParam();
    std::istringstream in(c.input);
    char str[tbt_word_max + 1];
    std::fill(std::begin(str), std::end(str), 'x');
    ASSERT_EQ(read_word(in, str), c.size);
    if (c.size >= 0) {
        EXPECT_EQ(std::string(str, static_cast<std::size_t>(c.size)), c.word);
        EXPECT_EQ(str[c.size], '\0');
    }
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.rest);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ThreadtreeWords, ::testing::ValuesIn(word_cases));

TEST(ThreadtreeNulCheck, FindsTheFirstNulOfTheWord) {
    const struct {
        std::string word;
        int size;
        tbt_fault_kind kind;
        int at;
    } cases[] = {
        {std::string("A(B,\0C)", 7), 7, tbt_nul_byte, 5},
        {std::string("\0A(B)", 5), 5, tbt_nul_byte, 1},
        {std::string("A\0(\0", 4), 4, tbt_nul_byte, 2},
        {"A(B,C)", 6, tbt_ok, 0},
        // The NUL that ends the word is no part of it.
        {std::string("A\0", 2), 1, tbt_ok, 0},
        {"", 0, tbt_ok, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.word));
        tbt_fault fault = nul_fault(c.word.data(), c.size);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.at, c.at);
    }
}

TEST(ThreadtreeTexts, PromptFormsAreTheSameText) {
    EXPECT_TRUE(same_text(tbt_prompt.gbk, tbt_prompt.utf8));
}

} // namespace
