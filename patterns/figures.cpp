#include "figures.h"

#include <climits>
#include <cstring>
#include <string>

// The row counters are wider than the count: a count near INT_MAX must not overflow them (nor
// 2 * (i - 1), nor i + 2) on its way through the figure.
//
// Each row is composed whole and written in one go, then flushed as std::endl would flush it: the
// bytes and the flush points are those of writing its items one by one through the stream, at a
// small part of the cost, which for a large figure is most of the program's time.
//
// Each loop also stops once the stream has failed: nothing more can reach the reader then, and
// a large count would otherwise keep the program busy for ages writing into the void.

namespace {

// A field of i + 2 places only leaves the int range on rows that no output could ever reach,
// after some 2^61 bytes; there the widest field int holds stands in for it.
int field_width(long long places) {
    return places > INT_MAX ? INT_MAX : static_cast<int>(places);
}

// A row longer than this goes out in parts of this size, so that a figure of any count holds a
// bounded buffer; the parts are written without a flush between them, as the stream would.
constexpr std::size_t row_part_max = 1 << 16;

class row_writer {
  public:
    explicit row_writer(std::ostream& out) : out_(out) {
        row_.reserve(row_part_max);
    }

    // The item in a field of `width` places: blanks on its left, as std::setw pads.
    void field(long long width, const char* item) {
        long long blanks = width - static_cast<long long>(std::strlen(item));
        repeat(" ", blanks);
        repeat(item, 1);
    }

    void repeat(const char* item, long long times) {
        std::size_t size = std::strlen(item);
        while (times > 0 && out_) {
            std::size_t room = (row_part_max - row_.size()) / size;
            if (room == 0) {
                write_part();
                continue;
            }
            std::size_t run =
                times < static_cast<long long>(room) ? static_cast<std::size_t>(times) : room;
            if (size == 1) {
                row_.append(run, item[0]);
            } else {
                // The run doubles by copying what it holds so far.
                std::size_t start = row_.size();
                row_.append(item, size);
                for (std::size_t held = 1; held < run;) {
                    std::size_t more = held < run - held ? held : run - held;
                    row_.append(row_, start, more * size);
                    held += more;
                }
            }
            times -= static_cast<long long>(run);
        }
    }

    void end_line() {
        row_ += '\n';
        write_part();
        out_.flush();
    }

  private:
    void write_part() {
        out_.write(row_.data(), static_cast<std::streamsize>(row_.size()));
        row_.clear();
    }

    std::ostream& out_;
    std::string row_;
};

} // namespace

void put_pyramid(std::ostream& out, int n) {
    row_writer row(out);
    for (long long i = 1; i <= n && out; ++i) {
        row.field(field_width(60 - i), "#");
        row.repeat("#", 2 * (i - 1));
        row.end_line();
    }
}

void put_steps(std::ostream& out, int n) {
    row_writer row(out);
    for (long long i = 1; i <= n && out; ++i) {
        row.field(field_width(i + 2), "# ");
        row.repeat("# ", n - i);
        row.end_line();
    }
}
