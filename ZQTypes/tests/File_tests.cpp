// The file stream: open modes, reads and writes with their errors, marks and
// positions, and the remove, rename and copy services.
#include "TempFolder.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tbufferedstream.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tfile.h"
#include "ZQTypes/zq_tstring.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

namespace {

ZQ_TString Z(const std::string& s) { return ZQ_TString(s.c_str()); }

// Returns the text of the exception f raises. Where none is raised, the fixed text matches no
// expected message, so the comparison fails and says why; exceptions of other kinds pass through
// to the test framework.
std::string MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ZQ_EException& e) {
        return e.GetMessage().ToUTF8();
    }
    return "(nothing raised)";
}

TEST(File, OpensByModeAndRefusesTheRest)
{
    TempFolder dir;
    const std::string missing = dir / "missing.bin";
    try {
        ZQ_TFile f(Z(missing), ZQ_TFile::ModeRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (const ZQ_ECouldNotOpenFile& e) {
        EXPECT_EQ(*zq_cast<ZQ_TString>(e.GetData().GetObject()), Z(missing));
        EXPECT_FALSE(e.GetMessage().IsEmpty()); // the system's error text
    }
    {
        ZQ_TFile created(Z(missing), ZQ_TFile::ModeReadWrite); // update fails, create works
        EXPECT_TRUE(created.IsBound());
        EXPECT_TRUE(created.IsReadable() && created.IsWritable());
    }
    // The file now exists, and the rest of the test leans on that: a refusal below comes from the
    // mode alone, and the read mode in the table finds something to open.
    EXPECT_TRUE(std::filesystem::exists(missing));
    for (uint8_t mode : {0, 5, 6, 7, 8 | 0, 8 | 5}) {
        ZQ_TFile f;
        EXPECT_THROW(f.Open(Z(missing), mode), ZQ_ECouldNotOpenFile) << int(mode);
        EXPECT_FALSE(f.IsBound());
        EXPECT_EQ(f.GetFileName(), Z(missing)); // kept after the failure
        EXPECT_EQ(f.GetMode(), mode);
    }
    // Append counts as readable as well as writable. In the last row the text flag and the 0x40
    // bit change neither answer.
    struct Case
    {
        uint8_t mode;
        bool readable, writable;
    } cases[] = {
        // clang-format off
        {ZQ_TFile::ModeRead, true, false},       {ZQ_TFile::ModeWrite, false, true},
        {ZQ_TFile::ModeReadWrite, true, true},   {ZQ_TFile::ModeAppend, true, true},
        // clang-format on
        {ZQ_TFile::ModeRead | ZQ_TFile::ModeText | 0x40, true, false},
    };
    for (const Case& c : cases) {
        ZQ_TFile f(Z(missing), c.mode);
        EXPECT_EQ(f.IsReadable(), c.readable) << int(c.mode);
        EXPECT_EQ(f.IsWritable(), c.writable) << int(c.mode);
        EXPECT_EQ(f.GetMode(), c.mode); // all 8 bits kept
        EXPECT_TRUE(f.IsMarkable() && f.IsSeekable());
    }
}

TEST(File, WritesReadsAndReportsTheEnd)
{
    TempFolder dir;
    const std::string path = dir / "data.bin";
    {
        ZQ_TFile out(Z(path), ZQ_TFile::ModeWrite);
        std::string fifty(50, 'x');
        out.Write(fifty.data(), 50);
        out.Write(uint8_t('!'));
        EXPECT_EQ(out.GetSize(), 51u);
        EXPECT_EQ(MessageOf([&] { out.Read(); }), "File is not readable");
        uint8_t b[2];
        EXPECT_EQ(MessageOf([&] { out.Read(b, 1, 2); }), "File is not readable");
        EXPECT_EQ(MessageOf([&] { out.Available(); }), "File is not readable");
        EXPECT_TRUE(out.Close());
    }
    ZQ_TFile in(Z(path), ZQ_TFile::ModeRead);
    EXPECT_EQ(MessageOf([&] { in.Write("a", 1); }), "File is not writable");
    EXPECT_THROW(in.Write(uint8_t(1)), ZQ_EStreamIOError);
    uint8_t buffer[100];
    EXPECT_EQ(in.Read(buffer, 0, 0), 0u);
    // The second argument is the least number of bytes the caller accepts, the third the most: 51
    // bytes are enough for 10 though fewer than 100.
    EXPECT_EQ(in.Read(buffer, 10, 100), 51u);
    EXPECT_EQ(in.Read(buffer, 0, 0), 0u); // also at the end
    // With a least count of 0 the end still raises as soon as at least one byte is asked for; only
    // a request for none returns 0.
    EXPECT_EQ(MessageOf([&] { in.Read(buffer, 0, 10); }), "End of file");
    EXPECT_EQ(MessageOf([&] { in.Read(); }), "End of file");
    in.Seek(1);
    // From position 1 there are 50 bytes left, fewer than the 60 required.
    EXPECT_THROW(in.Read(buffer, 60, 100), ZQ_EStreamEndReached);
    EXPECT_EQ(in.Tell(), 51u); // the 50 bytes were consumed
    // A position past the end is accepted, and Available must give 0 there, since 51 - 100 in
    // unsigned arithmetic would come out huge.
    in.Seek(100);
    EXPECT_EQ(in.Available(), 0u);
    EXPECT_EQ(in.Seek(10), 100u); // the previous position
    EXPECT_EQ(in.Available(), 41u);
    EXPECT_TRUE(in.Skip(40));
    EXPECT_EQ(in.Read(), '!');
}

TEST(File, AppendsAndSwitchesBetweenReadingAndWriting)
{
    TempFolder dir;
    const std::string path = dir.Write("log.txt", "one\n");
    {
        ZQ_TFile f(Z(path), ZQ_TFile::ModeAppend);
        f.Write("two\n", 4);
        f.Seek(0);
        char back[8];
        f.Read(back, 8);
        EXPECT_EQ(std::string(back, 8), "one\ntwo\n");
    }
    ZQ_TFile rw(Z(path), ZQ_TFile::ModeReadWrite); // existing: opened for update, not emptied
    EXPECT_EQ(rw.GetSize(), 8u);
    EXPECT_EQ(rw.Read(), 'o');
    // Overwrites the "n" at position 1. C streams opened for update need a flush or a
    // repositioning between a read and a write; the caller makes none, so switching is the class's
    // work, in both directions.
    rw.Write("N", 1); // directly after a read
    EXPECT_EQ(rw.Read(), 'e');
    rw.Seek(4);
    // Truncate cuts at the current position, so the Seek decides how much remains: 4 bytes, "oNe"
    // and its line end.
    EXPECT_TRUE(rw.Truncate());
    EXPECT_EQ(rw.GetSize(), 4u);
    rw.Close();
    EXPECT_EQ(TempFolder::Read(path), "oNe\n");
}

TEST(File, MarksArePositionsFromTheStart)
{
    TempFolder dir;
    const std::string path = dir.Write("m.bin", "0123456789");
    ZQ_TFile f(Z(path), ZQ_TFile::ModeRead);
    // Before the first Mark, mark 3 is refused. Once some mark has been set, unset ones are
    // accepted too, as Unmark(3) and Reset(3) show further down.
    EXPECT_EQ(MessageOf([&] { f.Unmark(3); }), "Illegal mark");
    EXPECT_THROW(f.Reset(3), ZQ_EIllegalStreamMark);
    f.Seek(6);
    // Marks are kept in 8 bits: 300 - 256 = 44.
    f.Mark(300, 0); // mark 44
    f.Mark(0, 0);
    f.Unmark(3);
    f.Reset(3); // never set: the start
    EXPECT_EQ(f.Tell(), 0u);
    f.Reset(44);
    EXPECT_EQ(f.Read(), '6');
    // Reopening clears the marks.
    f.Open(Z(path), ZQ_TFile::ModeRead);
    // Clearing sets the marks to the start and does not make them illegal again: Reset(44) goes to
    // 0 and raises nothing.
    f.Reset(44);
    EXPECT_EQ(f.Tell(), 0u);
    // Another stream's marks come along with its file.
    ZQ_TFile g(Z(path), ZQ_TFile::ModeRead);
    g.Seek(2);
    g.Mark(5, 0);
    ZQ_TFile h;
    h.Open(g, ZQ_TFile::ModeRead);
    h.Reset(5);
    EXPECT_EQ(h.Read(), '2');
    // A copy opens the file again at its start, with the marks.
    g.Seek(7);
    ZQ_TFile copy(g);
    EXPECT_EQ(copy.Tell(), 0u);
    copy.Reset(5);
    EXPECT_EQ(copy.Read(), '2');
    // g still stands at 7: the copy has a position of its own, so its Reset and Read moved nothing
    // here.
    EXPECT_EQ(g.Read(), '7');
}

TEST(File, UnboundStreamsRaiseNotBound)
{
    ZQ_TFile f;
    EXPECT_FALSE(f.IsReadable() || f.IsWritable() || f.IsMarkable() || f.IsSeekable());
    // Flush and Close have nothing to do on an unbound stream and report success, unlike the calls
    // collected below, which raise.
    EXPECT_TRUE(f.Flush());
    EXPECT_TRUE(f.Close());
    uint8_t b[2];
    const std::function<void()> calls[] = {
        [&] { f.Available(); }, [&] { f.Read(b, 1, 2); }, [&] { f.Read(b, 2); }, [&] { f.Read(); }, [&] { f.Skip(1); },
        [&] { f.Write(b, 2); }, [&] { f.Write(uint8_t(1)); }, [&] { f.Mark(0, 0); }, [&] { f.Unmark(0); },
        // clang-format off
        [&] { f.Reset(0); },    [&] { f.Tell(); },         [&] { f.Seek(0); },
        [&] { f.GetSize(); },   [&] { f.Truncate(); },
        // clang-format on
    };
    for (const auto& call : calls)
        EXPECT_THROW(call(), ZQ_EStreamIsNotBound);
}

TEST(File, AWrappedHandleStaysTheCallers)
{
    TempFolder dir;
    const std::string path = dir / "w.bin";
    std::FILE* handle = std::fopen(path.c_str(), "wb+");
    ASSERT_NE(handle, nullptr);
    {
        // The stream does not own a handle passed in: its end must leave it open, with "abc"
        // within reach of the handle afterwards.
        ZQ_TFile f(handle, ZQ_TFile::ModeReadWrite);
        EXPECT_TRUE(f.IsBound());
        f.Write("abc", 3);
    }
    // Still open: the caller can go on using and then close it.
    EXPECT_EQ(std::fseek(handle, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(handle), 'a');
    {
        ZQ_TFile f(handle, ZQ_TFile::ModeRead);
        EXPECT_TRUE(f.Close());
        EXPECT_FALSE(f.IsBound());
    }
    // Close let go of the handle without moving it: "a" was read before, so "b" is next.
    EXPECT_EQ(std::fgetc(handle), 'b');
    std::fclose(handle);
    ZQ_TFile none(nullptr, ZQ_TFile::ModeRead);
    EXPECT_FALSE(none.IsBound());
}

TEST(File, KnowsItsLocator)
{
    TempFolder dir;
    const std::string path = dir.Write("u.txt", "x");
    ZQ_TFile byName(Z(path), ZQ_TFile::ModeRead);
    const ZQ_TURL url = byName.GetURL();
    EXPECT_EQ(url.GetScheme(), ZQ_TString("file"));
    EXPECT_EQ(url.GetLocalFileName(), Z(path));
    ZQ_TFile byURL(url, ZQ_TFile::ModeRead);
    EXPECT_EQ(byURL.GetFileName(), Z(path));
    EXPECT_EQ(byURL.Read(), 'x');
    EXPECT_EQ(byURL.GetURL(), url);
}

TEST(File, RemovesRenamesAndCopies)
{
    TempFolder dir;
    const std::string a = dir.Write("a.txt", "content");
    ::chmod(a.c_str(), 0640);
    const std::string b = dir / "b.txt";
    EXPECT_TRUE(ZQ_TFile::Copy(Z(a), Z(b), true));
    EXPECT_EQ(TempFolder::Read(b), "content");
    struct stat st;
    ASSERT_EQ(::stat(b.c_str(), &st), 0);
    // 0640 differs from 0644, the usual mode of new files under a common umask, so equality shows
    // that the permissions were copied.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    dir.Write("b.txt", "older");
    EXPECT_FALSE(ZQ_TFile::Copy(Z(a), Z(b), true)); // exists: left alone
    EXPECT_EQ(TempFolder::Read(b), "older");
    EXPECT_TRUE(ZQ_TFile::Copy(Z(a), Z(b), false));
    EXPECT_EQ(TempFolder::Read(b), "content");
    EXPECT_FALSE(ZQ_TFile::Copy(Z(dir / "none"), Z(b), false));
    EXPECT_FALSE(ZQ_TFile::Copy(Z(dir.Path()), Z(dir / "c"), false)); // a folder
    EXPECT_FALSE(ZQ_TFile::Copy(ZQ_TURL::LocalToURL(Z(a)), ZQ_TURL(ZQ_TString("file://elsewhere.invalid/x")), false));
    // Nothing half-written or temporary stays behind.
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    // Only a.txt and b.txt: the refused copies to "c" and to another host left no entry.
    EXPECT_EQ(entries, 2u);

    const std::string c = dir / "c.txt";
    ZQ_TFile::Rename(Z(b), Z(c));
    EXPECT_FALSE(std::filesystem::exists(b));
    try {
        ZQ_TFile::Rename(Z(b), Z(c));
        ADD_FAILURE();
    } catch (const ZQ_ECouldNotRenameFile& e) {
        // Unlike Copy, which answers false, Rename and Remove raise on failure; the exception here
        // names the source, not the target.
        EXPECT_EQ(*zq_cast<ZQ_TString>(e.GetData().GetObject()), Z(b));
    }
    ZQ_TFile::Remove(ZQ_TURL::LocalToURL(Z(c)));
    EXPECT_FALSE(std::filesystem::exists(c));
    EXPECT_THROW(ZQ_TFile::Remove(Z(c)), ZQ_ECouldNotRemoveFile);
}

TEST(File, CarriesPackedValuesThroughABuffer)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    TempFolder dir;
    const std::string path = dir / "packed.bin";
    {
        ZQ_TFile file(Z(path), ZQ_TFile::ModeWrite);
        ZQ_TBufferedStream buffered(&file);
        ZQ_TDataStream data(&buffered);
        data.Pack(ZQ_TString("ab"));
        // Has to come before the file is read back, or bytes still held in the buffer could be
        // missing.
        buffered.Close();
    }
    // The length is given because the bytes contain zeros, at the first of which the one-argument
    // constructor would stop.
    EXPECT_EQ(TempFolder::Read(path), std::string("\x41\x07\0\0\0\x02\x0F\0\0\0\x04\0a\0b", 15));
    ZQ_TFile file(Z(path), ZQ_TFile::ModeRead);
    ZQ_TBufferedStream buffered(&file);
    ZQ_TDataStream data(&buffered);
    std::unique_ptr<ZQ_IPackable> back(data.UnpackObject());
    EXPECT_EQ(*zq_cast<ZQ_TString>(back.get()), ZQ_TString("ab"));
}

} // namespace
