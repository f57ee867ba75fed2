#include "figures.h"

#include <climits>
#include <iomanip>

// The row counters are wider than the count: a count near INT_MAX must not overflow them (nor
// 2 * (i - 1), nor i + 2) on its way through the figure.
//
// Each loop also stops once the stream has failed: nothing more can reach the reader then, and
// a large count would otherwise keep the program busy for ages writing into the void.

namespace {

// A field of i + 2 places only leaves the int range on rows that no output could ever reach,
// after some 2^61 bytes; there the widest field int holds stands in for it.
int field_width(long long places) {
    return places > INT_MAX ? INT_MAX : static_cast<int>(places);
}

void repeat(std::ostream& out, const char* item, long long times) {
    for (long long j = 1; j <= times && out; ++j)
        out << item;
}

} // namespace

void put_pyramid(std::ostream& out, int n) {
    for (long long i = 1; i <= n && out; ++i) {
        out << std::setw(field_width(60 - i)) << "#";
        repeat(out, "#", 2 * (i - 1));
        out << std::endl;
    }
}

void put_steps(std::ostream& out, int n) {
    for (long long i = 1; i <= n && out; ++i) {
        out << std::setw(field_width(i + 2)) << "# ";
        repeat(out, "# ", n - i);
        out << std::endl;
    }
}
