/*
 * Carries the DOM's output to the temporary file in one pass. Write gathers the small pieces, Pass
 * hands each gathered run to both the fingerprint and the form fixer, and PassFixed gives the
 * fixer's output to the check's reader and the file's gatherer. Finish drains these stages after
 * the DOM's last write, and only then can WroteFixedForm compare the two sides.
 */
#include "xml/SaveStream.h"

#include <new>

namespace xml
{
namespace
{

constexpr size_t kDomPieces = 64 * 1024;
constexpr size_t kFilePieces = 256 * 1024;

} // namespace

CSaveStream::CSaveStream(HANDLE file, const FileForm& form)
    : m_domPieces(kDomPieces), m_fixer(form), m_filePieces(kFilePieces), m_file(file)
{
}

void CSaveStream::Pass(std::string_view serialized)
{
    m_serialized.Feed(serialized);
    m_fixer.Feed(serialized, [this](std::string_view fixed) { PassFixed(fixed); });
}

void CSaveStream::PassFixed(std::string_view fixed)
{
    m_fixed.Feed(fixed);
    m_filePieces.Add(fixed, [this](std::string_view bytes) { m_file.Write(bytes); });
}

DWORD CSaveStream::Finish(const DocumentText& documentText)
{
    // Drained in the bytes' order, since each stage can still give bytes to the next: the fixer
    // must have the DOM's last piece before it finishes, and its closing output must be gathered
    // before the file's flush.
    m_domPieces.Flush([this](std::string_view serialized) { Pass(serialized); });
    m_fixer.Finish(documentText, [this](std::string_view fixed) { PassFixed(fixed); });
    m_filePieces.Flush([this](std::string_view bytes) { m_file.Write(bytes); });
    return m_file.Error();
}

bool CSaveStream::WroteFixedForm()
{
    return m_fixed.IsFixedFormOf(m_serialized.Result());
}

HRESULT CSaveStream::QueryInterface(REFIID iid, void** object)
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

ULONG CSaveStream::AddRef()
{
    return ++m_nRefs;
}

ULONG CSaveStream::Release()
{
    // Kept in a local because the member is gone once the object has deleted itself.
    const ULONG left = --m_nRefs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CSaveStream::WriteFailure() const
{
    const DWORD error = m_file.Error();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? STG_E_MEDIUMFULL
                                                                       : STG_E_WRITEFAULT;
}

HRESULT CSaveStream::Write(const void* data, ULONG size, ULONG* written)
{
    if (written)
        *written = 0;
    if (!data && size)
        return STG_E_INVALIDPOINTER;
    // Once the file has an error, later calls take no more bytes, so the DOM's save can end early.
    if (m_file.Error() != ERROR_SUCCESS)
        return WriteFailure();
    // Called by the DOM: nothing may be thrown back into it.
    try
    {
        const std::string_view bytes(static_cast<const char*>(data), size);
        m_domPieces.Add(bytes, [this](std::string_view serialized) { Pass(serialized); });
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    // Adding may have passed bytes on to the file. Success here can still leave some gathered, so
    // a late failure shows only in Finish.
    if (m_file.Error() != ERROR_SUCCESS)
        return WriteFailure();
    m_nPosition += size;
    if (written)
        *written = size;
    return S_OK;
}

HRESULT CSaveStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position)
{
    // Where the stream stands may be asked (from its start, its end or the
    // position itself: all the same place); bytes already passed on cannot
    // be written again.
    const LONGLONG at = static_cast<LONGLONG>(m_nPosition);
    // After 300 bytes, offset 300 from the start, or 0 from the current position or the end,
    // succeeds; offset 0 from the start fails.
    LONGLONG target = move.QuadPart;
    if (origin == STREAM_SEEK_CUR || origin == STREAM_SEEK_END)
        target += at;
    else if (origin != STREAM_SEEK_SET)
        return STG_E_INVALIDFUNCTION;
    if (target != at)
        return STG_E_INVALIDFUNCTION;
    if (position)
        position->QuadPart = m_nPosition;
    return S_OK;
}

HRESULT CSaveStream::SetSize(ULARGE_INTEGER size)
{
    return size.QuadPart == m_nPosition ? S_OK : STG_E_INVALIDFUNCTION;
}

HRESULT CSaveStream::Stat(STATSTG* stat, DWORD)
{
    if (!stat)
        return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = m_nPosition;
    return S_OK;
}

} // namespace xml
