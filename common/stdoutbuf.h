#pragma once

// Standard output as every program writes it. std::cout's bytes pass through one buffer of ours
// on their way down, which knows whether the program left a line open on the screen, so that a
// message on standard error can start on a line of its own; and on a Windows console the bytes
// go down a line at a time, each line in one call, as the console's characters.

#include <cstddef>
#include <streambuf>
#include <string>

// Puts that buffer under std::cout. set_program_name does it, first thing in main; a later call
// changes nothing.
void watch_standard_output();

// Whether a message written to standard error now would start in the middle of a line on the
// screen: standard error is the terminal that standard output writes to, and the last that
// terminal showed is a byte the program wrote to standard output that is not a line end. A line
// that the user typed there after that, and the terminal echoed, ends the line too.
bool output_line_open();

// Standard input tells of a read from the terminal that echoes it, for which the user began to
// type only after all the program wrote was shown: `last` is the last byte the read gave, and
// its echo the last the terminal showed. Only standard input's own buffer calls this.
void note_typed_after_output(char last);

// Whether standard error, or standard input echoing what is typed, is the very terminal that
// standard output writes to (the same console, on Windows). Each is asked once per process.
bool errors_share_output_terminal();
bool typing_echoes_on_output_terminal();

// The bytes that pass down, for the tests: whether the last one was a line end.
class output_watch : public std::streambuf {
  public:
    explicit output_watch(std::streambuf* beneath) : beneath_(beneath) {}

    [[nodiscard]] bool line_open() const {
        return line_open_;
    }
    void set_line_open(bool open) {
        line_open_ = open;
    }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    std::streambuf* beneath_;
    bool line_open_ = false;
};

// The longest start of `size` GBK bytes that ends on a character's end: a lead byte (0x81 to
// 0xFE) takes the byte after it with it.
std::size_t whole_gbk_characters(const char* gbk, std::size_t size);

// Hands a console what is written a line at a time: each run of whole lines in one call of
// `write` (write_gbk_to_console where it is used), a line's start that has no end yet when the
// stream is flushed, so that whatever was written is on the screen before the program waits. A
// line longer than line_bytes_max goes down in parts of whole characters, so that the buffer
// stays bounded whatever is written.
class console_line_buffer : public std::streambuf {
  public:
    using writer = bool (*)(const char* gbk, std::size_t size);
    static constexpr std::size_t line_bytes_max = 1 << 16;

    explicit console_line_buffer(writer write) : write_(write) {}

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    // Writes the first `size` bytes of what is pending; false, and nothing kept, when they did
    // not arrive.
    bool write_out(std::size_t size);
    // Writes what is pending up to its last line end, or in whole characters when it has grown
    // past line_bytes_max.
    bool write_lines();

    std::string pending_;
    writer write_;
};
