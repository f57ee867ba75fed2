// The game paced by a counted busy loop of ten million stores, the way a machine-dependent delay
// would pace it: the reference the benchmark sets the real pause against.
#include "game.h"
#include "output.h"
#include "program.h"

namespace {

void counted_delay() {
    volatile std::int64_t* flag = &speed;
    for (int i = 0; i < 10000; ++i)
        for (int j = 0; j < 1000; ++j)
            *flag = 1;
}

} // namespace

int main() {
    set_up_standard_output();
    set_program_name("shooter-busy");
    hooks.frame_pause = counted_delay;
    play();
}
