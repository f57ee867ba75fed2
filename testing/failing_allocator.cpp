// Loaded before a program under test (LD_PRELOAD): its N-th call to malloc, calloc or realloc
// since main began (FAILING_ALLOCATION=N; operator new comes through malloc) returns null with
// ENOMEM, as a spent heap does, and creates FAILING_ALLOCATION_MARK, so that a test knows the
// program got that far. What the run-times take before main is theirs, not the program's.
// With FAILING_STDOUT_CLOSE=ERRNO, the program's close of standard output closes it and then
// fails with that error number, as a file system that reports a failed write only then does.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

// glibc's own allocator under its other names: asking dlsym for the next malloc would call
// calloc on the way.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
int __close(int fd);
}

namespace {

long failing_call = 0; // 0: none fails
const char* mark = nullptr;
long calls = 0;
bool in_main = false;
int close_error = 0; // 0: the close of standard output succeeds as it may

bool fails_now() {
    if (!in_main || failing_call == 0 || ++calls != failing_call)
        return false;
    if (mark != nullptr) {
        int file = open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file >= 0)
            close(file);
    }
    errno = ENOMEM;
    return true;
}

using main_function = int (*)(int, char**, char**);
main_function program_main = nullptr;

int counted_main(int argc, char** argv, char** envp) {
    in_main = true;
    return program_main(argc, argv, envp);
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    return fails_now() ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    return fails_now() ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
    return fails_now() ? nullptr : __libc_realloc(block, size);
}

int close(int fd) {
    int closed = __close(fd);
    if (fd != STDOUT_FILENO || close_error == 0 || closed != 0)
        return closed;
    errno = close_error;
    return -1;
}

// The C run-time's start calls this with the program's main: the count starts with main itself.
int __libc_start_main(main_function main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtld_fini)(), void* stack_end) {
    using start_function =
        int (*)(main_function, int, char**, void (*)(), void (*)(), void (*)(), void*);
    auto start = reinterpret_cast<start_function>(dlsym(RTLD_NEXT, "__libc_start_main"));
    const char* nth = std::getenv("FAILING_ALLOCATION");
    failing_call = nth != nullptr ? std::strtol(nth, nullptr, 10) : 0;
    mark = std::getenv("FAILING_ALLOCATION_MARK");
    const char* close_fails = std::getenv("FAILING_STDOUT_CLOSE");
    close_error = close_fails != nullptr ? std::atoi(close_fails) : 0;
    program_main = main;
    return start(counted_main, argc, argv, init, fini, rtld_fini, stack_end);
}
}
