// What fixing a serialization's form must leave alone, taken before and
// compared after: the check before fixed bytes reach the file. Pure.
#pragma once

#include "text/Utf8.h"
#include "xml/StreamHead.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace xml
{

// A hash of the bytes without a leading BOM, the declaration's encoding name,
// a CR right before a LF and the final line ends; and that encoding name.
struct ContentFingerprint
{
    std::uint64_t hash = 0;
    std::string encoding;
};

// Takes the fingerprint of bytes given in order, piece by piece, cut
// anywhere: the same as of the whole.
class CFingerprinter
{
public:
    CFingerprinter();
    void Feed(std::string_view piece);
    ContentFingerprint Result(); // after the last piece

private:
    static constexpr size_t kLanes = 4;
    static constexpr std::uint64_t kOffset = 14695981039346656037ull; // FNV-1a's

    void SettleHead();
    void Hash(std::string_view bytes);
    void HashText(const char* data, size_t size);
    void Step(std::uint64_t word);
    void EndRun();
    void LineEnds(std::string_view ends);

    CStreamHead m_head; // the bytes until the declaration is known
    std::string m_encoding;
    // Each lane moved off the offset, so that no two start alike.
    std::uint64_t m_lane[kLanes] = {kOffset, kOffset ^ 1, kOffset ^ 2, kOffset ^ 3};
    size_t m_nLane = 0;         // the lane the next word goes to
    std::uint64_t m_nWords = 0; // words taken, a lost one changes the count
    unsigned char m_word[8] = {};
    size_t m_nWord = 0; // bytes of a run's unfinished 8-byte word
    std::string m_ends; // CRs and LFs not yet known to be the final ones
};

ContentFingerprint TakeFingerprint(std::string_view bytes);

// Reads fixed bytes, given in order, piece by piece, for the check.
class CFixedFormReader
{
public:
    void Feed(std::string_view piece);
    // True when the bytes read have the fingerprint of the serialized bytes,
    // name the same encoding or UTF-8, and are valid UTF-8 wherever they say
    // they are. Once, after the last piece.
    bool IsFixedFormOf(const ContentFingerprint& serialized);

private:
    CFingerprinter m_fingerprint;
    text::CUtf8Validator m_utf8;
    CStreamHead m_head{HasBomLength};
};

bool IsFixedFormOf(std::string_view fixed, const ContentFingerprint& serialized);

} // namespace xml
