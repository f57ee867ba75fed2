#include "tbt.h"

namespace {

// The parser's working state for one word.
struct parse_state {
    tbtnode* stack[tbt_stack_size]; // the nodes whose parenthesis is open
    int top = -1;
    int selector = 0;        // where the next label goes: 1 left child, 2 right child
    tbtnode* last = nullptr; // the node made last
    int unmatched_at = 0;    // the ")" that closed more than was open
};

tbtnode* new_node(char c) {
    auto* p = new tbtnode();
    p->data = c;
    p->lchild = nullptr;
    p->rchild = nullptr;
    return p;
}

tbt_fault fault_at(tbt_fault_kind kind, int at) {
    tbt_fault f;
    f.kind = kind;
    f.at = at;
    return f;
}

// A "(" opens on the node made last, which becomes the parent of the labels that follow.
tbt_fault open_list(parse_state& s, int at) {
    if (s.top < -1)
        return fault_at(tbt_unmatched_close, s.unmatched_at);
    if (s.last == nullptr)
        return fault_at(tbt_open_before_label, at);
    if (s.top + 1 >= tbt_stack_size)
        return fault_at(tbt_too_deep, at);
    s.stack[++s.top] = s.last;
    s.selector = 1;
    return tbt_fault();
}

void close_list(parse_state& s, int at) {
    if (s.top == -1 && s.unmatched_at == 0)
        s.unmatched_at = at;
    s.top--;
}

tbt_fault add_label(parse_state& s, tbtnode*& b, char c, int at) {
    if (s.top < -1)
        return fault_at(tbt_unmatched_close, s.unmatched_at);
    if (b != nullptr && s.top == -1)
        return fault_at(tbt_label_outside, at);
    s.last = new_node(c);
    if (b == nullptr)
        b = s.last;
    else if (s.selector == 1)
        s.stack[s.top]->lchild = s.last;
    else
        s.stack[s.top]->rchild = s.last;
    return tbt_fault();
}

tbt_fault take_byte(parse_state& s, tbtnode*& b, char c, int at) {
    switch (c) {
    case ')':
        close_list(s, at);
        return tbt_fault();
    case ',':
        s.selector = 2;
        return tbt_fault();
    case '(':
        return open_list(s, at);
    default:
        return add_label(s, b, c, at);
    }
}

} // namespace

void creattbt(tbtnode*& b, char* str, tbt_fault* fault) {
    parse_state s;
    for (int j = 0; str[j] != '\0'; j++) {
        tbt_fault f = take_byte(s, b, str[j], j + 1);
        if (f.kind != tbt_ok) {
            if (fault != nullptr)
                *fault = f;
            return;
        }
    }
}
