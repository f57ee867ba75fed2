#include "figures.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Every row is written as slices of runs this long, filled once: hashsteps' first row at the
// largest count is 4 GiB, and the buffer stays bounded whatever the count.
constexpr std::size_t run_max = 1 << 16;

std::string repeated(const char* unit) {
    std::string run;
    run.reserve(run_max + std::strlen(unit));
    while (run.size() < run_max)
        run += unit;
    return run;
}

// The first `bytes` bytes of `run` repeated, in slices of it. It stops once the stream has
// failed: nothing more can reach the reader, and a large count would keep it busy for ages.
void put_run(std::ostream& out, const std::string& run, long long bytes) {
    const auto size = static_cast<long long>(run.size());
    for (; bytes > 0 && out; bytes -= size)
        out.write(run.data(), static_cast<std::streamsize>(std::min(bytes, size)));
}

// The unit right-aligned in `width` places, as std::setw pads it, `more` copies after it, and a
// line end that flushes as std::endl does; `run` is the unit repeated. Long long, since
// 2 * (i - 1) or i + 2 near INT_MAX must not overflow.
void put_row(std::ostream& out, const std::string& run, long long unit_size, long long width,
             long long more) {
    static const std::string blanks = repeated(" ");
    put_run(out, blanks, width - unit_size);
    put_run(out, run, unit_size * (1 + more));
    out.put('\n');
    out.flush();
}

} // namespace

void put_pyramid(std::ostream& out, int n) {
    static const std::string marks = repeated("#");
    for (long long i = 1; i <= n && out; ++i)
        put_row(out, marks, 1, 60 - i, 2 * (i - 1));
}

void put_steps(std::ostream& out, int n) {
    static const std::string steps = repeated("# ");
    for (long long i = 1; i <= n && out; ++i)
        put_row(out, steps, 2, i + 2, n - i);
}
