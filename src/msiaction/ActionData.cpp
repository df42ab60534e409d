#include "msiaction/ActionData.h"

namespace
{

bool IsNameCharacter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
           c == L'_';
}

// The field at data[at], its end put into at; false when there is none.
bool ReadField(const std::wstring& data, size_t& at, std::wstring& name, std::wstring& value)
{
    const size_t nameEnd = data.find(L'=', at);
    if (nameEnd == std::wstring::npos || nameEnd == at)
        return false;
    name = data.substr(at, nameEnd - at);
    for (wchar_t c : name)
        if (!IsNameCharacter(c))
            return false;
    size_t pos = nameEnd + 1;
    size_t length = 0;
    const size_t digitsStart = pos;
    // A longer count than seven digits is no value a property holds.
    while (pos < data.size() && data[pos] >= L'0' && data[pos] <= L'9' && pos - digitsStart < 7)
        length = length * 10 + (data[pos++] - L'0');
    if (pos == digitsStart || pos >= data.size() || data[pos] != L':' ||
        length > data.size() - pos - 1)
        return false;
    ++pos;
    value = data.substr(pos, length);
    pos += length;
    if (pos >= data.size() || data[pos] != L';')
        return false;
    at = pos + 1;
    return true;
}

} // namespace

std::wstring EncodeActionData(const std::vector<std::pair<std::wstring, std::wstring>>& fields)
{
    std::wstring data;
    for (const auto& [name, value] : fields)
        data += name + L"=" + std::to_wstring(value.size()) + L":" + value + L";";
    return data;
}

bool DecodeActionData(const std::wstring& data, ActionFields& fields)
{
    fields.clear();
    ActionFields read;
    size_t at = 0;
    while (at < data.size())
    {
        std::wstring name, value;
        if (!ReadField(data, at, name, value) || !read.emplace(name, value).second)
            return false;
    }
    fields = std::move(read);
    return true;
}
