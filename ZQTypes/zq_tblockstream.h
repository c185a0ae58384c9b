// A byte stream over a data block: reads, writes, marks and seeks inside the
// block's bytes, growing the block as it writes. The block is either owned
// (created or copied by the stream) or borrowed from the caller, who keeps it
// alive while the stream uses it. Bytes that a write or SetSize skips over
// are zero.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_istream.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TDataBlock;

class ZQ_TBlockStream : public ZQ_TObject, public virtual ZQ_IStream
{
    ZQ_DECLARE_CLASS(ZQ_TBlockStream)
public:
    ZQ_TBlockStream();
    // Borrows the block.
    explicit ZQ_TBlockStream(ZQ_TDataBlock* block);
    // Owns a copy of the block.
    explicit ZQ_TBlockStream(const ZQ_TDataBlock& block);
    ZQ_TBlockStream(const ZQ_TBlockStream&) = delete;
    ZQ_TBlockStream& operator=(const ZQ_TBlockStream&) = delete;
    ~ZQ_TBlockStream() override;

    // Owns a copy of the block; position 0, no marks.
    virtual ZQ_TBlockStream& SetDataBlock(const ZQ_TDataBlock& block);
    // Borrows the block; position 0, no marks. Given the stream's own block,
    // only the position and the marks are reset.
    virtual ZQ_TBlockStream& SetDataBlock(ZQ_TDataBlock* block);
    // Position, marks and an owned copy of the other's block.
    virtual ZQ_TBlockStream& CopyFrom(const ZQ_TBlockStream& other);
    // As CopyFrom, but a borrowed block stays borrowed and shared.
    virtual ZQ_TBlockStream& Assign(const ZQ_TBlockStream& other);
    // The block; an empty owned one is made when there is none.
    virtual ZQ_TDataBlock* GetDataBlock();
    virtual ZQ_TDataBlock* GetDataBlock() const;
    virtual uint32_t GetSize() const;
    // Size 0 (the storage stays), no marks, position 0.
    virtual ZQ_TBlockStream& Clear();
    // Exactly size bytes (new ones zero), no marks; a position past the end
    // moves to the end.
    virtual ZQ_TBlockStream& SetSize(uint32_t size);
    bool OwnsDataBlock() const { return m_owns; }

    bool Close() override { return true; }
    bool Flush() override { return true; }
    bool IsReadable() override { return true; }
    bool IsWritable() override { return true; }
    bool IsMarkable() override { return true; }
    bool IsSeekable() override { return true; }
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
    uint32_t Tell() override { return m_position; }
    // No check: also past the end and without a block.
    uint32_t Seek(uint32_t position) override;

private:
    void ReleaseBlock();
    void DropMarks();
    ZQ_TDataBlock& EnsureBlock(uint32_t size);
    // Makes the block cover [0, end), zero-filling what was not there.
    void Cover(uint64_t end);
    void CopyState(const ZQ_TBlockStream& other, bool shareBorrowed);

    bool m_owns = true;
    ZQ_TDataBlock* m_block = nullptr;
    uint32_t m_position = 0;
    uint32_t* m_marks = nullptr;
};
