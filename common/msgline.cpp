/*
 * One flag remembers whether the last byte noted left its line unfinished.
 */
#include "msgline.h"

namespace {

bool line_open = false;

} // namespace

void note_shown(char last) {
    line_open = last != '\n';
}

bool shown_line_open() {
    return line_open;
}

bool message_line_open() {
    // With no line open, the terminal is not queried.
    return line_open && errors_on_output_terminal();
}
