#include "key_queue.h"

// The keys wrap round the array: `first` runs on from its end to its start.
void put(key_queue& queue, unsigned char key) {
    if (queue.length == key_queue_size)
        return;
    queue.keys[(queue.first + queue.length) % key_queue_size] = key;
    ++queue.length;
}

int take(key_queue& queue) {
    if (queue.length == 0)
        return -1;
    int key = queue.keys[queue.first];
    queue.first = (queue.first + 1) % key_queue_size;
    --queue.length;
    return key;
}
