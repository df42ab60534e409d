/*
 * Collects a stream's head in small steps, so that the rule never has to look at a whole document.
 */
#include "xml/StreamHead.h"

#include "xml/Declaration.h"

#include <algorithm>

namespace xml
{
namespace
{

constexpr size_t kHeadStep = 256;

} // namespace

bool CStreamHead::Gather(std::string_view& piece)
{
    while (!piece.empty())
    {
        // With HasBomLength, a 1000-byte first piece gives up one full step of 256 and keeps 744.
        const size_t take = std::min(piece.size(), kHeadStep);
        m_head.append(piece.data(), take);
        piece.remove_prefix(take);
        if (m_enough(m_head))
        {
            m_bEnough = true;
            break;
        }
    }
    return m_bEnough;
}

std::string CStreamHead::Release()
{
    m_bEnough = true;
    std::string head;
    head.swap(m_head);
    return head;
}

bool HasBomLength(std::string_view head)
{
    return head.size() >= kUtf8Bom.size();
}

} // namespace xml
