/*
 * Reads one JSON text into a tree of JsonValue by recursive descent. Document starts Value, which
 * picks a reader by the first character; the readers for objects and arrays call Value again for
 * what they hold. All share the position m_at, which only moves forward, and m_error. A false
 * return travels up through the callers, and Document turns it into a message with the offset.
 * After a failure the value may be partly filled, so callers must go by the result.
 */
#include "Json.h"

#include <cstdlib>

namespace
{

class CReader
{
public:
    explicit CReader(const std::string& text) : m_text(text) {}

    bool Document(JsonValue& value, std::string& error)
    {
        if (!Value(value, 0))
        {
            // The offset is where reading stopped, which can be just past the culprit: {"a" 1}
            // fails at 6, though the 1 stands at 5.
            error = m_error + " at offset " + std::to_string(m_at);
            return false;
        }
        Blanks();
        // Blanks may follow the value, nothing else: "1 2" fails at offset 2.
        if (m_at != m_text.size())
        {
            error = "text after the value at offset " + std::to_string(m_at);
            return false;
        }
        return true;
    }

private:
    bool Fail(const char* why)
    {
        // The first reason stays, as it is the most exact: a bad escape in a member name is not
        // overwritten by ObjectValue's own message on the way up.
        if (m_error.empty())
            m_error = why;
        return false;
    }
    void Blanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool Word(const char* word)
    {
        const std::string w(word);
        // A text that ends too soon compares unequal. What follows the word is left to the caller:
        // "truex" passes here and fails in Document at offset 4.
        if (m_text.compare(m_at, w.size(), w) != 0)
            return Fail("unknown word");
        m_at += w.size();
        return true;
    }
    bool Value(JsonValue& value, int depth)
    {
        // Bounds the recursion. The outermost value has depth 0, so 65 arrays within each other
        // pass and a 66th fails.
        if (depth > 64)
            return Fail("nested too deep");
        Blanks();
        if (m_at >= m_text.size())
            return Fail("no value");
        switch (m_text[m_at])
        {
        case '{':
            return ObjectValue(value, depth);
        case '[':
            return ArrayValue(value, depth);
        case '"':
            value.kind = JsonValue::String;
            return StringValue(value.text);
        case 't':
            value.kind = JsonValue::Boolean;
            value.boolean = true;
            return Word("true");
        case 'f':
            value.kind = JsonValue::Boolean;
            return Word("false");
        case 'n':
            value.kind = JsonValue::Null;
            return Word("null");
        default:
            return NumberValue(value);
        }
    }
    bool ObjectValue(JsonValue& value, int depth)
    {
        value.kind = JsonValue::Object;
        ++m_at;
        Blanks();
        // The empty object is accepted only here. After a comma the loop insists on a name, so
        // {"a":1,} fails.
        if (m_at < m_text.size() && m_text[m_at] == '}')
            return ++m_at, true;
        for (;;)
        {
            Blanks();
            std::string name;
            if (m_at >= m_text.size() || m_text[m_at] != '"' || !StringValue(name))
                return Fail("a member name must be a string");
            // Must come before members[name] below, which creates the entry.
            if (value.members.count(name))
                return Fail("a member named twice");
            Blanks();
            if (m_at >= m_text.size() || m_text[m_at++] != ':')
                return Fail("no ':' after a member name");
            if (!Value(value.members[name], depth + 1))
                return false;
            // Keeps the names in the sequence of the text, each added once its value has been read
            // whole.
            value.order.push_back(name);
            Blanks();
            if (m_at < m_text.size() && m_text[m_at] == ',')
            {
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == '}')
                return ++m_at, true;
            return Fail("no ',' or '}' after a member");
        }
    }
    bool ArrayValue(JsonValue& value, int depth)
    {
        value.kind = JsonValue::Array;
        ++m_at;
        Blanks();
        if (m_at < m_text.size() && m_text[m_at] == ']')
            return ++m_at, true;
        for (;;)
        {
            // The item is added first and filled in place. In [1,] the bracket after the comma
            // reaches NumberValue and fails as "not a value".
            value.items.emplace_back();
            if (!Value(value.items.back(), depth + 1))
                return false;
            Blanks();
            if (m_at < m_text.size() && m_text[m_at] == ',')
            {
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == ']')
                return ++m_at, true;
            return Fail("no ',' or ']' after an item");
        }
    }
    bool NumberValue(JsonValue& value)
    {
        const size_t start = m_at;
        // Steps over a run of digits and tells whether there was at least one.
        auto digits = [&]
        {
            const size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
                ++m_at;
            return m_at > from;
        };
        if (m_at < m_text.size() && m_text[m_at] == '-')
            ++m_at;
        // A leading 0 stands alone: of "012" only the 0 is read, and Document then finds text
        // after the value at offset 1.
        if (m_at < m_text.size() && m_text[m_at] == '0')
            ++m_at;
        else if (!digits())
            return Fail("not a value");
        if (m_at < m_text.size() && m_text[m_at] == '.' && (++m_at, !digits()))
            return Fail("no digits after '.'");
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E'))
        {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                ++m_at;
            if (!digits())
                return Fail("no digits in the exponent");
        }
        value.kind = JsonValue::Number;
        // strtod gets only the part checked above, so the further forms it knows, such as "inf" or
        // hexadecimal, never reach it.
        value.number = std::strtod(m_text.substr(start, m_at - start).c_str(), nullptr);
        return true;
    }
    bool Hex4(unsigned& code)
    {
        if (m_at + 4 > m_text.size())
            return Fail("a short \\u escape");
        code = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = m_text[m_at++];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return Fail("a \\u escape that is not hexadecimal");
            // Each digit shifts the earlier ones up by four bits: 00e9 gives 14 * 16 + 9 = 233.
            code = code * 16 + digit;
        }
        return true;
    }
    static void AppendUtf8(std::string& out, unsigned code)
    {
        // The lead byte tells the length, and each byte after it carries six bits: 0xE9 becomes C3
        // A9.
        if (code < 0x80)
            out += static_cast<char>(code);
        else if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    bool Escape(std::string& out)
    {
        if (m_at >= m_text.size())
            return Fail("a string ends in '\\'");
        const char c = m_text[m_at++];
        // The two strings run in parallel: 'n' stands at 5 in the first, the line feed at 5 in the
        // second.
        const std::string simple = "\"\\/bfnrt";
        const std::string meant = "\"\\/\b\f\n\r\t";
        if (simple.find(c) != std::string::npos)
        {
            out += meant[simple.find(c)];
            return true;
        }
        unsigned code = 0;
        if (c != 'u' || !Hex4(code))
            return Fail("an unknown escape");
        // A high surrogate takes its low one along below, so a low one met here has no partner.
        if (code >= 0xDC00 && code <= 0xDFFF)
            return Fail("a low surrogate alone");
        if (code >= 0xD800 && code <= 0xDBFF)
        {
            unsigned low = 0;
            if (m_text.compare(m_at, 2, "\\u") != 0 || (m_at += 2, !Hex4(low)) || low < 0xDC00 ||
                low > 0xDFFF)
                return Fail("a high surrogate without its low one");
            // Each half gives ten bits: D83D and DE00 make 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }
    bool StringValue(std::string& out)
    {
        ++m_at; // the quote
        while (m_at < m_text.size())
        {
            // Unsigned, because a byte from 0x80 up could be negative as a char and be refused as
            // a control character. Such bytes are copied as they stand.
            const unsigned char c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return Fail("a control character in a string");
            if (c == '\\')
            {
                if (!Escape(out))
                    return false;
            }
            else
                out += static_cast<char>(c);
        }
        return Fail("a string without its end");
    }

    // A reference, so the text must outlive the reader; in ParseJson the reader lasts for one
    // expression.
    const std::string& m_text;
    size_t m_at = 0;
    std::string m_error;
};

} // namespace

bool ParseJson(const std::string& text, JsonValue& value, std::string& error)
{
    // Clears what an earlier parse left; otherwise its members would count as named twice and its
    // items would stay in front.
    value = JsonValue();
    return CReader(text).Document(value, error);
}
