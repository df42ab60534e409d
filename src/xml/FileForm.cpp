#include "xml/FileForm.h"

#include "text/Utf8.h"
#include "xml/Declaration.h"

namespace xml
{

void CFileFormReader::Feed(std::string_view piece)
{
    if (piece.empty())
        return;
    if (m_head.size() < kUtf8Bom.size())
        m_head += piece.substr(0, kUtf8Bom.size() - m_head.size());
    for (size_t i = piece.find('\n'); i != std::string::npos; i = piece.find('\n', i + 1))
    {
        m_bSawLineEnd = true;
        const char before = i == 0 ? m_cLast : piece[i - 1];
        if (before != '\r')
            m_bAllCrLf = false;
    }
    m_nSeen += piece.size();
    m_cLast = piece.back();
}

FileForm CFileFormReader::Result() const
{
    FileForm form;
    form.byteOrderMark = m_head == kUtf8Bom;
    form.crlf = m_bSawLineEnd && m_bAllCrLf;
    form.finalNewline = m_nSeen > 0 && m_cLast == '\n';
    return form;
}

FileForm DetectFileForm(std::string_view bytes)
{
    CFileFormReader reader;
    reader.Feed(bytes);
    return reader.Result();
}

void ApplyFileForm(std::string& bytes, const FileForm& form)
{
    if (StartsAsUtf16(bytes))
        return;
    if (!form.finalNewline)
    {
        while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
            bytes.pop_back();
    }
    if (form.crlf)
    {
        size_t bare = 0;
        for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
            bare += i == 0 || bytes[i - 1] != '\r';
        // Widened in place, back to front: no second copy of a large file.
        size_t from = bytes.size();
        bytes.resize(from + bare);
        size_t to = bytes.size();
        while (bare)
        {
            const char c = bytes[--from];
            bytes[--to] = c;
            if (c == '\n' && (from == 0 || bytes[from - 1] != '\r'))
            {
                bytes[--to] = '\r';
                --bare;
            }
        }
    }
    if (form.byteOrderMark && bytes.rfind(kUtf8Bom, 0) != 0 && text::IsValidUtf8(bytes))
        bytes.insert(0, kUtf8Bom);
}

} // namespace xml
