// A stand-in child for the end-to-end harness's own tests: its first word says how to behave.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char* argv[]) {
    std::string mode;
    std::cin >> mode;
    if (mode == "args") {
        for (int i = 1; i < argc; ++i)
            std::cout << '[' << argv[i] << "]\n";
        return 0;
    }
    if (mode == "echo") {
        std::cin.get();
        std::cout << std::cin.rdbuf();
        std::cerr << "harness_probe: done\n";
        return 3;
    }
    if (mode == "flood") {
        for (;;)
            std::cout << "flood\n";
    }
    for (;;) // "hang", or no input at all
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
