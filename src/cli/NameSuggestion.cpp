#include "cli/NameSuggestion.h"

#include <algorithm>
#include <cctype>

namespace cli
{
namespace
{

size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string Closest(const std::string& name, const std::vector<std::string>& known)
{
    std::string best;
    size_t bestDistance = 3;
    for (const std::string& candidate : known)
    {
        if (Lower(candidate) == Lower(name))
            return candidate;
        const size_t distance = EditDistance(name, candidate);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

} // namespace

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string DidYouMean(const std::string& name, const std::vector<std::string>& known)
{
    const std::string closest = Closest(name, known);
    return closest.empty() ? std::string() : "; did you mean '" + closest + "'?";
}

} // namespace cli
