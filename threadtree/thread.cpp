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
    tbtnode* root = new tbtnode;
    root->ltag = 0;
    root->rtag = 1;
    root->rchild = b;
    if (b == nullptr) {
        root->lchild = root;
    } else {
        root->lchild = b;
        pre = root;
        thread(b);
        // `pre` is now the last node in in-order sequence: close the ring through the head.
        pre->rchild = root;
        pre->rtag = 1;
        root->rtag = 1;
        root->rchild = pre;
    }
    return root;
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
