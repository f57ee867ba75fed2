/*
 * Keeps code under test from running away, in output or in time. write_bounded turns a refused
 * byte into an exception that unwinds the writer; ends_within leaves a late thread behind and
 * reports false.
 */
#include "bounded.h"

#include <chrono>
#include <future>
#include <ios>
#include <memory>
#include <streambuf>
#include <thread>
#include <utility>

namespace {

class ceiling_buffer : public std::streambuf {
  public:
    ceiling_buffer(std::string& text, std::size_t limit) : text_(text), limit_(limit) {}

  protected:
    int_type overflow(int_type c) override {
        // An end-of-file argument carries no byte to store, and any other value returned means
        // success.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        // The buffer has no put area, so every byte comes through here: with a limit of 3, "abcd"
        // stores "abc" and fails at 'd'.
        if (text_.size() >= limit_)
            return traits_type::eof();
        text_ += traits_type::to_char_type(c);
        return c;
    }

  private:
    std::string& text_;
    std::size_t limit_;
};

} // namespace

bounded_output write_bounded(std::size_t limit, const std::function<void(std::ostream&)>& write) {
    bounded_output result;
    ceiling_buffer buffer(result.text, limit);
    std::ostream out(&buffer);
    // A refused byte sets badbit, which throws only because of this line.
    out.exceptions(std::ios::badbit);
    try {
        write(out);
    } catch (const std::ios_base::failure&) {
        result.exceeded = true;
    }
    return result;
}

bool ends_within(double seconds, std::function<void()> work) {
    // Shared with the thread, since a late one may still set the promise after this function has
    // returned.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([done, run = std::move(work)] {
        run();
        done->set_value();
    }).detach();
    return ended.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
}
