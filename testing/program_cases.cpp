#include "program_cases.h"

#include "checks.h"
#include "suite_version.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned long long mib = 1ULL << 20;

// The game is stopped once it has drawn this much: more than any answer to an argument holds,
// and some twenty frames.
constexpr std::size_t game_bytes = 16384;

// One run with `args` and the program's input, bounded so that a program that went on to its
// work fails in seconds: the game is stopped after game_bytes, and the probe, natively, gets too
// little memory to take much (256 MiB, or the lower cap `o` asks for). `o` may stop it sooner.
run_result run_with(const program_case& c, const std::vector<std::string>& args,
                    run_options o = {}) {
    o.input = c.input;
    o.args = args;
    o.timeout_seconds = native_run() ? 5 : 30;
    if (o.stop_after == 0)
        o.stop_after = game_bytes;
    if (native_run() && !sanitized_build() && o.address_space == 0)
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

// The part of `help` from the line `heading` to the next empty line.
std::string part_of(const std::string& help, const std::string& heading) {
    std::size_t from = help.find("\n" + heading + "\n");
    if (from == std::string::npos)
        return "";
    from += heading.size() + 2;
    return help.substr(from, help.find("\n\n", from) - from);
}

// `text` with each line end and the indent after it made one blank.
std::string one_line(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            line += text[i];
            continue;
        }
        line += ' ';
        while (i + 1 < text.size() && text[i + 1] == ' ')
            ++i;
    }
    return line;
}

// The words that head the lines of a list ("  NAME  what"), each list item's own.
std::string terms_of(const std::string& list) {
    std::string terms;
    for (const std::string& line : lines_of(list + "\n")) {
        if (line.size() < 3 || line[2] == ' ')
            continue;
        std::size_t end = line.find("  ", 2);
        terms += (terms.empty() ? "" : " ") + line.substr(2, end - 2);
    }
    return terms;
}

// The name of a case is its program's.
std::string case_name(const ::testing::TestParamInfo<program_case>& row) {
    std::string name = row.param.program;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// A case of every program of the family, a program a case.
class ArgumentsEndToEnd : public ::testing::TestWithParam<program_case> {};

INSTANTIATE_TEST_SUITE_P(Programs, ArgumentsEndToEnd, ::testing::ValuesIn(family_programs()),
                         case_name);

// The family's table names each of its programs, as the build declares them, and no other.
TEST(ProgramTable, NamesEveryProgramOfTheFamily) {
    std::istringstream declared(SUITE_FAMILY_PROGRAMS);
    std::set<std::string> family;
    for (std::string name; declared >> name;)
        family.insert(name);
    std::set<std::string> table;
    for (const program_case& c : family_programs())
        EXPECT_TRUE(table.insert(c.program).second) << c.program << " has two rows";
    EXPECT_EQ(table, family) << "the rows of family_programs() against the family's programs";
}

TEST_P(ArgumentsEndToEnd, HelpDescribesTheProgramAndDoesNothingElse) {
    const program_case& c = GetParam();
    run_result r = run_with(c, {"--help"});
    EXPECT_FALSE(r.timed_out);
    EXPECT_FALSE(r.stopped) << "it went on to its work";
    EXPECT_EQ(r.exit_code, 0) << "signal " << r.signal << ", stderr: " << r.err;
    EXPECT_EQ(r.err, "");
    std::string help = with_lf(r.out);
    std::string name = c.program;
    EXPECT_EQ(help.rfind("Usage: " + name + " [--help | --version]\n", 0), 0u) << help;
    // The example as typed where the program runs: after a POSIX shell's prompt, or cmd.exe's.
    const std::string prompt = native_run() ? "  $ " : "  C:\\> ";
    const std::string parts[] = {"\nExit status:\n  ", "\nOptions:\n  --help ", "\n  --version ",
                                 "\nExamples:\n" + prompt, c.help_word};
    for (const std::string& part : parts)
        EXPECT_NE(help.find(part), std::string::npos) << "no [" << part << "] in\n" << help;
    bool example = help.find("\n" + prompt + name + "\n") != std::string::npos ||
                   help.find("| " + name + "\n") != std::string::npos;
    EXPECT_TRUE(example) << "no example runs " << name;
    std::vector<std::string> lines = lines_of(help);
    ASSERT_GE(lines.size(), 2u);
    // The manual page takes its one-line description from here.
    EXPECT_EQ(lines[1].back(), '.') << lines[1];
    EXPECT_EQ(help.back(), '\n');
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 79u) << line;
        bool ascii =
            std::all_of(line.begin(), line.end(), [](char ch) { return ch >= ' ' && ch <= '~'; });
        EXPECT_TRUE(ascii) << line;
    }
}

// What the manual pages are made of: the exit statuses of every way the program can fail, and
// the environment it heeds. (That no two programs share a summary, the page's NAME, is checked
// where the summaries are declared: suite_program refuses one that another program has.)
TEST_P(ArgumentsEndToEnd, HelpNamesTheWaysItFailsAndWhatChangesIt) {
    const program_case& c = GetParam();
    run_result r = run_with(c, {"--help"});
    std::string help = with_lf(r.out);
    std::vector<std::string> lines = lines_of(help);
    ASSERT_GE(lines.size(), 2u);
    std::string statuses = one_line(part_of(help, "Exit status:"));
    EXPECT_NE(statuses.find("the output could not be written"), std::string::npos) << statuses;
    EXPECT_NE(statuses.find("memory ran out"), std::string::npos) << statuses;
    EXPECT_EQ(statuses.find("the input could not be read") != std::string::npos, c.reads)
        << statuses;
    std::string environment = part_of(help, "Environment:");
    EXPECT_EQ(terms_of(environment), c.environment == nullptr ? "" : c.environment) << environment;
    for (const std::string& line : lines_of(part_of(help, "Examples:") + "\n"))
        EXPECT_EQ(line.find("  ", 2), std::string::npos)
            << "a run of blanks that a manual page would take for a tag: " << line;
    // Status 1's entry ends with the failure every program shares, on a line of its own after
    // the program's own, as the help adds it.
    std::vector<std::string> status_lines = lines_of(part_of(help, "Exit status:") + "\n");
    auto shared = std::find(status_lines.begin(), status_lines.end(),
                            "     or an argument is not understood; a message says which");
    ASSERT_NE(shared, status_lines.end()) << "no refused argument in its statuses:\n" << help;
    ASSERT_NE(shared, status_lines.begin());
    EXPECT_EQ(shared[-1].back(), ',') << shared[-1];
}

TEST_P(ArgumentsEndToEnd, VersionNamesTheSuiteItsReleaseAndTheLicence) {
    const program_case& c = GetParam();
    run_result r = run_with(c, {"--version"});
    expect_output(r,
                  std::string(c.program) +
                      " (consolesuite) " SUITE_VERSION "\n"
                      "Copyright (c) 2026 the consolesuite authors\n"
                      "License MIT: you may use, change and pass it on; there is NO WARRANTY.\n");
    EXPECT_EQ(r.err, "");
}

TEST_P(ArgumentsEndToEnd, AnUnknownArgumentIsRefusedBeforeAnythingStarts) {
    const program_case& c = GetParam();
    std::string name = c.program;
    expect_error(run_with(c, {"--bogus"}), "",
                 name + ": unrecognized argument '--bogus'\nTry '" + name + " --help'.");
}

// cmd.exe's way of asking a program for its help: on Windows the very answer --help gives, on
// Linux an argument like any other.
TEST_P(ArgumentsEndToEnd, SlashQuestionMarkIsTheHelpOnWindowsAlone) {
    const program_case& c = GetParam();
    std::string name = c.program;
    run_result r = run_with(c, {"/?"});
    if (native_run()) {
        expect_error(r, "", name + ": unrecognized argument '/?'\nTry '" + name + " --help'.");
        return;
    }
    std::string help = with_lf(run_with(c, {"--help"}).out);
    ASSERT_NE(help, "");
    expect_output(r, help);
    EXPECT_EQ(r.err, "");
}

TEST_P(ArgumentsEndToEnd, AHelpThatCannotBeWrittenIsAnError) {
    if (!native_run())
        GTEST_SKIP() << "a full disk is a Linux device";
    const program_case& c = GetParam();
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        std::string name = c.program;
        expect_error(run_with(c, {option}, output_to_file("/dev/full")), "",
                     name + ": write error on standard output: No space left on device");
    }
}

// Standard output closed before the start: every program that writes says why its output
// failed, at whatever write it notices, the last flush included.
TEST_P(ArgumentsEndToEnd, EveryProgramSaysWhyItsOutputFailed) {
    if (!native_run())
        GTEST_SKIP() << "a descriptor closed by a POSIX shell";
    const program_case& c = GetParam();
    bool probe = c.kind == counts_the_machine;
    if (probe && sanitized_build())
        GTEST_SKIP() << "the sanitizers' shadow memory cannot live with the probe";
    run_options o;
    o.input = c.input;
    if (probe)
        o.address_space = 256 * mib;
    run_result r = run_command({"sh", "-c", "exec \"$0\" >&-", program_path(c.program)}, o);
    expect_error(r, "",
                 std::string(c.program) + ": write error on standard output: Bad file descriptor");
}

// A run complete as `plain` was: the same bytes on both outputs and the same status; for the
// game, which never ends, the same frames until the test stopped it; for the probe a count,
// which is the machine's.
void expect_complete(const program_case& c, const run_result& r, const run_result& plain) {
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.err, plain.err);
    if (c.kind == counts_the_machine) {
        bool count = !r.out.empty() && r.out.find_first_not_of("0123456789") == std::string::npos;
        EXPECT_TRUE(count) << r.out;
        EXPECT_EQ(r.exit_code, 0);
    } else if (c.kind == never_ends) {
        EXPECT_TRUE(r.stopped) << "status " << r.exit_code << ", stderr: " << r.err;
        ASSERT_GE(r.out.size(), game_bytes);
        EXPECT_EQ(r.out.substr(0, game_bytes), plain.out.substr(0, game_bytes));
    } else {
        expect_output(r, plain.out, plain.exit_code);
    }
}

// Standard output that another process left non-blocking, full as the program starts and its
// reader slow: every program waits for room, and all it writes arrives.
TEST_P(ArgumentsEndToEnd, EveryProgramWaitsForRoomInANonBlockingOutput) {
    if (!native_run())
        GTEST_SKIP() << "a pipe's flags as a POSIX system has them";
    const program_case& c = GetParam();
    if (c.kind == counts_the_machine && sanitized_build())
        GTEST_SKIP() << "the sanitizers' shadow memory cannot live with the probe";
    expect_complete(c, run_with(c, {}, nonblocking_output()), run_with(c, {}));
}

// The family's programs that read standard input; a family may have none.
std::vector<program_case> reading_programs() {
    std::vector<program_case> reading;
    for (const program_case& c : family_programs())
        if (c.reads)
            reading.push_back(c);
    return reading;
}

class ArgumentsReadingEndToEnd : public ::testing::TestWithParam<program_case> {};

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ArgumentsReadingEndToEnd);
INSTANTIATE_TEST_SUITE_P(Programs, ArgumentsReadingEndToEnd,
                         ::testing::ValuesIn(reading_programs()), case_name);

// Standard input left non-blocking and empty as the program starts: every program that reads
// waits for its input, and reads all of it when it comes.
TEST_P(ArgumentsReadingEndToEnd, EveryReadingProgramWaitsForLateInputOnANonBlockingPipe) {
    if (!native_run())
        GTEST_SKIP() << "a pipe's flags as a POSIX system has them";
    const program_case& c = GetParam();
    expect_complete(c, run_with(c, {}, late_nonblocking_input("")), run_with(c, {}));
}

// The program's first allocation fails, then its second, and so on until a run makes fewer than
// that: each run is complete, or ends with the program's own line and status 1, what it wrote
// before kept. The probe's allocations never end: once a failed one is its count, that is all.
TEST_P(ArgumentsEndToEnd, EveryProgramEndsOnAFailedAllocationWithItsOwnLine) {
    if (!allocations_can_fail())
        GTEST_SKIP() << "needs the native build without sanitizers";
    const program_case& c = GetParam();
    const long most = 64;
    const std::string name = c.program;
    run_result plain = run_with(c, {});
    long nth = 1;
    for (; nth <= most; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        run_result r = run_with(c, {}, failing_allocation(nth));
        if (r.exit_code == 1 && r.allocation_failed) {
            EXPECT_EQ(r.err, name + ": memory exhausted\n");
            EXPECT_EQ(r.out, plain.out.substr(0, r.out.size()));
            EXPECT_FALSE(r.timed_out);
        } else {
            expect_complete(c, r, plain);
        }
        if (!r.allocation_failed || (c.kind == counts_the_machine && r.exit_code == 0))
            break;
    }
    EXPECT_LE(nth, most) << "more allocations than a run of any program makes";
}

// In the least address space a program starts in, the run-time found no room at the start for the
// reserve that an exception is made from when the heap is spent: a failed allocation could not
// be thrown. That band is the build's and the machine's, so it is found here: the lowest cap at
// which the loader gets the program going, by halving, then each page up from it until a run
// gets through. Every run there ends with the program's own line and status 1, never an abort.
TEST_P(ArgumentsEndToEnd, EveryProgramEndsWithItsOwnLineInTheLeastAddressSpaceItStartsIn) {
    if (!native_run() || sanitized_build())
        GTEST_SKIP() << "a cap on the address space, which the sanitizers cannot start under";
    const program_case& c = GetParam();
    const unsigned long long page = 4096;
    const int pages_most = 64;
    const std::string name = c.program;
    // The halving asks only whether the program started: it is stopped at its first byte.
    auto run_in = [&c](unsigned long long bytes, std::size_t stop_after = 0) {
        run_options o;
        o.address_space = bytes;
        o.stop_after = stop_after;
        return run_with(c, {}, o);
    };
    // The loader's failure names the program's path, not "NAME: "; below that the stack.
    auto started = [&name](const run_result& r) {
        return !(r.exit_code == 127 && r.err.rfind(name + ": ", 0) != 0) && r.signal != SIGSEGV;
    };
    unsigned long long low = mib;
    unsigned long long high = 256 * mib;
    ASSERT_FALSE(started(run_in(low, 1)));
    ASSERT_TRUE(started(run_in(high, 1)));
    while (high - low > page) {
        unsigned long long middle = (low + high) / 2 / page * page;
        (started(run_in(middle, 1)) ? high : low) = middle;
    }
    run_result plain = run_with(c, {});
    int pages = 0;
    for (; pages < pages_most; ++pages) {
        unsigned long long cap = high + pages * page;
        SCOPED_TRACE(std::to_string(cap / 1024) + " KiB");
        run_result r = run_in(cap);
        if (r.exit_code == 1 && r.err == name + ": memory exhausted\n") {
            EXPECT_EQ(r.out, plain.out.substr(0, r.out.size()));
            continue;
        }
        expect_complete(c, r, plain);
        break;
    }
    EXPECT_LT(pages, pages_most) << "no run got through within " << pages_most << " pages";
}

// The example of `help`, without its prompt: the line after "Examples:".
std::string example_of(const std::string& help, const std::string& prompt) {
    std::string examples = part_of(help, "Examples:");
    if (examples.rfind(prompt, 0) != 0)
        return "";
    return examples.substr(prompt.size(), examples.find('\n') - prompt.size());
}

// Each program's example, taken from its help and typed as a user types it: at a POSIX shell,
// with the programs on the PATH; under Wine in cmd.exe, in the programs' folder, as the Windows
// README has it. The two shells quote differently; the program must get the same input.
// One case a program, each with its own deadline: under Wine every run is slow to start.
class ArgumentsExampleEndToEnd : public ::testing::TestWithParam<program_case> {};

INSTANTIATE_TEST_SUITE_P(Programs, ArgumentsExampleEndToEnd, ::testing::ValuesIn(family_programs()),
                         case_name);

TEST_P(ArgumentsExampleEndToEnd, TheHelpsExampleWorksAsTyped) {
    const program_case& c = GetParam();
    bool probe = c.kind == counts_the_machine;
    if (probe && sanitized_build())
        GTEST_SKIP() << "the sanitizers' shadow memory cannot live with the probe";
    std::string help = with_lf(run_with(c, {"--help"}).out);
    std::string bin = program_path(c.program);
    bin.erase(bin.rfind('/'));
    bool game = c.kind == never_ends;
    // The game ends once its reader has gone: the one way it ends by itself.
    run_options o =
        game ? output_closed_after(on_platform(c.example_begins).size()) : run_options();
    o.timeout_seconds = native_run() ? 10 : 60;
    std::vector<std::string> command;
    if (native_run()) {
        std::string line = example_of(help, "  $ ");
        ASSERT_NE(line, "") << help;
        command = {"sh", "-c", line};
        o.env = {"PATH=" + bin + ":" + std::getenv("PATH")};
        if (probe)
            o.address_space = 256 * mib;
    } else {
        std::string line = example_of(help, "  C:\\> ");
        ASSERT_NE(line, "") << help;
        command = program_command("cmd");
        command.back() = "cmd"; // Wine's own, which the runner starts
        command.insert(command.end(), {"/c", line});
        o.directory = bin;
    }
    SCOPED_TRACE(command.back());
    run_result r = run_command(command, o);
    if (game) {
        expect_error_with_reason(
            r, c.example_begins,
            std::string(c.program) + ": write error on standard output: ", "Broken pipe");
        return;
    }
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    if (probe) {
        bool digits =
            r.out.size() >= 4 && r.out.find_first_not_of("0123456789") == std::string::npos;
        EXPECT_TRUE(digits) << r.out;
        return;
    }
    std::string begins = on_platform(c.example_begins), ends = on_platform(c.example_ends);
    EXPECT_EQ(r.out.substr(0, begins.size()), begins);
    if (r.out.size() >= ends.size())
        EXPECT_EQ(r.out.substr(r.out.size() - ends.size()), ends);
    else
        ADD_FAILURE() << "wrote " << r.out;
}

} // namespace
