// The heap probe as a bare C loop: malloc(400) until it returns a null pointer. The benchmark
// runs it under the same address-space limit as the program.
#include <cstdio>
#include <cstdlib>

// Volatile, so that the compiler keeps every allocation.
static void* volatile last_block;

int main() {
    long count = 0;
    while ((last_block = std::malloc(400)) != nullptr)
        ++count;
    std::printf("%ld", count);
    return 0;
}
