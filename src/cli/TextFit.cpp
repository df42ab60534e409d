#include "cli/TextFit.h"

#include "resource.h"
#include "text/Utf8.h"
#include "setup/HeaderLayout.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace cli
{
namespace
{

struct Item
{
    int id;
    int left; // dialog units
    int width;
    bool button; // push button
    bool checkBox;
};

struct Template
{
    std::wstring face;
    int points = 8;
    std::vector<Item> items;
};

// Reads a DLGTEMPLATEEX as the dialog manager does: fixed fields, then
// strings or ordinals, each item on a DWORD boundary.
class CTemplateReader
{
public:
    CTemplateReader(const BYTE* data, size_t size) : m_p(data), m_end(data + size) {}

    template <class T> T Read()
    {
        T value{};
        if (m_p + sizeof(T) <= m_end)
            std::memcpy(&value, m_p, sizeof(T));
        m_p += sizeof(T);
        return value;
    }
    // A string, or an ordinal (0xFFFF then a number), or nothing (0).
    std::wstring String(WORD* ordinal = nullptr)
    {
        const WORD first = Read<WORD>();
        if (first == 0xFFFF)
        {
            const WORD value = Read<WORD>();
            if (ordinal)
                *ordinal = value;
            return std::wstring();
        }
        std::wstring text;
        for (WORD c = first; c && m_p < m_end; c = Read<WORD>())
            text += static_cast<wchar_t>(c);
        return text;
    }
    void AlignDword(const BYTE* base)
    {
        const size_t offset = static_cast<size_t>(m_p - base);
        m_p += (4 - offset % 4) % 4;
    }
    bool AtEnd() const { return m_p >= m_end; }

private:
    const BYTE* m_p;
    const BYTE* m_end;
};

Template LoadTemplate()
{
    Template result;
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(IDD_TAVIK_DIALOG), RT_DIALOG);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const BYTE* base = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!base)
        return result;
    CTemplateReader reader(base, ::SizeofResource(module, found));
    reader.Read<WORD>(); // version
    if (reader.Read<WORD>() != 0xFFFF)
        return result;    // not the extended form this program's templates have
    reader.Read<DWORD>(); // help id
    reader.Read<DWORD>(); // extended style
    const DWORD style = reader.Read<DWORD>();
    const WORD count = reader.Read<WORD>();
    for (int i = 0; i < 4; ++i)
        reader.Read<short>(); // x, y, cx, cy
    reader.String();          // menu
    reader.String();          // class
    reader.String();          // title
    if (style & (DS_SETFONT | DS_SHELLFONT))
    {
        result.points = reader.Read<WORD>();
        reader.Read<WORD>(); // weight
        reader.Read<BYTE>(); // italic
        reader.Read<BYTE>(); // character set
        result.face = reader.String();
    }
    for (WORD i = 0; i < count && !reader.AtEnd(); ++i)
    {
        reader.AlignDword(base);
        reader.Read<DWORD>(); // help id
        reader.Read<DWORD>(); // extended style
        const DWORD itemStyle = reader.Read<DWORD>();
        const short x = reader.Read<short>();
        reader.Read<short>();
        const short cx = reader.Read<short>();
        reader.Read<short>();
        const int id = static_cast<int>(reader.Read<DWORD>());
        WORD ordinal = 0;
        const std::wstring cls = reader.String(&ordinal);
        reader.String(); // title
        const WORD extra = reader.Read<WORD>();
        for (WORD k = 0; k < extra; ++k)
            reader.Read<BYTE>();
        const bool isButton = ordinal == 0x0080 || _wcsicmp(cls.c_str(), L"Button") == 0;
        const DWORD kind = itemStyle & BS_TYPEMASK;
        result.items.push_back({id, x, cx,
                                isButton && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON),
                                isButton && (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX)});
    }
    return result;
}

const Template& DialogTemplate()
{
    static const Template loaded = LoadTemplate();
    return loaded;
}

// The template's font at 96 DPI in a memory DC, for as long as it is needed.
class CMeasuringDC
{
public:
    CMeasuringDC()
        : m_hDC(::CreateCompatibleDC(nullptr)),
          m_hFont(::CreateFontW(-MulDiv(DialogTemplate().points, 96, 72), 0, 0, 0, FW_NORMAL, FALSE,
                                FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                DialogTemplate().face.empty() ? L"MS Shell Dlg"
                                                              : DialogTemplate().face.c_str())),
          m_hOld(::SelectObject(m_hDC, m_hFont))
    {
    }
    ~CMeasuringDC()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hFont);
        ::DeleteDC(m_hDC);
    }
    CMeasuringDC(const CMeasuringDC&) = delete;
    CMeasuringDC& operator=(const CMeasuringDC&) = delete;

    int Width(const std::wstring& text) const
    {
        SIZE size{};
        ::GetTextExtentPoint32W(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    // The horizontal dialog base unit, as the dialog manager derives it.
    int BaseUnitX() const
    {
        const int width = Width(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        return (width / 26 + 1) / 2;
    }

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld;
};

} // namespace

int TextRoom(int controlId)
{
    for (const Item& item : DialogTemplate().items)
    {
        if (item.id != controlId)
            continue;
        const int width = MulDiv(item.width, CMeasuringDC().BaseUnitX(), 4);
        return width - (item.checkBox ? 18 : item.button ? 8 : 0);
    }
    return 0;
}

int TextWidth(const std::string& utf8)
{
    return CMeasuringDC().Width(text::Utf8ToWide(utf8));
}

int HeaderRoom()
{
    const HeaderLayout layout = LayoutHeaderBand(kHeaderFrameHeight96);
    for (const Item& item : DialogTemplate().items)
    {
        if (item.id == IDC_PACKAGE_PICTURE)
            return MulDiv(item.left, CMeasuringDC().BaseUnitX(), 4) - layout.left;
    }
    return 0;
}

int HeaderTextWidth(const std::string& utf8, TextPlace line)
{
    const HeaderLayout layout = LayoutHeaderBand(kHeaderFrameHeight96);
    const LOGFONTW description = line == TextPlace::HeaderTitle
                                     ? HeaderFont(layout.titleFontHeight, kHeaderTitleWeight)
                                     : HeaderFont(layout.textFontHeight, kHeaderTextWeight);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HFONT font = ::CreateFontIndirectW(&description);
    HGDIOBJ old = ::SelectObject(dc, font);
    const std::wstring wide = text::Utf8ToWide(utf8);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    return size.cx;
}

} // namespace cli
