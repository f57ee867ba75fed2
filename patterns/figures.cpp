#include "figures.h"

#include "numread.h"

#include <climits>
#include <iomanip>
#include <string>

// The row counters are wider than the count: a count near INT_MAX must not overflow them (nor
// 2 * (i - 1), nor i + 2) on its way through the figure.
//
// Each loop also stops once the stream has failed: nothing more can reach the reader then, and
// a large count would otherwise keep the program busy for ages writing into the void.

namespace {

// A field of i + 2 places only leaves the int range on rows that no output could ever reach,
// after some 2^61 bytes; there the widest field int holds stands in for it.
int fieldwidth(long long places) {
    return places > INT_MAX ? INT_MAX : static_cast<int>(places);
}

void repeat(std::ostream& out, const char* item, long long times) {
    for (long long j = 1; j <= times && out; ++j)
        out << item;
}

} // namespace

void putpyramid(std::ostream& out, int n) {
    for (long long i = 1; i <= n && out; ++i) {
        out << std::setw(fieldwidth(60 - i)) << "#";
        repeat(out, "#", 2 * (i - 1));
        out << std::endl;
    }
}

void putsteps(std::ostream& out, int n) {
    for (long long i = 1; i <= n && out; ++i) {
        out << std::setw(fieldwidth(i + 2)) << "# ";
        repeat(out, "# ", n - i);
        out << std::endl;
    }
}

int readfigures(std::istream& in, std::ostream& out, figurewriter figure, const char* program) {
    int n = 0;
    std::string word;
    for (;;) {
        // Whatever was written must be on the screen while the program waits for the next count.
        out.flush();
        read_status status = read_number(in, n, word);
        if (status != read_ok)
            return reading_ended(status, program, word);
        figure(out, n);
    }
}
