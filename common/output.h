#pragma once

// Standard output as every program writes it: through std::cout, into a buffer of ours. The C
// run-time's stdout keeps only the fact of a failed write, not its reason; it takes a descriptor
// left non-blocking for a failure; and it hands a Windows console a byte a call, cutting each
// Chinese character in two.

#include <cstddef>
#include <streambuf>

// Puts the buffer below under std::cout, for the rest of the process: start_or_exit does it.
void set_up_standard_output();

// The exit status of a program whose output is complete: 0 when all it wrote arrived (standard
// output is closed then, as the last check); else the message "write error on standard output:
// REASON" and 1.
int output_status();
// That message and 1, for output that failed before the end: REASON is the system's words for
// the write that failed, or "Input/output error" where it gave none.
int output_failed();

// Whether a message on standard error now would start in the middle of the screen's line:
// standard error is standard output's terminal, and the last it showed, a byte of the output
// or the echo of what the user typed, is not a line end.
bool output_line_open();
// Standard input's buffer asks this before a read: whether what the read takes is echoed on
// standard output's terminal after all the output so far. If so, it tells the last byte taken.
bool typing_echoes_after_output();
void note_typed(char last);

// The longest start of `size` GBK bytes that ends on a character's end: a lead byte (0x81 to
// 0xFE) takes the byte after it with it.
std::size_t whole_gbk_characters(const char* gbk, std::size_t size);

// The buffer: it hands `write` what the stream is given, keeps the reason of the first write
// that failed (none is made after it: the output is incomplete already), and knows whether the
// last byte that arrived was a line end. A console's buffer (`by_lines`) hands over each line as
// it ends, and only whole characters at a flush or when it is full.
class output_buffer : public std::streambuf {
  public:
    // All of `size` bytes, or false with errno set where the system gave a reason.
    using writer = bool (*)(const char* bytes, std::size_t size);
    static constexpr std::size_t size_max = 4096;

    output_buffer(writer write, bool by_lines);

    [[nodiscard]] int error() const {
        return error_;
    }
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
    bool hand_over(const char* bytes, std::size_t size);
    bool drain(bool flushing);
    void set_put_area(std::size_t held);

    char bytes_[size_max];
    writer write_;
    bool by_lines_;
    int error_ = 0;
    bool line_open_ = false;
};

// The platform's part. A Windows console is given characters rather than bytes, which it then
// shows right whatever its code page (write_to_console); anything else gets the bytes
// (write_standard_output). A message's bytes go to standard error, waited for as standard
// output's are (write_standard_error). Closing standard output gives 0, or the reason what was
// written did not arrive: some file systems tell of a full disk only then.
bool console_takes_characters();
bool write_to_console(const char* gbk, std::size_t size);
bool write_standard_output(const char* bytes, std::size_t size);
bool write_standard_error(const char* bytes, std::size_t size);
int close_standard_output();
// Whether standard error is standard output's terminal; asked once.
bool errors_on_output_terminal();
