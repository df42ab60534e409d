// The stream the DOM saves a document through: the bytes the DOM writes are
// fingerprinted as they come, given the loaded file's form and written to
// the temporary file, with what the check needs read from them on the way
// out. One pass over the bytes, no copy of the whole document.
#pragma once

#include "file/FileWriter.h"
#include "xml/ByteGatherer.h"
#include "xml/FileForm.h"
#include "xml/Fingerprint.h"

#include <objidl.h>

#include <string>

namespace xml
{

class CSaveStream final : public IStream
{
public:
    // Owned through COM references: starts with one, for the creator. Writes
    // to file, which must outlive it.
    CSaveStream(HANDLE file, const FileForm& form);

    // After the DOM's save: the fix-ups finished and the last bytes written.
    // ERROR_SUCCESS, or the system's code for the first write that failed.
    DWORD Finish(const DocumentText& documentText);
    // Why the file refused bytes, as soon as it did.
    DWORD WriteError() const { return m_file.Error(); }
    // The check, once, after Finish: nothing was written that is not the
    // DOM's own text in the file's form.
    bool WroteFixedForm();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // ISequentialStream: bytes are taken front to back; reading is not offered.
    HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG size, ULONG* written) override;
    // IStream: the position can be asked, not moved.
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER* position) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    ~CSaveStream() = default;
    // The DOM's gathered bytes to the fingerprint and the fixer.
    void Pass(std::string_view serialized);
    // The fixer's bytes to the check's reader and the file.
    void PassFixed(std::string_view fixed);
    HRESULT WriteFailure() const;

    ULONG m_nRefs = 1;
    ULONGLONG m_nPosition = 0;
    // The bytes' way, in its order. Each step is told at each call where its
    // bytes go (Pass, PassFixed) and keeps no link to another: none relies on
    // another member's being made first, and the order is only the way's.
    CByteGatherer m_domPieces;   // the DOM's small writes, passed on together
    CFingerprinter m_serialized; // the DOM's bytes, as it wrote them
    CFormFixer m_fixer;
    CFixedFormReader m_fixed;    // the bytes as they go to the file
    CByteGatherer m_filePieces;  // what the file is given, in few system calls
    file::CFileWriter m_file;
};

} // namespace xml
