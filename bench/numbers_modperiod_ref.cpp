// The table of Fibonacci periods written the plain way: a remainder for every entry and one
// stream insertion per item. The benchmark measures the program against it.
#include <cmath>
#include <iomanip>
#include <iostream>

int factor(int n) {
    double k = std::sqrt(static_cast<double>(n));
    for (int i = 2; static_cast<double>(i) <= k; ++i)
        if (n % i == 0)
            return 0;
    return 1;
}

int main() {
    int table[10000];
    for (int p = 3; p <= 9999; ++p) {
        if (factor(p) == 0)
            continue;
        table[0] = table[1] = 1;
        for (int i = 2; i < 10000; ++i)
            table[i] = (table[i - 1] + table[i - 2]) % p;
        for (int j = 2; j < 9999; ++j) {
            if (table[j] == 1 && table[j + 1] == 1) {
                std::cout << std::setw(4) << "k(" << p << ")=" << j;
                break;
            }
        }
    }
    return 0;
}
