/*
 * Pins down how a command line is turned into a decision and what text a program prints for help,
 * a refusal or its version. Everything runs in-process: decide_start returns a choice and the
 * refused argument, and help_text, refusal_text and version_text return strings, so the tests
 * compare values and no program is started. Apart from the version test, the tests walk tables,
 * and a trace set in the loop tells which row or shell a failure belongs to. The shell is passed
 * in as a parameter, so the cmd.exe answers are checked on whatever platform runs the tests.
 */
#include "arguments.h"
#include "suite_version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A command line without the program's name, and the one decision expected of it in both shells. A
// row whose answer depends on the shell does not fit here.
struct start_case {
    std::vector<std::string> arguments;
    start_choice choice;
    // Empty when nothing is refused, but also when the refused argument is itself empty, so only
    // together with the choice does it tell {} from {""}.
    std::string refused;
};

// An option counts only when spelled exactly and standing alone, and a single "--" changes
// nothing. Otherwise the first argument that cannot stand is named: "--help x" refuses x, "x
// --help" refuses x too, and "-- --help" refuses --help, because after "--" it is no longer an
// option.
TEST(StartOrExit, DecidesFromTheWholeCommandLine) {
    const start_case cases[] = {
        {{}, start_run, ""},
        {{"--"}, start_run, ""},
        {{"--help"}, start_help, ""},
        {{"--version"}, start_version, ""},
        {{"-"}, start_refuse, "-"},
        {{""}, start_refuse, ""},
        {{"-h"}, start_refuse, "-h"},
        {{"-v"}, start_refuse, "-v"},
        {{"--hel"}, start_refuse, "--hel"},
        {{"--HELP"}, start_refuse, "--HELP"},
        {{"--help="}, start_refuse, "--help="},
        {{"--version=1"}, start_refuse, "--version=1"},
        {{"help"}, start_refuse, "help"},
        {{"---help"}, start_refuse, "---help"},
        {{"--help", "x"}, start_refuse, "x"},
        {{"--help", "--help"}, start_refuse, "--help"},
        {{"--version", "--help"}, start_refuse, "--help"},
        {{"x", "--help"}, start_refuse, "x"},
        {{"--", "--help"}, start_refuse, "--help"},
        {{"--", "--"}, start_refuse, "--"},
        {{"--", "-"}, start_refuse, "-"},
        {{"3"}, start_refuse, "3"},
    };
    // cmd.exe's "/?" aside, the shells take a command line alike.
    for (help_shell shell : {posix_shell, windows_cmd}) {
        for (const start_case& c : cases) {
            std::string line = shell == posix_shell ? "sh " : "cmd ";
            // The brackets keep an empty argument visible: {""} is traced as "sh []", no arguments
            // as "sh ".
            for (const std::string& a : c.arguments)
                line += "[" + a + "]";
            SCOPED_TRACE(line);
            start_decision d = decide_start(c.arguments, shell);
            EXPECT_EQ(d.choice, c.choice);
            EXPECT_EQ(d.refused, c.refused);
        }
    }
}

// "/?" is cmd.exe's --help, and an argument like any other elsewhere; only the very word.
TEST(StartOrExit, TakesSlashQuestionMarkForHelpOnlyInCmd) {
    struct {
        std::vector<std::string> arguments;
        // In the row with "/?" twice both columns look alike for different reasons: sh refuses the
        // first one, while cmd takes the first for help and refuses the second as one argument too
        // many.
        start_decision posix, cmd;
    } cases[] = {
        {{"/?"}, {start_refuse, "/?"}, {start_help, ""}},
        {{"/?", "x"}, {start_refuse, "/?"}, {start_refuse, "x"}},
        {{"/?", "/?"}, {start_refuse, "/?"}, {start_refuse, "/?"}},
        {{"/?", "--version"}, {start_refuse, "/?"}, {start_refuse, "--version"}},
        {{"--help", "/?"}, {start_refuse, "/?"}, {start_refuse, "/?"}},
        {{"--", "/?"}, {start_refuse, "/?"}, {start_refuse, "/?"}},
        {{"-?"}, {start_refuse, "-?"}, {start_refuse, "-?"}},
        {{"/h"}, {start_refuse, "/h"}, {start_refuse, "/h"}},
        {{"/??"}, {start_refuse, "/??"}, {start_refuse, "/??"}},
        {{"/"}, {start_refuse, "/"}, {start_refuse, "/"}},
        {{"?"}, {start_refuse, "?"}, {start_refuse, "?"}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments)
            line += "[" + a + "]";
        SCOPED_TRACE(line);
        for (help_shell shell : {posix_shell, windows_cmd}) {
            const start_decision& wanted = shell == posix_shell ? c.posix : c.cmd;
            start_decision d = decide_start(c.arguments, shell);
            // The trace holds only the arguments, so the shell has to be added to the message
            // here.
            EXPECT_EQ(d.choice, wanted.choice) << (shell == posix_shell ? "sh" : "cmd");
            EXPECT_EQ(d.refused, wanted.refused) << (shell == posix_shell ? "sh" : "cmd");
        }
    }
}

// The parts in their places, the argument every program refuses after the program's own
// failures, a note and the environment only where a program has them, and the example's command
// as its platform's shell takes it: the one part that differs between the two.
TEST(StartOrExit, ComposesTheHelpAroundTheProgramsOwnParts) {
    // The parts must fit what help_text puts around them: the summary has no full stop because one
    // is added, and the statuses end in a comma because the line "or an argument is not
    // understood" continues them. The two examples differ since echo in cmd.exe would print the
    // quotes and the blank before the pipe.
    const program_help plain = {
        /*summary*/ "Do one thing",
        /*details*/ "Reads a line.\nWrites it back.\n",
        /*statuses*/ "  0  it was written\n  1  it could not be written,\n",
        /*status_note*/ nullptr,
        /*environment*/ nullptr,
        /*example*/ "echo 'a b' | prog",
        /*example_cmd*/ "echo a b| prog",
        /*result*/ "  writes a b\n",
    };
    // Copies of the plain help with a single part added, so a differing text can only come from
    // that part.
    program_help with_environment = plain;
    with_environment.environment = "  TERM  what it changes\n";
    program_help with_note = plain;
    with_note.status_note = "Otherwise there is none.\n";
    // Stops right after the exit statuses, without a blank line, because a status note follows
    // there directly. Rows without a note therefore put the "\n" in themselves.
    const std::string head = "Usage: prog [--help | --version]\n"
                             "Do one thing.\n"
                             "\n"
                             "Reads a line.\n"
                             "Writes it back.\n"
                             "\n"
                             "Exit status:\n"
                             "  0  it was written\n"
                             "  1  it could not be written,\n"
                             "     or an argument is not understood; a message says which\n";
    const std::string options = "Options:\n"
                                "  --help     print this help and exit\n"
                                "  --version  print the version and the licence and exit\n"
                                "\n"
                                "Examples:\n";
    const struct {
        const program_help* help;
        help_shell shell;
        std::string text;
    } cases[] = {
        {&plain, posix_shell, head + "\n" + options + "  $ echo 'a b' | prog\n  writes a b\n"},
        {&plain, windows_cmd, head + "\n" + options + "  C:\\> echo a b| prog\n  writes a b\n"},
        {&with_environment, posix_shell,
         head + "\nEnvironment:\n  TERM  what it changes\n\n" + options +
             "  $ echo 'a b' | prog\n  writes a b\n"},
        {&with_environment, windows_cmd,
         head + "\nEnvironment:\n  TERM  what it changes\n\n" + options +
             "  C:\\> echo a b| prog\n  writes a b\n"},
        {&with_note, posix_shell,
         head + "Otherwise there is none.\n\n" + options + "  $ echo 'a b' | prog\n  writes a b\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell == posix_shell ? "POSIX shell" : "cmd.exe");
        EXPECT_EQ(help_text("prog", *c.help, c.shell), c.text);
    }
}

// An argument reaches the terminal only as text: a control byte, a byte of another encoding and
// a backslash are written out, and a long argument is cut, so that the refusal stays one line.
TEST(StartOrExit, TheRefusalShowsTheArgumentAsText) {
    // The cut falls after 40 shown characters, and an escape is never split: 40 x's stay whole, 41
    // lose the last and gain "...", and 39 x's before \x01 stop at 39, as the four characters of
    // \x01 would make 43.
    const struct {
        std::string argument;
        const char* shown;
    } cases[] = {
        {"--bogus", "--bogus"},
        {"", ""},
        {"\x1b[31mX", "\\x1b[31mX"},
        {"a\nb", "a\\x0ab"},
        {"a\rb\tc", "a\\x0db\\x09c"},
        {"\x7f", "\\x7f"},
        {"\xca\xe4", "\\xca\\xe4"},
        {"C:\\dir", "C:\\\\dir"},
        {"it's", "it's"},
        {std::string(40, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {std::string(41, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
        {std::string(39, 'x') + "\x01", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The std::string starts the concatenation, since two character pointers cannot be added.
        // The expected text has no line end, unlike the version text.
        EXPECT_EQ(refusal_text("prog", c.argument),
                  std::string("unrecognized argument '") + c.shown + "'\nTry 'prog --help'.");
    }
}

TEST(StartOrExit, VersionNamesTheProgramTheSuiteAndTheLicence) {
    // SUITE_VERSION is joined to its neighbours as adjacent literals, so it must be a string
    // literal. A new version needs no change here, while a new year or licence wording does.
    EXPECT_EQ(version_text("prog"),
              "prog (consolesuite) " SUITE_VERSION "\n"
              "Copyright (c) 2026 the consolesuite authors\n"
              "License MIT: you may use, change and pass it on; there is NO WARRANTY.\n");
}

} // namespace
