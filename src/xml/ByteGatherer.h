// Small pieces of bytes gathered into larger ones on their way on: each step
// of the save pays per piece it is given (a call, a hash's set-up, a system
// call), and the DOM and the line-end fix-up write many small ones.
#pragma once

#include <string>
#include <string_view>

namespace xml
{

// Gathers the pieces it is given while they fit in its threshold together;
// when the next one does not, what was gathered goes on first. A piece of the
// threshold's size or more, that does not fit, goes on as it is, after what was
// gathered before it: no copy of what is large already. Flush, at the end,
// passes on what is still gathered. Out is anything callable with a
// std::string_view, in order: the same bytes as were given, however they were cut,
// in fewer pieces; none empty. It is named at each call, not kept: the gatherer
// holds only bytes, and can be made before or after what it passes to.
class CByteGatherer
{
public:
    explicit CByteGatherer(size_t threshold) : m_nThreshold(threshold)
    {
        m_gathered.reserve(threshold);
    }
    CByteGatherer(const CByteGatherer&) = delete;
    CByteGatherer& operator=(const CByteGatherer&) = delete;

    template <class Out> void Add(std::string_view piece, Out&& out)
    {
        if (m_gathered.size() + piece.size() <= m_nThreshold)
        {
            m_gathered.append(piece.data(), piece.size());
            return;
        }
        Flush(out);
        if (piece.size() >= m_nThreshold)
            out(piece);
        else
            m_gathered.append(piece.data(), piece.size());
    }

    template <class Out> void Flush(Out&& out)
    {
        if (m_gathered.empty())
            return;
        out(std::string_view(m_gathered));
        m_gathered.clear();
    }

private:
    size_t m_nThreshold;
    std::string m_gathered;
};

} // namespace xml
