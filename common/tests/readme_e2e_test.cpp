#include "process.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every example the README shows as a console session, `$ COMMAND` and the lines under it, is run
// as a shell runs it, the programs taken from this build, and must write what the README shows:
// a reader who types one meets the same bytes. Standard error is shown where the README shows it,
// among the rest.

struct readme_example {
    std::string command;
    std::string shown; // the lines under the command, each with its line end
};

std::string readme_text() {
    std::ifstream file(SUITE_README, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The examples of every ```console block, in their order.
std::vector<readme_example> console_examples(const std::string& readme) {
    std::vector<readme_example> examples;
    const std::string start = "```console\n";
    const std::string end = "```";
    for (std::size_t at = readme.find(start); at != std::string::npos;
         at = readme.find(start, at)) {
        at += start.size();
        std::size_t stop = readme.find(end, at);
        if (stop == std::string::npos)
            break;
        std::istringstream block(readme.substr(at, stop - at));
        for (std::string line; std::getline(block, line);) {
            if (line.rfind("$ ", 0) == 0)
                examples.push_back({line.substr(2), ""});
            else if (!examples.empty())
                examples.back().shown += line + "\n";
        }
        at = stop + end.size();
    }
    return examples;
}

// The README runs the programs from build/release/bin; the test runs this build's.
std::string with_this_build(std::string command) {
    std::string bin = program_path("threadtree");
    bin.erase(bin.rfind('/') + 1);
    const std::string readme_bin = "build/release/bin/";
    for (std::size_t at = command.find(readme_bin); at != std::string::npos;
         at = command.find(readme_bin, at + bin.size()))
        command.replace(at, readme_bin.size(), bin);
    return command;
}

TEST(ReadmeEndToEnd, EveryConsoleExampleWritesWhatItShows) {
    if (!native_run())
        GTEST_SKIP() << "the examples are run by a POSIX shell";
    std::vector<readme_example> examples = console_examples(readme_text());
    // As many as the README shows today, or more: a block that the parse lost fails here.
    ASSERT_GE(examples.size(), 10u);
    for (const readme_example& example : examples) {
        SCOPED_TRACE(example.command);
        // Its count is the machine's, and it takes the memory of the whole address space.
        if (example.command.find("heapprobe") != std::string::npos)
            continue;
        run_result r =
            run_command({"bash", "-c", "exec 2>&1\n" + with_this_build(example.command)}, {});
        ASSERT_FALSE(r.timed_out);
        // A console shows the last line alike whether or not a line end follows it.
        std::string shown_without_end = example.shown.substr(0, example.shown.size() - 1);
        if (r.out != shown_without_end) {
            EXPECT_EQ(r.out, example.shown);
        }
    }
}

} // namespace
