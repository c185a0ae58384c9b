// A byte stream over a file of the local file system, on the C run time's
// buffered file streams, with marks and positions; and the file services
// that need no open stream (remove, rename, copy).
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_istream.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_turl.h"

#include <cstdint>
#include <cstdio>

class ZQ_TFile : public ZQ_TObject, public virtual ZQ_IStream
{
    ZQ_DECLARE_CLASS(ZQ_TFile)
public:
    // The low three bits choose the access; ModeText is kept but changes nothing
    // on this platform. Other values open nothing; bits 16 to 128 are kept.
    enum Mode : uint8_t {
        ModeRead = 1,
        ModeWrite = 2,     // created or emptied
        ModeReadWrite = 3, // an existing file for update, else a new one
        ModeAppend = 4,    // reading allowed too
        ModeText = 8,
    };

    // Not bound, mode ModeRead.
    ZQ_TFile();
    // Wraps an open handle that stays the caller's: never closed by this stream.
    ZQ_TFile(std::FILE* handle, uint8_t mode);
    // Open the file; failure raises ZQ_ECouldNotOpenFile.
    ZQ_TFile(const ZQ_TString& fileName, uint8_t mode);
    ZQ_TFile(const ZQ_TURL& locator, uint8_t mode);
    // Opens the source's file again (at its start) when the source is bound.
    ZQ_TFile(const ZQ_TFile& other);
    ZQ_TFile& operator=(const ZQ_TFile&) = delete;
    ~ZQ_TFile() override;

    virtual ZQ_TFile& Open(const ZQ_TFile& other);
    virtual ZQ_TFile& Open(const ZQ_TURL& locator);
    virtual ZQ_TFile& Open(const ZQ_TString& fileName);
    // Opens the other's file name and takes over its marks.
    virtual ZQ_TFile& Open(const ZQ_TFile& other, uint8_t mode);
    virtual ZQ_TFile& Open(const ZQ_TURL& locator, uint8_t mode);
    virtual ZQ_TFile& Open(const ZQ_TString& fileName, uint8_t mode);
    // Cuts the file at the current position.
    virtual bool Truncate();
    // The locator; for a file opened by name, the "file" URL of its full path.
    virtual ZQ_TURL GetURL();
    virtual ZQ_TString GetFileName() const { return m_fileName; }
    // The file's size; sizes past 4 GiB read as 0xFFFFFFFF.
    virtual uint32_t GetSize();
    uint8_t GetMode() const { return m_mode; }
    bool IsBound() const { return m_handle != nullptr; }

    // Closes an owned handle; a wrapped one is flushed and let go.
    bool Close() override;
    bool Flush() override;
    bool IsReadable() override;
    bool IsWritable() override;
    bool IsMarkable() override { return IsBound(); }
    bool IsSeekable() override { return IsBound(); }
    uint32_t Available() override;
    uint32_t Read(void* buffer, uint32_t minimum, uint32_t maximum) override;
    ZQ_IStream& Read(void* buffer, uint32_t length) override;
    uint8_t Read() override;
    bool Skip(uint32_t count) override;
    ZQ_IStream& Write(const void* data, uint32_t length) override;
    ZQ_IStream& Write(uint8_t value) override;
    ZQ_IStream& Mark(uint32_t index, uint32_t limit = 0) override;
    ZQ_IStream& Unmark(uint32_t index) override;
    ZQ_IStream& Reset(uint32_t index) override;
    uint32_t Tell() override;
    uint32_t Seek(uint32_t position) override;

    // Failure raises ZQ_ECouldNotRemoveFile.
    static void Remove(const ZQ_TString& fileName);
    static void Remove(const ZQ_TURL& locator);
    // Failure raises ZQ_ECouldNotRenameFile.
    static void Rename(const ZQ_TString& from, const ZQ_TString& to);
    static void Rename(const ZQ_TURL& from, const ZQ_TURL& to);
    // Copies contents and permissions; the target appears whole or not at
    // all. False on any failure, also when failIfExists and the target exists.
    static bool Copy(const ZQ_TString& from, const ZQ_TString& to, bool failIfExists);
    static bool Copy(const ZQ_TURL& from, const ZQ_TURL& to, bool failIfExists);

private:
    enum class LastOp : uint8_t {
        None,
        Read,
        Write
    };
    void OpenHandle(uint8_t mode);
    void CloseHandle();
    void RequireBound(int line) const;
    // The run time's text for a set error indicator (cleared), else empty.
    ZQ_TString ErrorText();
    [[noreturn]] void RaiseIOError(int line, const ZQ_TString& message);
    // The run time needs a positioning call between reading and writing.
    void Switch(LastOp op);
    void ClearMarks();

    std::FILE* m_handle = nullptr;
    uint8_t m_mode = ModeRead;
    ZQ_TURL m_url;
    ZQ_TString m_fileName;
    bool m_ownsHandle = true;
    int32_t* m_marks = nullptr;
    LastOp m_lastOp = LastOp::None;
};
