/*
 * Collects what the DOM writes in one growing string, which the owner reaches through Bytes.
 * Write, Seek and SetSize work on a position and the string's length, and the two may part: the
 * position can stand before or beyond the end until a write brings them together.
 */
#include "xml/StringStream.h"

#include <cstring>
#include <new>

namespace xml
{

CStringStream::CStringStream(size_t reserve)
{
    m_bytes.reserve(reserve);
}

HRESULT CStringStream::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream)
    {
        *object = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CStringStream::AddRef()
{
    return ++m_nRefs;
}

ULONG CStringStream::Release()
{
    const ULONG left = --m_nRefs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CStringStream::Write(const void* data, ULONG size, ULONG* written)
{
    if (written)
        *written = 0;
    if (!data && size)
        return STG_E_INVALIDPOINTER;
    try
    {
        const char* bytes = static_cast<const char*>(data);
        if (m_nPosition == m_bytes.size())
            m_bytes.append(bytes, size); // the usual case: the DOM writes front to back
        else
        {
            // Overwrites in place and grows only for what passes the end: 4 bytes at position 8 of
            // a 10-byte string make it 12. When the position is beyond the end, resize fills the
            // gap with zero bytes.
            if (m_nPosition + size > m_bytes.size())
                m_bytes.resize(m_nPosition + size);
            std::memcpy(m_bytes.data() + m_nPosition, bytes, size);
        }
    }
    catch (const std::bad_alloc&)
    {
        return STG_E_MEDIUMFULL;
    }
    m_nPosition += size;
    if (written)
        *written = size;
    return S_OK;
}

HRESULT CStringStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position)
{
    LONGLONG base = 0;
    if (origin == STREAM_SEEK_CUR)
        base = static_cast<LONGLONG>(m_nPosition);
    else if (origin == STREAM_SEEK_END)
        base = static_cast<LONGLONG>(m_bytes.size());
    else if (origin != STREAM_SEEK_SET)
        return STG_E_INVALIDFUNCTION;
    const LONGLONG target = base + move.QuadPart;
    // Only a negative target is refused; one beyond the end changes no bytes until something is
    // written there.
    if (target < 0)
        return STG_E_INVALIDFUNCTION;
    m_nPosition = static_cast<size_t>(target);
    if (position)
        position->QuadPart = m_nPosition;
    return S_OK;
}

HRESULT CStringStream::SetSize(ULARGE_INTEGER size)
{
    // The position stays where it was, even when the string becomes shorter than that.
    try
    {
        m_bytes.resize(static_cast<size_t>(size.QuadPart));
    }
    catch (const std::bad_alloc&)
    {
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

HRESULT CStringStream::Stat(STATSTG* stat, DWORD)
{
    if (!stat)
        return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = m_bytes.size();
    return S_OK;
}

} // namespace xml
