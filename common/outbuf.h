#pragma once

// Standard output's buffer and the platform's part of it, for output*.cpp and the tests of
// common/ alone: the programs write through std::cout (output.h).

#include <cstddef>
#include <streambuf>

// The longest start of `size` GBK bytes that ends on a character's end: a lead byte (0x81 to
// 0xFE) takes the byte after it with it.
std::size_t whole_gbk_characters(const char* gbk, std::size_t size);

// The buffer: it hands `write` what the stream is given, keeps the reason of the first write
// that failed (none is made after it: the output is incomplete already), and tells the last byte
// that arrived to msgline.h. A console's buffer (`by_lines`) hands over each line as it ends, and
// only whole characters at a flush or when it is full.
class output_buffer : public std::streambuf {
  public:
    // All of `size` bytes, or false with errno set where the system gave a reason.
    using writer = bool (*)(const char* bytes, std::size_t size);
    static constexpr std::size_t size_max = 4096;

    output_buffer(writer write, bool by_lines);

    [[nodiscard]] int error() const {
        return error_;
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
};

// The platform's part. A Windows console is given characters rather than bytes, which it then
// shows right whatever its code page (write_to_console); anything else gets the bytes
// (write_standard_output). Closing standard output gives 0, or the reason what was written did
// not arrive: some file systems tell of a full disk only then.
bool console_takes_characters();
bool write_to_console(const char* gbk, std::size_t size);
bool write_standard_output(const char* bytes, std::size_t size);
int close_standard_output();
