// Where a save's time goes, step by step, on one settings file: the passes of
// a save that serializes into one string and then fingerprints, fixes and
// checks it before writing it out, against tavik's save, which does all of it
// on the bytes' way to the file, and against the floor: the DOM's own save
// into a temporary file, flushed and renamed over the file.
// Usage: bench_steps [FOLDERS] [ROUNDS]
#include "../tests/common/LargeSettings.h"
#include "../tests/common/TempFolder.h"
#include "file/WholeFile.h"
#include "text/Utf8.h"
#include "xml/ComTypes.h"
#include "xml/FileForm.h"
#include "xml/Fingerprint.h"
#include "xml/Msxml.h"
#include "xml/SaveStream.h"
#include "xml/XmlDocumentWrapper.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{

// Milliseconds on the performance counter's scale, meaningful only as a difference between two
// calls. At 10,000,000 ticks a second, 25,000 ticks apart come out as 2.5 ms; the division is done
// in double, so fractions of a millisecond survive.
double Now()
{
    LARGE_INTEGER f, t;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// Takes the DOM's bytes into one string, or drops them.
class CMemoryStream final : public IStream
{
public:
    // The string is borrowed and must outlive the stream. With null the bytes are counted but not
    // kept.
    CMemoryStream(std::string* bytes) : m_bytes(bytes) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        // The three interfaces lie on one inheritance chain, so one pointer serves them all.
        // AddRef is not called because the counts below are constants.
        if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream)
        {
            *object = static_cast<IStream*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is fixed and nothing is ever deleted: the object lives on the caller's stack, so
    // its scope ends it, and whoever was given the pointer must be done with it by then.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    // Claims the whole block as taken, so the caller sees no short write. The count pointer is
    // optional in this interface and may be null.
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG size, ULONG* written) override
    {
        if (m_bytes)
            m_bytes->append(static_cast<const char*>(data), size);
        m_nSize += size;
        if (written)
            *written = size;
        return S_OK;
    }
    // Moves nothing: whatever is asked, the position reported is the end, which is where the next
    // Write appends.
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER* position) override
    {
        if (position)
            position->QuadPart = m_nSize;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return E_NOTIMPL;
    }
    // Zeroing the structure leaves the name null, so the caller gets no string to free; the size
    // is the number of bytes written so far.
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_nSize;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    std::string* m_bytes;
    ULONGLONG m_nSize = 0;
};

// Returns null when the file does not parse. Both properties must be set before load: without
// async off, load could return before the parse is done, and without preserveWhiteSpace the parser
// would drop the white space between elements, so the DOM would serialize to fewer bytes than the
// file has.
xml::ComPtr<IXMLDOMDocument> LoadDom(const std::wstring& path)
{
    xml::ComPtr<IXMLDOMDocument> doc;
    ::CoCreateInstance(xml::kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&doc));
    doc->put_async(VARIANT_FALSE);
    doc->put_preserveWhiteSpace(VARIANT_TRUE);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    doc->load(xml::CVariant::String(path).Get(), &loaded);
    return loaded ? doc : nullptr;
}

// Takes a copy, so sorting leaves the caller's order alone. Nine values give the one at index 4;
// 1, 2, 3 and 10 give (2 + 3) / 2 = 2.5; none give 0.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // _wtoi turns text that is no number into 0. With 0 rounds the loop does not run and just the
    // heading is printed.
    const int folders = argc > 1 ? _wtoi(argv[1]) : 20000;
    const int rounds = argc > 2 ? _wtoi(argv[2]) : 9;
    ::CoInitialize(nullptr);
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // The process id keeps the folders of runs going on at the same time apart.
    const std::wstring folder =
        std::wstring(temp) + L"tavik-steps-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // Two copies with the same content: step 5 and tavik's save work on the first, the floor
    // replaces the second.
    const std::wstring path = folder + L"\\Zorvan.xml", floorPath = folder + L"\\Floor.xml";
    const std::string settings = MakeLargeSettings(folders);
    WriteWholeFile(path, settings);
    WriteWholeFile(floorPath, settings);
    // Taken once from the bytes as generated, before any step rewrites the file, and used for the
    // fix-ups in steps 3 and 7a alike.
    const xml::FileForm form = xml::DetectFileForm(settings);

    // The same file is loaded twice: dom feeds the separate passes and the floor, wrapper is used
    // for step 7 alone.
    xml::ComPtr<IXMLDOMDocument> dom = LoadDom(path);
    CXmlDocumentWrapper wrapper;
    if (!dom || !wrapper.Load(text::WideToUtf8(path)))
    {
        std::fprintf(stderr, "the settings file does not load\n");
        return 1;
    }
    // Handed over as a callable, so the DOM's whole text is fetched only if the callee asks for
    // it. The copy into a wstring is needed because xml ends with the call.
    const auto text = [&dom]
    {
        xml::CBstr xml;
        dom->get_xml(xml.Receive());
        return std::wstring(xml.View());
    };

    // The map prints its steps sorted by name, which is why the names begin with their number: "7
    // " comes before "7a" because a space sorts before a letter. A name starting with "10" would
    // land between 1 and 2.
    std::map<std::string, std::vector<double>> ms;
    for (int round = 0; round < rounds; ++round)
    {
        // The earlier save, pass by pass.
        double t = Now();
        std::string bytes;
        // Room beyond the original size, so that a somewhat longer serialization does not
        // reallocate inside the timed step: for 1,048,576 bytes it adds 32,768 and 4,096. The
        // reservation itself is part of step 1's time.
        bytes.reserve(settings.size() + settings.size() / 32 + 4096);
        CMemoryStream memory(&bytes);
        dom->save(xml::CVariant::Unknown(&memory).Get());
        ms["1 serialize into one string"].push_back(Now() - t);
        t = Now();
        // Taken from the raw serialization, before the fix-ups, so that step 4 has something to
        // hold the fixed bytes against.
        const xml::ContentFingerprint fingerprint = xml::TakeFingerprint(bytes);
        ms["2 fingerprint"].push_back(Now() - t);
        t = Now();
        const std::string fixed = xml::FixFileForm(bytes, form, text);
        ms["3 fix-ups"].push_back(Now() - t);
        t = Now();
        // The result is reported after step 5 and does not stop it, so every round times the same
        // steps.
        const bool checked = xml::IsFixedFormOf(fixed, fingerprint);
        ms["4 check"].push_back(Now() - t);
        t = Now();
        // The filler gets the open file and answers with a Win32 error code, ERROR_SUCCESS when
        // the write went through.
        file::ReplaceFileWhole(path,
                              [&fixed](HANDLE file)
                              {
                                  DWORD written = 0;
                                  return ::WriteFile(file, fixed.data(),
                                                     static_cast<DWORD>(fixed.size()), &written,
                                                     nullptr)
                                             ? ERROR_SUCCESS
                                             : ::GetLastError();
                              });
        ms["5 write, flush, replace"].push_back(Now() - t);
        if (!checked)
            std::fprintf(stderr, "the check refused the fixed bytes\n");

        // The DOM alone, its bytes dropped.
        t = Now();
        // The same serialization as step 1 without the string, so the difference between the two
        // is the cost of collecting the bytes.
        CMemoryStream none(nullptr);
        dom->save(xml::CVariant::Unknown(&none).Get());
        ms["6 the DOM's serialization alone"].push_back(Now() - t);

        // tavik's save, all steps on the bytes' way.
        t = Now();
        const bool saved = wrapper.Save();
        ms["7 tavik's save, streamed"].push_back(Now() - t);
        if (!saved)
            std::fprintf(stderr, "tavik's save failed\n");

        // tavik's save in two parts: the stream into a file of its own, and
        // the replacement around a filler that writes nothing.
        t = Now();
        // The clock is already running, so creating the file counts towards 7a; closing and
        // deleting it do not.
        const std::wstring streamPath = folder + L"\\stream.xml";
        HANDLE streamFile = ::CreateFileW(streamPath.c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        {
            xml::ComPtr<xml::CSaveStream> stream;
            // The inner block lets go of the stream before its file handle is closed. Inside it
            // the order matters: save passes the bytes through, Finish follows once the DOM has
            // delivered them all, and the check's verdict is read last.
            stream.Attach(new xml::CSaveStream(streamFile, form));
            dom->save(xml::CVariant::Unknown(stream.Get()).Get());
            stream->Finish(text);
            if (!stream->WroteFixedForm())
                std::fprintf(stderr, "the streamed check refused the bytes\n");
        }
        ms["7a the stream: serialize, fix, check, write"].push_back(Now() - t);
        ::CloseHandle(streamFile);
        ::DeleteFileW(streamPath.c_str());
        // Written before the clock starts. With no content to write, 7b shows what the replacement
        // costs on its own, whatever the size of the settings.
        WriteWholeFile(folder + L"\\empty.xml", "");
        t = Now();
        file::ReplaceFileWhole(folder + L"\\empty.xml", [](HANDLE) { return DWORD(ERROR_SUCCESS); });
        ms["7b create, flush, replace an empty file"].push_back(Now() - t);
        ::DeleteFileW((folder + L"\\empty.xml").c_str());

        // The floor.
        t = Now();
        // The temporary file lies in the same folder, hence on the same volume, so the move is a
        // rename and not a copy. It is opened again for writing because FlushFileBuffers needs a
        // handle with write access.
        const std::wstring floorTemp = floorPath + L".new";
        dom->save(xml::CVariant::String(floorTemp).Get());
        HANDLE file = ::CreateFileW(floorTemp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ::FlushFileBuffers(file);
        ::CloseHandle(file);
        ::MoveFileExW(floorTemp.c_str(), floorPath.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        ms["8 floor: DOM save to a file, flush, rename"].push_back(Now() - t);
    }
    std::printf("%d shared folders, %.2f MB, %d rounds: medians\n", folders,
                settings.size() / (1024.0 * 1024.0), rounds);
    for (const auto& [step, values] : ms)
        std::printf("  %-45s %8.1f ms\n", step.c_str(), Median(values));
    ::DeleteFileW(path.c_str());
    ::DeleteFileW(floorPath.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
