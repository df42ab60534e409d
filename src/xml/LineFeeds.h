// Finding line ends in a settings file's bytes, which every pass of a save
// does once a line. Pure.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace xml
{

// Where the first LF at or after from is, or std::string_view::npos. Eight
// bytes at a time: the C run-time's memchr, which std::string_view::find
// calls, goes a byte at a time in some run-times this program meets (see
// bench/RESULTS.md), and each pass of a save looks once a line.
inline size_t FindLineFeed(std::string_view bytes, size_t from = 0)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    constexpr std::uint64_t kLineFeeds = kOnes * '\n';
    size_t at = from;
    for (; at + 8 <= bytes.size(); at += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        const std::uint64_t x = word ^ kLineFeeds; // a zero byte where an LF is
        // The lowest flagged byte is the first zero byte; flags above it may
        // be false, and are never read.
        const std::uint64_t zeros = (x - kOnes) & ~x & kHighs;
        if (zeros)
        {
            size_t byte = 0;
            while (!((zeros >> (8 * byte)) & 0x80))
                ++byte;
            return at + byte;
        }
    }
    for (; at < bytes.size(); ++at)
    {
        if (bytes[at] == '\n')
            return at;
    }
    return std::string_view::npos;
}

} // namespace xml
