#pragma once

// The command line every program answers: none of them takes an operand, and each knows the two
// options a user of a console tool tries first.

#include <string>
#include <vector>

// The shell of the platform the program is built for: where the help's example is typed, and how
// a user asks for help there.
enum help_shell {
    posix_shell, // after the prompt "$ ", with the quoting of a POSIX shell
    windows_cmd, // after the prompt "C:\> ", as cmd.exe takes it; "/?" asks for the help too
};
extern const help_shell native_shell;

// What a program says of itself under --help, between the usage line and the options, and its one
// example after them: whole lines of at most 79 columns, with no run of two blanks inside a
// sentence, which the manual page would take for the gap between a term and its explanation.
// Each main names the field before its value, as /*field*/, so that no reader counts them.
struct program_help {
    const char* summary;     // one line, a sentence without its full stop: the manual page's name
    const char* details;     // what it reads, and what it writes in which form
    const char* statuses;    // its exit statuses, one indented line or more for each; status 1's
                             // failures come last, and end in a comma: the help adds, on a line
                             // of its own, "or an argument is not understood" and its message
    const char* status_note; // what follows the statuses, or null
    const char* environment; // the variables that change what it does, as "  NAME  what", or null
    const char* example;     // a command line as typed at a POSIX shell's prompt
    const char* example_cmd; // the same command line as typed in cmd.exe
    const char* result;      // what comes of it, indented by two blanks
};

// First thing in main, for the whole run: sets the program's name and standard output, and ends
// the process with "memory exhausted" at exit on a failed allocation, through a new-handler: no
// std::bad_alloc is made, and a program that counts on failures sets the handler aside there.
// Then it answers the command line, or returns: --help or --version alone (or "/?" under
// cmd.exe) ends the process with its answer, any other argument with a refusal and status 1; it
// returns with none, or a lone "--".
void start_or_exit(const char* name, int argc, char* argv[], const program_help& help);

// The parts of start_or_exit that decide and compose, for its tests.
enum start_choice { start_run, start_help, start_version, start_refuse };
struct start_decision {
    start_choice choice;
    std::string refused; // the argument named in the refusal
};
start_decision decide_start(const std::vector<std::string>& arguments, help_shell shell);
std::string help_text(const char* name, const program_help& help, help_shell shell);
// How the refusal names an argument: as shown_bytes shows what a user gave.
std::string refusal_text(const char* name, const std::string& argument);
std::string version_text(const char* name);
