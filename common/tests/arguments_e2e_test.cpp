#include "checks.h"
#include "suite_version.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Every program, with what it would read if it ran, and a word its help cannot do without. A
// program that took --help for its input would answer the input instead; the game would draw.
struct program_case {
    const char* program;
    const char* input;
    const char* word;
};

const program_case programs[] = {
    {"threadtree", "A(B(D,E),C(,F))\n", "parenthesized"},
    {"shooter", "a d w s ", "Ctrl-C"},
    {"shooter2", "a d w s ", "Ctrl-C"},
    {"modperiod", "", "Fibonacci"},
    {"series-pretest", "1\n10\n", "first term not added"},
    {"series-posttest", "1\n10\n", "first term is added"},
    {"multab-full", "", "products with 1 to 9"},
    {"multab-lower", "", "lower triangle"},
    {"multab-upper", "", "upper triangle"},
    {"hashpyramid", "3\n", "pyramid"},
    {"hashsteps", "3\n", "step right"},
    {"ptrwalk", "", "separated by"},
    {"ptrwalk-packed", "", "nothing"},
    {"heapprobe", "", "400-byte"},
};

constexpr unsigned long long mib = 1ULL << 20;

// One run with `args`, bounded so that a program that went on to its work fails in seconds: the
// game is stopped once it has drawn more than any answer holds, and the probe, natively, gets
// too little memory to take much.
run_result run_with(const program_case& c, const std::vector<std::string>& args,
                    const std::string& stdout_file = "") {
    run_options o;
    o.input = c.input;
    o.args = args;
    o.timeout_seconds = native_run() ? 5 : 30;
    o.stop_after = 16384;
    o.stdout_file = stdout_file;
    if (native_run() && !sanitized_build())
        o.address_space = 256 * mib;
    return run_program(c.program, o);
}

// The text of `out` with the platform's line ends made "\n"; each must be the platform's.
std::string with_lf(const std::string& out) {
    std::string crlf = on_platform("\n");
    std::string text;
    for (std::size_t i = 0; i < out.size();) {
        if (out.compare(i, crlf.size(), crlf) == 0) {
            text += '\n';
            i += crlf.size();
        } else {
            EXPECT_NE(out[i], '\n')
                << "a line end that is not " << (crlf.size() == 2 ? "CR LF" : "LF");
            text += out[i++];
        }
    }
    return text;
}

TEST(ArgumentsEndToEnd, HelpDescribesTheProgramAndDoesNothingElse) {
    for (const program_case& c : programs) {
        SCOPED_TRACE(c.program);
        run_result r = run_with(c, {"--help"});
        EXPECT_FALSE(r.timed_out);
        EXPECT_FALSE(r.stopped) << "it went on to its work";
        EXPECT_EQ(r.exit_code, 0) << "signal " << r.signal << ", stderr: " << r.err;
        EXPECT_EQ(r.err, "");
        std::string help = with_lf(r.out);
        std::string name = c.program;
        EXPECT_EQ(help.rfind("Usage: " + name + " [--help | --version]\n", 0), 0u) << help;
        const std::string parts[] = {"\nExit status:\n  ", "\nOptions:\n  --help ",
                                     "\n  --version ", "\nExamples:\n  $ ", c.word};
        for (const std::string& part : parts)
            EXPECT_NE(help.find(part), std::string::npos) << "no [" << part << "] in\n" << help;
        bool example = help.find("\n  $ " + name + "\n") != std::string::npos ||
                       help.find("| " + name + "\n") != std::string::npos;
        EXPECT_TRUE(example) << "no example runs " << name;
        std::vector<std::string> lines = lines_of(help);
        ASSERT_GE(lines.size(), 2u);
        // The manual page takes its one-line description from here.
        EXPECT_EQ(lines[1].back(), '.') << lines[1];
        EXPECT_EQ(help.back(), '\n');
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 79u) << line;
            bool ascii = std::all_of(line.begin(), line.end(),
                                     [](char ch) { return ch >= ' ' && ch <= '~'; });
            EXPECT_TRUE(ascii) << line;
        }
    }
}

TEST(ArgumentsEndToEnd, VersionNamesTheSuiteItsReleaseAndTheLicence) {
    for (const program_case& c : programs) {
        SCOPED_TRACE(c.program);
        run_result r = run_with(c, {"--version"});
        expect_output(
            r, std::string(c.program) +
                   " (consolesuite) " SUITE_VERSION "\n"
                   "Copyright (c) 2026 the consolesuite authors\n"
                   "License MIT: you may use, change and pass it on; there is NO WARRANTY.\n");
        EXPECT_EQ(r.err, "");
    }
}

// An argument that holds a terminal's control sequence reaches standard error as text. (A byte
// beyond ASCII is not tried here: Wine hands it over in another encoding.)
TEST(ArgumentsEndToEnd, ARefusedArgumentIsShownAsText) {
    const program_case& c = programs[10];
    ASSERT_EQ(std::string(c.program), "hashsteps");
    expect_error(run_with(c, {"\x1b[31mX\a\n"}), "",
                 "hashsteps: unrecognized argument '\\x1b[31mX\\x07\\x0a'\n"
                 "Try 'hashsteps --help'.");
}

TEST(ArgumentsEndToEnd, AnUnknownArgumentIsRefusedBeforeAnythingStarts) {
    for (const program_case& c : programs) {
        SCOPED_TRACE(c.program);
        std::string name = c.program;
        expect_error(run_with(c, {"--bogus"}), "",
                     name + ": unrecognized argument '--bogus'\nTry '" + name + " --help'.");
    }
}

// Which argument a refusal names, and the one argument that leaves a program as it was. The
// forms are decided in one place; two programs, one that reads and one that does not, show it.
TEST(ArgumentsEndToEnd, FormsOfTheCommandLine) {
    const program_case walk = {"ptrwalk", "", ""};
    const program_case sum = {"series-pretest", "1\n", ""};
    struct {
        const program_case* program;
        std::vector<std::string> args;
        const char* out; // for a run that does its work
        const char* refused;
    } cases[] = {
        {&walk, {"--"}, "20 50 50 41\n", nullptr},
        {&sum, {"--"}, "1.6321206\n12", nullptr},
        {&walk, {"-"}, "", "-"},
        {&sum, {"-"}, "", "-"},
        {&walk, {"-h"}, "", "-h"},
        {&walk, {"--help", "x"}, "", "x"},
        {&walk, {"--version", "--help"}, "", "--help"},
        {&walk, {"--", "--help"}, "", "--help"},
        {&sum, {"1"}, "", "1"},
    };
    for (const auto& c : cases) {
        std::string name = c.program->program;
        std::string line = name;
        for (const std::string& a : c.args)
            line += " [" + a + "]";
        SCOPED_TRACE(line);
        run_result r = run_with(*c.program, c.args);
        if (c.refused == nullptr) {
            expect_output(r, c.out);
            EXPECT_EQ(r.err, "");
        } else {
            expect_error(r, "",
                         name + ": unrecognized argument '" + c.refused + "'\nTry '" + name +
                             " --help'.");
        }
    }
}

TEST(ArgumentsEndToEnd, AHelpThatCannotBeWrittenIsAnError) {
    if (!native_run())
        GTEST_SKIP() << "a full disk is a Linux device";
    for (const program_case& c : programs) {
        SCOPED_TRACE(c.program);
        for (const char* option : {"--help", "--version"}) {
            SCOPED_TRACE(option);
            std::string name = c.program;
            expect_error(run_with(c, {option}, "/dev/full"), "",
                         name + ": write error on standard output: No space left on device");
        }
    }
}

TEST(ArgumentsEndToEnd, EveryProgramOfTheBuildIsInTheTable) {
    std::ifstream list(SUITE_PROGRAM_LIST);
    ASSERT_TRUE(list) << SUITE_PROGRAM_LIST;
    std::set<std::string> built;
    for (std::string name; std::getline(list, name);)
        built.insert(name);
    std::set<std::string> table;
    for (const program_case& c : programs)
        table.insert(c.program);
    EXPECT_EQ(built, table);
    EXPECT_EQ(table.size(), 14u);
}

} // namespace
