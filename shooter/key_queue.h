#pragma once

// The keys typed faster than the game takes them, in the order typed: on a terminal the console
// layer moves what the terminal holds into it every frame and takes one key a frame. A plain
// record, so that a signal handler may empty it (length 0).

#include <cstddef>

constexpr std::size_t key_queue_size = 4096;

struct key_queue {
    unsigned char keys[key_queue_size];
    std::size_t first;  // where the oldest key waits
    std::size_t length; // how many keys wait
};

// Adds `key` after the waiting ones; a key that finds the queue full is dropped.
void put(key_queue& queue, unsigned char key);
// Takes the oldest key, 0 to 255, or -1 when none waits.
int take(key_queue& queue);
