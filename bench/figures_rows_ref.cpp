// The figures written the plain way, for the benchmark: the marks of the widest row are made once
// for each count, and every row is a run of blanks and a part of them, written whole with one
// fwrite and flushed at its line end, as the programs flush.
//
//   figures-rows-ref pyramid|steps < counts
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char* argv[]) {
    bool pyramid = argc == 2 && std::strcmp(argv[1], "pyramid") == 0;
    long n = 0;
    std::string row;
    while (std::scanf("%ld", &n) == 1) {
        // Row i of the pyramid: 59 - i blanks (none from row 59 on) and 2i - 1 marks; of the
        // steps: i blanks and n - i + 1 copies of "# ".
        std::string marks;
        for (long i = 0; i < (pyramid ? 2 * n - 1 : n); ++i)
            marks += pyramid ? "#" : "# ";
        for (long i = 1; i <= n; ++i) {
            long blanks = pyramid ? (i < 59 ? 59 - i : 0) : i;
            long shown = pyramid ? 2 * i - 1 : 2 * (n - i + 1);
            row.assign(static_cast<std::size_t>(blanks), ' ');
            row.append(marks, 0, static_cast<std::size_t>(shown));
            row += '\n';
            std::fwrite(row.data(), 1, row.size(), stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}
