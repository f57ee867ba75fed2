#pragma once

// The command line every program answers: none of them takes an operand, and each knows the two
// options a user of a console tool tries first.

#include <string>
#include <vector>

// What a program says about itself under --help, between the usage line and the options. Each
// part is whole lines, each line ending in "\n"; indented lines list cases ("  0  what").
struct program_help {
    const char* summary;  // one line, a sentence without its full stop: the manual page's name
    const char* details;  // what it reads, and what it writes in which form
    const char* statuses; // its exit statuses, one indented line or more for each
    const char* examples; // command lines after "  $ ", each with what comes of it
};

// Names the program, as set_program_name does, and answers its command line; first thing in
// main. --help or --version alone writes its answer to standard output and ends the process
// with status 0 (1 when the answer could not be written); any other argument, or more than one,
// is refused on standard error and ends it with status 1. With no argument, or the lone "--"
// that by custom ends the options, it returns and the program does its work as ever.
void start_program(const char* name, int argc, char* argv[], const program_help& help);

// The parts of start_program that decide and compose, for its tests.
enum start_choice { start_run, start_help, start_version, start_refuse };
struct start_decision {
    start_choice choice;
    std::string refused; // the argument named in the refusal
};
start_decision decide_start(const std::vector<std::string>& arguments);
std::string help_text(const char* name, const program_help& help);
// How the refusal names an argument: as shown_bytes shows what a user gave.
std::string refusal_text(const char* name, const std::string& argument);
std::string version_text(const char* name);
