#include "arguments.h"

#include "output.h"
#include "program.h"
#include "suite_version.h"

#include <cstdlib>
#include <iostream>
#include <new>

start_decision decide_start(const std::vector<std::string>& arguments, help_shell shell) {
    if (arguments.empty())
        return {start_run, ""};
    const std::string& first = arguments[0];
    if (first == "--") {
        // What follows "--" is an operand, and no program takes one.
        if (arguments.size() == 1)
            return {start_run, ""};
        return {start_refuse, arguments[1]};
    }
    // "/?" is how a program run from cmd.exe is asked for its help.
    bool help = first == "--help" || (shell == windows_cmd && first == "/?");
    if (!help && first != "--version")
        return {start_refuse, first};
    if (arguments.size() > 1)
        return {start_refuse, arguments[1]};
    return {help ? start_help : start_version, ""};
}

namespace {

// Status 1's last failure, every program's, and the end of its entry.
const char argument_status[] = "     or an argument is not understood; a message says which\n";

} // namespace

std::string help_text(const char* name, const program_help& help, help_shell shell) {
    std::string text = std::string("Usage: ") + name + " [--help | --version]\n";
    text += std::string(help.summary) + ".\n\n";
    text += std::string(help.details) + "\n";
    // Headings as help2man knows them: "Exit status:" becomes a subsection of the description,
    // "Environment:", "Options:" and "Examples:" sections of their own, each example line set
    // as typed.
    text += std::string("Exit status:\n") + help.statuses + argument_status;
    if (help.status_note != nullptr)
        text += help.status_note;
    text += "\n";
    if (help.environment != nullptr)
        text += std::string("Environment:\n") + help.environment + "\n";
    text += "Options:\n"
            "  --help     print this help and exit\n"
            "  --version  print the version and the licence and exit\n\n";
    text += "Examples:\n";
    text += shell == windows_cmd ? std::string("  C:\\> ") + help.example_cmd
                                 : std::string("  $ ") + help.example;
    text += std::string("\n") + help.result;
    return text;
}

std::string refusal_text(const char* name, const std::string& argument) {
    return "unrecognized argument '" + shown_bytes(argument.data(), argument.size()) + "'\nTry '" +
           name + " --help'.";
}

std::string version_text(const char* name) {
    return std::string(name) + " (" SUITE_NAME ") " SUITE_VERSION "\n" SUITE_COPYRIGHT "\n"
                               "License MIT: you may use, change and pass it on; there is NO "
                               "WARRANTY.\n";
}

namespace {

bool memory_exhausted = false;
bool said_at_exit = false; // else, with no room left to run it at exit, the line comes at once

// At exit, after whatever the program itself arranged to run there (the game gives the terminal
// back): the functions registered later run first.
void say_memory_exhausted() {
    if (memory_exhausted)
        report_error("memory exhausted");
}

// operator new calls this when the heap has nothing for it, before an exception is made: one
// could not be, where the run-time found no room for its own reserve at the start. The program
// ends as on its other failures: what it wrote is flushed, then its own line, and status 1.
void end_on_memory_exhausted() {
    memory_exhausted = true;
    if (!said_at_exit)
        say_memory_exhausted();
    std::exit(1);
}

} // namespace

void start_or_exit(const char* name, int argc, char* argv[], const program_help& help) {
    std::set_new_handler(end_on_memory_exhausted);
    said_at_exit = std::atexit(say_memory_exhausted) == 0;
    set_program_name(name);
    set_up_standard_output();
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    start_decision decision = decide_start(arguments, native_shell);
    switch (decision.choice) {
    case start_run:
        return;
    case start_help:
        std::cout << help_text(name, help, native_shell);
        std::exit(output_status());
    case start_version:
        std::cout << version_text(name);
        std::exit(output_status());
    case start_refuse:
        report_error(refusal_text(name, decision.refused));
        std::exit(1);
    }
}
