// The first bytes of a stream given piece by piece: what tells how the rest
// is read (a byte order mark, UTF-16, the XML declaration's encoding).
#pragma once

#include <string>
#include <string_view>

namespace xml
{

// Gathers a stream's first bytes, given in order and cut anywhere, until a
// rule says they are enough. A piece may be the whole document and the rule
// may look at all of the head each time, so the head grows a step of a few
// hundred bytes at a time and stops at the step in which the rule first
// holds: where it ends depends on the cuts, but the head and what is left of
// the pieces are always the stream, in order. A rule fit for this holds for
// every longer head once it holds for one, and means the same by it.
class CStreamHead
{
public:
    // True once head is enough to go on; given every head gathered so far.
    using Rule = bool (*)(std::string_view head);

    explicit CStreamHead(Rule enough) : m_enough(enough) {}

    // Moves bytes from the front of piece into the head until the rule holds;
    // piece keeps what follows the head. True once the head is enough.
    bool TakeFrom(std::string_view& piece)
    {
        return m_bEnough || Gather(piece);
    }
    // The same for a reader that needs the head beside every byte: piece is
    // only copied from.
    void CopyFrom(std::string_view piece) { TakeFrom(piece); }

    bool IsEnough() const { return m_bEnough; }
    std::string_view Bytes() const { return m_head; }
    // The head's bytes given up, its memory with them. It holds nothing from
    // then on and counts as enough: the stream's end settles a head the rule
    // never found enough.
    std::string Release();

private:
    bool Gather(std::string_view& piece);

    Rule m_enough;
    std::string m_head;
    bool m_bEnough = false;
};

// A rule: a byte order mark's length, all that tells UTF-8's mark and UTF-16.
bool HasBomLength(std::string_view head);

} // namespace xml
