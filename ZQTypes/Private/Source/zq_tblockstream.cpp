// The block stream.
#include "ZQTypes/zq_tblockstream.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_tdatablock.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Presents a ZQ_TDataBlock as a seekable byte stream with one 32-bit position shared by reading
// and writing. The block is either owned (m_owns, deleted on release) or borrowed, in which case
// the caller keeps it alive while the stream uses it. Reads check Available before moving the
// position, while writes go through Cover, which creates or extends the block first. Installing a
// block with SetDataBlock rewinds the stream and drops its marks.
const char* const kSource = "ZQTypes/Private/Source/zq_tblockstream";

ZQ_TObject* CreateBlockStream() { return new ZQ_TBlockStream(); }

} // namespace

ZQ_TClassInfo* ZQ_TBlockStream::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TBlockStream", sizeof(ZQ_TBlockStream), ZQ_TObject::ClassInfo(),
                                  &CreateBlockStream, nullptr, {ZQ_IStream::ClassInfo()});
}

void* ZQ_TBlockStream::FindClass(const char* name)
{
    // A null name asks for the class record, so the result is then a ZQ_TClassInfo and not a part
    // of this object.
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TBlockStream") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IStream::FindClass(name);
}

ZQ_TBlockStream::ZQ_TBlockStream() = default;

ZQ_TBlockStream::ZQ_TBlockStream(ZQ_TDataBlock* block) : m_owns(false), m_block(block) {}

ZQ_TBlockStream::ZQ_TBlockStream(const ZQ_TDataBlock& block) : m_owns(true), m_block(new ZQ_TDataBlock(block)) {}

ZQ_TBlockStream::~ZQ_TBlockStream() { ReleaseBlock(); }

void ZQ_TBlockStream::DropMarks()
{
    zq_free(m_marks);
    m_marks = nullptr;
}

// m_owns keeps its old value here, so callers that install a new block must set it too.
void ZQ_TBlockStream::ReleaseBlock()
{
    m_position = 0;
    if (m_owns)
        delete m_block;
    m_block = nullptr;
    DropMarks();
}

ZQ_TBlockStream& ZQ_TBlockStream::SetDataBlock(const ZQ_TDataBlock& block)
{
    auto copy = std::make_unique<ZQ_TDataBlock>(block); // before the release: block may be ours
    ReleaseBlock();
    m_block = copy.release();
    m_owns = true;
    return *this;
}

ZQ_TBlockStream& ZQ_TBlockStream::SetDataBlock(ZQ_TDataBlock* block)
{
    // Rebinding the block already held only rewinds. Releasing first would delete an owned block
    // and then store the dead pointer, so m_owns is left alone as well.
    if (block && block == m_block) {
        m_position = 0;
        DropMarks();
        return *this;
    }
    ReleaseBlock();
    m_block = block;
    m_owns = false;
    return *this;
}

void ZQ_TBlockStream::CopyState(const ZQ_TBlockStream& other, bool shareBorrowed)
{
    if (&other == this)
        return;
    // Only a borrowed block can be shared, and only Assign asks for it; CopyFrom gets a copy of
    // its own. After sharing, both streams work on the same bytes but keep separate positions and
    // marks.
    const bool share = shareBorrowed && !other.m_owns && other.m_block;
    std::unique_ptr<ZQ_TDataBlock> copy;
    if (!share && other.m_block)
        copy = std::make_unique<ZQ_TDataBlock>(*other.m_block);
    uint32_t* marks = nullptr;
    if (other.m_marks) {
        marks = static_cast<uint32_t*>(zq_malloc(256 * sizeof(uint32_t)));
        std::memcpy(marks, other.m_marks, 256 * sizeof(uint32_t));
    }
    // The copies of block and marks are complete by now, so an allocation that raises above leaves
    // this stream unchanged.
    ReleaseBlock();
    if (share) {
        m_block = other.m_block;
        m_owns = false;
    } else {
        m_block = copy.release();
        m_owns = true;
    }
    m_position = other.m_position;
    m_marks = marks;
}

ZQ_TBlockStream& ZQ_TBlockStream::CopyFrom(const ZQ_TBlockStream& other)
{
    CopyState(other, false);
    return *this;
}

ZQ_TBlockStream& ZQ_TBlockStream::Assign(const ZQ_TBlockStream& other)
{
    CopyState(other, true);
    return *this;
}

ZQ_TDataBlock& ZQ_TBlockStream::EnsureBlock(uint32_t size)
{
    if (!m_block) {
        m_block = new ZQ_TDataBlock(size);
        m_owns = true;
        if (size)
            std::memset(m_block->GetData(), 0, size);
    }
    return *m_block;
}

ZQ_TDataBlock* ZQ_TBlockStream::GetDataBlock() { return &EnsureBlock(0); }

ZQ_TDataBlock* ZQ_TBlockStream::GetDataBlock() const { return const_cast<ZQ_TBlockStream*>(this)->GetDataBlock(); }

uint32_t ZQ_TBlockStream::GetSize() const { return m_block ? m_block->GetSize() : 0; }

ZQ_TBlockStream& ZQ_TBlockStream::Clear()
{
    if (m_block)
        m_block->Truncate(0);
    DropMarks();
    m_position = 0;
    return *this;
}

// Makes the bytes up to end exist, zeroing the new ones. The sum arrives in 64 bits, so position
// 4294967295 plus 2 raises here instead of wrapping to 1.
void ZQ_TBlockStream::Cover(uint64_t end)
{
    // Positions are 32-bit: a block past 4 GiB cannot be addressed.
    if (end > UINT32_MAX)
        zq_raise<ZQ_EOutOfMemory>(kSource, __LINE__);
    ZQ_TDataBlock& block = EnsureBlock(0);
    const uint32_t old = block.GetSize();
    if (end <= old)
        return;
    block.At(uint32_t(end - 1));
    std::memset(block.GetData() + old, 0, uint32_t(end) - old);
}

ZQ_TBlockStream& ZQ_TBlockStream::SetSize(uint32_t size)
{
    if (m_block) {
        m_block->Truncate(size);
        if (size != 0)
            Cover(size);
    }
    DropMarks();
    if (m_position > size)
        m_position = size;
    return *this;
}

uint32_t ZQ_TBlockStream::Available()
{
    const uint32_t size = GetSize();
    // Seek accepts positions past the end; the test turns size 10 with position 12 into 0 instead
    // of a huge unsigned difference.
    return m_position < size ? size - m_position : 0;
}

uint32_t ZQ_TBlockStream::Read(void* buffer, uint32_t minimum, uint32_t maximum)
{
    const uint32_t available = Available();
    if (!m_block || available < minimum)
        zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__);
    // With 10 bytes left, minimum 4 and maximum 16 deliver 10, while minimum 12 has already raised
    // with the position unmoved.
    const uint32_t n = std::min(maximum, available);
    if (n)
        std::memcpy(buffer, m_block->GetData() + m_position, n);
    m_position += n;
    return n;
}

ZQ_IStream& ZQ_TBlockStream::Read(void* buffer, uint32_t length)
{
    if (!m_block || Available() < length)
        zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__);
    if (length)
        std::memcpy(buffer, m_block->GetData() + m_position, length);
    m_position += length;
    return *this;
}

uint8_t ZQ_TBlockStream::Read()
{
    if (!m_block || Available() == 0)
        zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__);
    return m_block->GetData()[m_position++];
}

bool ZQ_TBlockStream::Skip(uint32_t count)
{
    if (!m_block || Available() < count)
        return false;
    m_position += count;
    return true;
}

ZQ_IStream& ZQ_TBlockStream::Write(const void* data, uint32_t length)
{
    if (length == 0)
        return *this;
    // A gap left by Seek is filled with zeros: writing 3 bytes at position 6 of a 4-byte block
    // makes it 9 bytes long, with bytes 4 and 5 zero.
    Cover(uint64_t(m_position) + length);
    std::memcpy(m_block->GetData() + m_position, data, length);
    m_position += length;
    return *this;
}

ZQ_IStream& ZQ_TBlockStream::Write(uint8_t value)
{
    Cover(uint64_t(m_position) + 1);
    m_block->GetData()[m_position++] = value;
    return *this;
}

ZQ_IStream& ZQ_TBlockStream::Mark(uint32_t index, uint32_t)
{
    if (!m_marks)
        m_marks = static_cast<uint32_t*>(zq_calloc(256, sizeof(uint32_t)));
    // Indexes wrap, so 300 and 44 name the same slot. The table starts zeroed, so a slot not yet
    // set resets to position 0.
    m_marks[index % 256] = m_position;
    return *this;
}

ZQ_IStream& ZQ_TBlockStream::Unmark(uint32_t index)
{
    if (!m_marks)
        zq_raise<ZQ_EIllegalStreamMark>(kSource, __LINE__);
    m_marks[index % 256] = 0;
    return *this;
}

ZQ_IStream& ZQ_TBlockStream::Reset(uint32_t index)
{
    if (!m_marks)
        zq_raise<ZQ_EIllegalStreamMark>(kSource, __LINE__);
    Seek(m_marks[index % 256]);
    return *this;
}

uint32_t ZQ_TBlockStream::Seek(uint32_t position)
{
    const uint32_t previous = m_position;
    m_position = position;
    return previous;
}
