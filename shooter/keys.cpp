#include "game.h"

#include "console.h"

namespace {

// A byte read ahead to answer "is a key waiting", kept until the frame that takes it.
int pending_key = console_no_byte;
bool input_ended = false;

} // namespace

bool key_waiting() {
    if (pending_key < 0 && !input_ended && console_byte_ready()) {
        int byte = console_read_byte();
        if (byte == console_input_ended)
            input_ended = true;
        else
            pending_key = byte;
    }
    return pending_key >= 0;
}

int take_key() {
    int key = pending_key;
    pending_key = console_no_byte;
    return key;
}
