#include "xml/Fingerprint.h"

#include "xml/Declaration.h"
#include "xml/LineFeeds.h"

#include <algorithm>
#include <cstring>

namespace xml
{
namespace
{

constexpr std::uint64_t kPrime = 1099511628211ull;
// The word a line's LF goes in as: its LF byte cannot be in a text word,
// and its top byte is none a run's last bytes carry (0x81 to 0x87).
constexpr std::uint64_t kLineEnd = 0x800000000000000Aull;

// The eight bytes at data as one word, the first byte lowest.
std::uint64_t Word(const void* data)
{
    std::uint64_t word;
    std::memcpy(&word, data, sizeof word);
    return word;
}

std::uint64_t Mix(std::uint64_t value)
{
    value *= kPrime;
    return value ^ (value >> 29);
}

} // namespace

CFingerprinter::CFingerprinter() : m_head(IsDeclarationSettled)
{
}

// FNV-1a over 8-byte words, each word's product folded onto itself, in four
// lanes that take the words in turn, so that the processor multiplies four
// at a time: quick enough for a large file, and a lost, doubled or changed
// byte changes it. Each line is hashed in runs of its own (its text, without
// a CR before its LF, split where the encoding's name is left out) so that
// the fixed bytes are hashed in the same runs as the serialized ones, however
// the pieces were cut. A run's last bytes go in as one word that also says
// how many there were; a line's LF as a word no text can make, as no text
// holds an LF.
void CFingerprinter::Step(std::uint64_t word)
{
    m_lane[m_nLane] = Mix(m_lane[m_nLane] ^ word);
    m_nLane = (m_nLane + 1) % kLanes;
    ++m_nWords;
}

void CFingerprinter::HashText(const char* data, size_t size)
{
    if (m_nWord)
    {
        const size_t take = std::min(size, sizeof m_word - m_nWord);
        std::memcpy(m_word + m_nWord, data, take);
        m_nWord += take;
        data += take;
        size -= take;
        if (m_nWord < sizeof m_word)
            return;
        Step(Word(m_word));
        m_nWord = 0;
    }
    for (; size >= 8 && m_nLane != 0; data += 8, size -= 8)
        Step(Word(data));
    // The lanes in step: four independent products at a time, kept where
    // the processor holds them rather than in the object.
    if (size >= 8 * kLanes)
    {
        std::uint64_t a = m_lane[0], b = m_lane[1], c = m_lane[2], d = m_lane[3];
        const size_t blocks = size / (8 * kLanes);
        for (size_t block = 0; block < blocks; ++block, data += 8 * kLanes)
        {
            a = Mix(a ^ Word(data));
            b = Mix(b ^ Word(data + 8));
            c = Mix(c ^ Word(data + 16));
            d = Mix(d ^ Word(data + 24));
        }
        m_lane[0] = a;
        m_lane[1] = b;
        m_lane[2] = c;
        m_lane[3] = d;
        m_nWords += blocks * kLanes;
        size -= blocks * 8 * kLanes;
    }
    for (; size >= 8; data += 8, size -= 8)
        Step(Word(data));
    // At most seven bytes: a loop is cheaper than a call to copy them.
    for (size_t i = 0; i < size; ++i)
        m_word[i] = static_cast<unsigned char>(data[i]);
    m_nWord = size;
}

void CFingerprinter::EndRun()
{
    if (m_nWord == 0)
        return;
    // The run's bytes low, as in the words above; what is left of earlier
    // words in the buffer beyond them masked off.
    std::uint64_t word = Word(m_word) & ((std::uint64_t(1) << (8 * m_nWord)) - 1);
    word |= static_cast<std::uint64_t>(0x80 | m_nWord) << 56;
    Step(word);
    m_nWord = 0;
}

// A run of CRs and LFs that text follows, so none of it is final.
void CFingerprinter::LineEnds(std::string_view ends)
{
    // Nearly always one line's end, with or without its CR.
    if (ends == "\n" || ends == "\r\n")
    {
        EndRun();
        Step(kLineEnd);
        return;
    }
    for (size_t i = 0; i < ends.size(); ++i)
    {
        if (ends[i] == '\n')
        {
            EndRun();
            Step(kLineEnd);
        }
        else if (i + 1 == ends.size() || ends[i + 1] != '\n')
            HashText(&ends[i], 1); // a CR that ends no line is text
    }
}

void CFingerprinter::Hash(std::string_view bytes)
{
    while (!bytes.empty())
    {
        const size_t lf = FindLineFeed(bytes);
        const size_t lineEnd = lf != std::string_view::npos ? lf : bytes.size();
        // The CRs that end the line may be final ones, or the one before its LF.
        size_t text = lineEnd;
        while (text > 0 && bytes[text - 1] == '\r')
            --text;
        if (text > 0)
        {
            if (!m_ends.empty())
            {
                LineEnds(m_ends);
                m_ends.clear();
            }
            HashText(bytes.data(), text);
        }
        m_ends.append(bytes.data() + text, lineEnd - text);
        if (lf == std::string_view::npos)
            break;
        m_ends += '\n';
        bytes.remove_prefix(lineEnd + 1);
    }
}

void CFingerprinter::SettleHead()
{
    const std::string bytes = m_head.Release();
    const std::string_view head = bytes;
    const EncodingValue value = FindEncodingValue(head);
    const size_t start = head.rfind(kUtf8Bom, 0) == 0 ? kUtf8Bom.size() : 0;
    if (!value.Found())
        Hash(head.substr(start));
    else
    {
        const std::string_view name = head.substr(value.first, value.last - value.first);
        m_encoding = name;
        if (name.find('\n') != std::string_view::npos)
            Hash(head.substr(start)); // on no one line: the hash keeps it
        else
        {
            Hash(head.substr(start, value.first - start));
            EndRun();
            Hash(head.substr(value.last));
        }
    }
}

void CFingerprinter::Feed(std::string_view piece)
{
    if (!m_head.IsEnough())
    {
        if (!m_head.TakeFrom(piece))
            return;
        SettleHead();
    }
    Hash(piece);
}

ContentFingerprint CFingerprinter::Result()
{
    if (!m_head.IsEnough())
        SettleHead();
    m_ends.clear(); // the final line ends
    EndRun();
    ContentFingerprint fingerprint;
    std::uint64_t hash = Mix(kOffset ^ m_nWords);
    for (const std::uint64_t lane : m_lane)
        hash = Mix(hash ^ lane);
    fingerprint.hash = hash;
    fingerprint.encoding = m_encoding;
    return fingerprint;
}

ContentFingerprint TakeFingerprint(std::string_view bytes)
{
    CFingerprinter fingerprinter;
    fingerprinter.Feed(bytes);
    return fingerprinter.Result();
}

void CFixedFormReader::Feed(std::string_view piece)
{
    m_head.CopyFrom(piece);
    m_fingerprint.Feed(piece);
    m_utf8.Feed(piece);
}

bool CFixedFormReader::IsFixedFormOf(const ContentFingerprint& serialized)
{
    const ContentFingerprint is = m_fingerprint.Result();
    if (is.hash != serialized.hash ||
        (is.encoding != serialized.encoding && is.encoding != "UTF-8"))
        return false;
    if (StartsAsUtf16(m_head.Bytes()))
        return true;
    const bool saysUtf8 =
        m_head.Bytes().rfind(kUtf8Bom, 0) == 0 || is.encoding.empty() || NamesUtf8(is.encoding);
    return !saysUtf8 || m_utf8.IsValid();
}

bool IsFixedFormOf(std::string_view fixed, const ContentFingerprint& serialized)
{
    CFixedFormReader reader;
    reader.Feed(fixed);
    return reader.IsFixedFormOf(serialized);
}

} // namespace xml
