/*
 * Turns the null links of a binary tree into in-order threads, ringed through a head node, so that
 * puttbt can walk it with neither recursion nor a stack.
 */
#include "tbt.h"

tbtnode* pre = nullptr;

void thread(tbtnode*& p) {
    if (p == nullptr)
        return;
    thread(p->lchild);
    if (p->lchild == nullptr) {
        p->ltag = 1;
        p->lchild = pre;
    } else {
        p->ltag = 0;
    }
    // A right thread needs the successor, so it is set one visit late, from p back to pre.
    if (pre->rchild == nullptr) {
        pre->rtag = 1;
        pre->rchild = p;
    } else {
        pre->rtag = 0;
    }
    pre = p;
    thread(p->rchild);
}

tbtnode* creatthread(tbtnode*& b) {
    auto* head = new tbtnode();
    head->ltag = 0;
    head->rtag = 1;
    head->rchild = b;
    if (b == nullptr) {
        head->lchild = head;
    } else {
        head->lchild = b;
        pre = head;
        thread(b);
        // `pre` is now the last node in in-order sequence: close the ring through the head.
        pre->rchild = head;
        pre->rtag = 1;
        // The first visit in thread, with pre at the head, set this to 0.
        head->rtag = 1;
        head->rchild = pre;
    }
    return head;
}

void puttbt(tbtnode* tb, std::ostream& out) {
    tbtnode* p = tb->lchild;
    while (p != tb) {
        while (p->ltag == 0)
            p = p->lchild;
        out << p->data;
        while (p->rtag == 1 && p->rchild != tb) {
            p = p->rchild;
            out << p->data;
        }
        p = p->rchild;
    }
}
