// File information: status queries, listing, removal that never follows
// links, the path services, and the packed and human-readable forms.
#include "TempFolder.h"
#include "TestPacking.h"
#include "TextForm.h"
#include "Unprivileged.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tfileinfo.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tlist.h"
#include "ZQTypes/zq_tstring.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

ZQ_TString Z(const std::string& s) { return ZQ_TString(s.c_str()); }

// Stamps the access and the modification time alike, to the whole second, and on a link itself,
// not its target. The ASSERT returns only from this helper, so after a failed call the test is
// marked failed but its body still runs on.
void SetModified(const std::string& path, time_t seconds)
{
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Gathers the names in a set, because a folder yields its entries in no fixed order. A name listed
// twice would collapse into one here, so a test that cares about duplicates has to check the
// list's size as well.
std::set<std::string> Names(const ZQ_TList& list)
{
    std::set<std::string> out;
    for (ZQ_TConstIterator i(&list); !i.IsDone(); i.Next())
        out.insert(i.Current().ToUTF8());
    return out;
}

TEST(FileInfo, StartsEmptyAtTheEpoch)
{
    ZQ_TFileInfo info;
    EXPECT_EQ(info.IsFile(), 0);
    EXPECT_EQ(info.GetSize(), 0.0);
    EXPECT_EQ(info.GetModificationTime().GetSeconds(), 0u);
    EXPECT_EQ(info.GetAccessTime().GetSeconds(), 0u);
    EXPECT_EQ(info.GetCreationTime().GetSeconds(), 0u);
    EXPECT_TRUE(info.GetAttributes().IsEmpty());
    EXPECT_TRUE(info.GetURL().GetScheme().IsEmpty());
    EXPECT_TRUE(info.GetURL().GetPath().IsEmpty());
}

TEST(FileInfo, ReadsTheStatusOfANameOrAFileURL)
{
    TempFolder dir;
    const std::string path = dir.Write("a.txt", "12345");
    SetModified(path, 1000000000);
    // The last argument tells whether to skip the owner. With false the owner is looked up, so it
    // can be compared with the user running the test, who has just created the file.
    ZQ_TFileInfo byName(Z(path), false);
    EXPECT_EQ(byName.IsFile(), 1);
    EXPECT_EQ(byName.GetSize(), 5.0);
    EXPECT_EQ(byName.GetModificationTime().GetSeconds(), 1000000000u);
    EXPECT_EQ(byName.GetAccessTime().GetSeconds(), 1000000000u);
    EXPECT_EQ(byName.GetOwner(), ZQ_TUserInfo::CurrentUser());
    EXPECT_EQ(byName.GetLocalFileName(), Z(path));
    const ZQ_TString urlText = byName.GetURL().GetText();
    ZQ_TFileInfo byURL(urlText, true);
    EXPECT_EQ(byURL.GetURL(), byName.GetURL());
    EXPECT_TRUE(byURL.GetOwner().UserName().IsEmpty()); // skipped
    ZQ_TFileInfo folder(Z(dir.Path()), true);
    EXPECT_EQ(folder.IsFile(), 0);

    // The directory and name forms join with exactly one separator.
    EXPECT_EQ(ZQ_TFileInfo(Z(dir.Path() + "/"), Z("a.txt"), true).GetURL(), byName.GetURL());
    EXPECT_EQ(ZQ_TFileInfo(Z(dir.Path()), Z("a.txt"), true).GetURL(), byName.GetURL());
    // The path without its first slash, such as "tmp/x/a.txt", joined to an empty directory still
    // has to gain a separator and so becomes "/tmp/x/a.txt" again.
    EXPECT_EQ(ZQ_TFileInfo(ZQ_TString(), Z(path.substr(1)), true).GetURL(), byName.GetURL());

    // The status never touches the attributes text.
    ZQ_TFileInfo marked;
    marked.SetAttributes(ZQ_TString("hidden"));
    marked = Z(path);
    EXPECT_EQ(marked.GetAttributes(), ZQ_TString("hidden"));
}

TEST(FileInfo, ReportsMissingFilesWithTheirText)
{
    TempFolder dir;
    const std::string missing = dir / "none.txt";
    ZQ_TFileInfo info;
    try {
        info.SetFromPath(Z(missing), true);
        ADD_FAILURE();
    } catch (const ZQ_ECouldNotGetFileInfo& e) {
        // The exception carries what the caller passed in: a ZQ_TString after SetFromPath, a
        // ZQ_TURL after SetFromURL below.
        EXPECT_EQ(*zq_cast<ZQ_TString>(e.GetData().GetObject()), Z(missing));
        EXPECT_EQ(e.GetFile(), ZQ_TString("ZQTypes/Private/Source/zq_tfileinfo"));
    }
    // The URL is stored before the status is queried and is not put back on failure, so a caller
    // who catches the exception holds an object naming the missing file.
    EXPECT_EQ(info.GetLocalFileName(), Z(missing)); // the URL has changed already
    try {
        info.SetFromURL(ZQ_TURL::LocalToURL(Z(missing)), true);
        ADD_FAILURE();
    } catch (const ZQ_ECouldNotGetFileInfo& e) {
        EXPECT_NE(zq_cast<ZQ_TURL>(e.GetData().GetObject()), nullptr);
    }
}

TEST(FileInfo, KeepsSizesPast4GiB)
{
    TempFolder dir;
    const std::string path = dir / "big.bin";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // 5 GiB + 3 is 5368709123, beyond 32 bits: a size cut to them would read 1073741827. The cast
    // comes first so that the product is formed in off_t and not in int, and a double holds the
    // value exactly.
    const off_t size = off_t(5) * 1024 * 1024 * 1024 + 3;
    const bool sparse = ::ftruncate(fd, size) == 0;
    ::close(fd);
    if (!sparse)
        GTEST_SKIP() << "no sparse files here";
    EXPECT_EQ(ZQ_TFileInfo(Z(path), true).GetSize(), double(size));
    EXPECT_EQ(ZQ_TFileInfo(ZQ_TURL::LocalToURL(Z(path)), true).GetSize(), double(size));
}

TEST(FileInfo, SeesLinksAndHiddenEntriesThemselves)
{
    TempFolder dir;
    ::mkdir((dir / "target").c_str(), 0700);
    // The target has to be a folder: with a file behind the link, both queries would answer 1 and
    // the difference would not show.
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
    dir.Write(".hidden", "h");
    ZQ_TFileInfo link(ZQ_TURL::LocalToURL(Z(dir / "link")), true);
    EXPECT_EQ(link.IsFile(), 1);                                // the link, not the folder behind it
    EXPECT_EQ(ZQ_TFileInfo(Z(dir / "link"), true).IsFile(), 0); // the status follows it
    ZQ_TFileInfo hidden(ZQ_TURL::LocalToURL(Z(dir / ".hidden")), true);
    EXPECT_EQ(hidden.GetAttributes(), ZQ_TString("hidden"));
    EXPECT_TRUE(link.GetAttributes().IsEmpty());
}

TEST(FileInfo, TimesBefore1970FallBackForAllThree)
{
    TempFolder dir;
    const std::string path = dir.Write("old.txt", "x");
    SetModified(path, -86400 * 365 * 10);
    const ZQ_TTime fallBack(1970, 1, 2, 1, 1, 1, 0);
    ZQ_TFileInfo info(ZQ_TURL::LocalToURL(Z(path)), true);
    EXPECT_EQ(info.GetModificationTime(), fallBack);
    EXPECT_EQ(info.GetAccessTime(), fallBack);
    // utimensat cannot set a creation time, yet the fallback is expected here too: one time before
    // 1970 replaces the whole set, not just the value concerned.
    EXPECT_EQ(info.GetCreationTime(), fallBack);
    ZQ_TList infos = ZQ_TFileInfo(Z(dir.Path()), true).ListInfos(true);
    EXPECT_EQ(zq_cast<ZQ_TFileInfo>(infos.First().GetObject())->GetModificationTime(), fallBack);
}

TEST(FileInfo, ListsNamesAndInfosOfAFolder)
{
    TempFolder dir;
    dir.Write("one.txt", "1");
    dir.Write(".two", "22");
    ::mkdir((dir / "sub").c_str(), 0700);
    ZQ_TFileInfo folder(ZQ_TURL::LocalToURL(Z(dir.Path())), true);
    EXPECT_EQ(Names(folder.ListNames()), (std::set<std::string>{"one.txt", ".two", "sub"}));
    ZQ_TList out;
    // An entry put in beforehand shows that ListNames appends to the list it is given: one plus
    // three names makes four, with the old entry still first.
    out.Append(ZQ_TAny("before"));
    folder.ListNames(out);
    EXPECT_EQ(out.Size(), 4u);
    EXPECT_STREQ(out.First().ToUTF8(), "before");

    const ZQ_TList infos = folder.ListInfos(false);
    ASSERT_EQ(infos.Size(), 3u);
    for (ZQ_TConstIterator i(&infos); !i.IsDone(); i.Next()) {
        const auto* info = zq_cast<ZQ_TFileInfo>(i.Current().GetObject());
        ASSERT_NE(info, nullptr);
        const ZQ_TString name = info->GetURL().GetFileName();
        EXPECT_EQ(info->GetURL(), folder.GetURL().ChildURL(name));
        EXPECT_EQ(info->GetOwner(), ZQ_TUserInfo::CurrentUser());
        if (name == ".two") {
            EXPECT_EQ(info->GetAttributes(), ZQ_TString("hidden"));
            EXPECT_EQ(info->GetSize(), 2.0);
        } else if (name == "sub") {
            EXPECT_EQ(info->IsFile(), 0);
        } else {
            EXPECT_EQ(info->IsFile(), 1);
            EXPECT_TRUE(info->GetAttributes().IsEmpty());
        }
    }

    ZQ_TFileInfo file(Z(dir / "one.txt"), true);
    EXPECT_THROW(file.ListNames(), ZQ_ENotADirectory);
    EXPECT_THROW(file.ListInfos(true), ZQ_ENotADirectory);
    ZQ_TFileInfo gone;
    gone.SetURL(ZQ_TURL::LocalToURL(Z(dir / "gone")));
    EXPECT_THROW(gone.ListNames(), ZQ_ENotADirectory);
}

TEST(FileInfo, RemovesTreesWithoutFollowingLinks)
{
    TempFolder dir;
    const std::string outside = dir / "outside";
    ::mkdir(outside.c_str(), 0700);
    dir.Write("outside/keep.txt", "keep");
    const std::string tree = dir / "tree";
    ::mkdir(tree.c_str(), 0700);
    ::mkdir((tree + "/a").c_str(), 0700);
    ::mkdir((tree + "/a/b").c_str(), 0700);
    dir.Write("tree/a/b/deep.txt", "d");
    dir.Write("tree/top.txt", "t");
    // A link inside the tree to a folder outside it: a removal that descended into it would delete
    // keep.txt.
    ASSERT_EQ(::symlink(outside.c_str(), (tree + "/a/escape").c_str()), 0);

    ZQ_TFileInfo notRecursive(Z(tree), true);
    EXPECT_FALSE(notRecursive.Remove(false)); // not empty
    EXPECT_TRUE(std::filesystem::exists(tree));

    ZQ_TFileInfo info(Z(tree), true);
    EXPECT_TRUE(info.Remove(true));
    EXPECT_FALSE(std::filesystem::exists(tree));
    EXPECT_EQ(TempFolder::Read(outside + "/keep.txt"), "keep");

    // Fields claiming a folder do not make a link one.
    ASSERT_EQ(::symlink(outside.c_str(), (dir / "alias").c_str()), 0);
    ZQ_TFileInfo claimed;
    claimed.SetURL(ZQ_TURL::LocalToURL(Z(dir / "alias")));
    // The object now says folder while the disk holds a link. Remove has to go by the disk, as
    // relying on the field would send it into the outside folder.
    claimed.SetIsFile(0);
    EXPECT_TRUE(claimed.Remove(true));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "alias"));
    EXPECT_EQ(TempFolder::Read(outside + "/keep.txt"), "keep");

    ZQ_TFileInfo file(Z(outside + "/keep.txt"), true);
    EXPECT_TRUE(file.Remove(false));
    EXPECT_FALSE(file.Remove(false)); // already gone
    ZQ_TFileInfo empty(Z(outside), true);
    EXPECT_TRUE(empty.Remove(false));
}

// A folder that may be read but not searched gives its names, though no
// entry's status can be had: every name is listed, as the search finds it.
TEST(FileInfo, ListsEveryNameOfAFolderWhoseEntriesCannotBeQueried)
{
    TempFolder dir;
    std::string why;
    // Permission bits do not hold root back, so the body has to run without privileges; where that
    // cannot be arranged, the result is false and the reason goes into the skip message.
    const bool ran = unprivileged::runUnprivileged(
        dir.Path(),
        [&] {
            const std::string folder = dir / "unsearchable";
            ::mkdir(folder.c_str(), 0700);
            dir.Write("unsearchable/a.txt", "a");
            dir.Write("unsearchable/.b", "b");
            ::chmod(folder.c_str(), 0400);
            ZQ_TFileInfo info;
            info.SetURL(ZQ_TURL::LocalToURL(Z(folder)));
            // Mode 0400 allows reading the names but not reaching the entries, so a listing that
            // dropped entries whose status query failed would come back empty. The mode is set
            // back afterwards, since nothing inside can be deleted without search permission.
            EXPECT_EQ(Names(info.ListNames()), (std::set<std::string>{"a.txt", ".b"}));
            ::chmod(folder.c_str(), 0700);
        },
        why);
    if (!ran)
        GTEST_SKIP() << why;
}

TEST(FileInfo, ReportsARemovalThatLeftSomethingBehind)
{
    TempFolder dir;
    std::string why;
    const bool ran = unprivileged::runUnprivileged(
        dir.Path(),
        [&] {
            const std::string tree = dir / "tree";
            ::mkdir(tree.c_str(), 0700);
            ::mkdir((tree + "/locked").c_str(), 0700);
            dir.Write("tree/locked/stuck.txt", "s");
            dir.Write("tree/free.txt", "f");
            ::chmod((tree + "/locked").c_str(), 0500);
            // Mode 0500 lets the removal list and enter "locked" but not delete from it. stuck.txt
            // therefore stays and keeps both folders in place, while free.txt has to go whichever
            // entry comes first: one failure does not end the walk.
            EXPECT_FALSE(ZQ_TFileInfo(Z(tree), true).Remove(true));
            EXPECT_FALSE(std::filesystem::exists(tree + "/free.txt"));
            EXPECT_TRUE(std::filesystem::exists(tree + "/locked/stuck.txt"));
            ::chmod((tree + "/locked").c_str(), 0700);
        },
        why);
    if (!ran)
        GTEST_SKIP() << why;
}

TEST(FileInfo, OffersExistenceFoldersAndFullPaths)
{
    TempFolder dir;
    EXPECT_TRUE(ZQ_TFileInfo::Exists(Z(dir.Path())));
    EXPECT_FALSE(ZQ_TFileInfo::Exists(Z(dir / "new")));
    EXPECT_TRUE(ZQ_TFileInfo::MakeDirectory(ZQ_TURL::LocalToURL(Z(dir / "new"))));
    EXPECT_TRUE(ZQ_TFileInfo::Exists(ZQ_TURL::LocalToURL(Z(dir / "new"))));
    EXPECT_FALSE(ZQ_TFileInfo::MakeDirectory(Z(dir / "new")));
    // A file URL naming another host is not a local path, so both services answer false and raise
    // nothing.
    EXPECT_FALSE(ZQ_TFileInfo::Exists(ZQ_TURL(ZQ_TString("file://elsewhere.invalid/x"))));
    EXPECT_FALSE(ZQ_TFileInfo::MakeDirectory(ZQ_TURL(ZQ_TString("file://elsewhere.invalid/x"))));

    const std::string cwd = std::filesystem::current_path().string();
    // The parts need not exist; "." and ".." drop out, so "a/./b/../c" becomes "a/c". With the
    // root as current folder, plain joining would give "//a/c", hence the separate case.
    EXPECT_EQ(ZQ_TFileInfo::GetFullPath(Z("a/./b/../c")), Z(cwd == "/" ? "/a/c" : cwd + "/a/c"));
    EXPECT_EQ(ZQ_TFileInfo::GetFullPath(Z("/x//y/..")), Z("/x"));
    // A path of 5001 characters gives an empty string and not a shortened path, so callers need to
    // check for empty.
    EXPECT_TRUE(ZQ_TFileInfo::GetFullPath(Z("/" + std::string(5000, 'n'))).IsEmpty());
    EXPECT_EQ(ZQ_TFileInfo::GetAbsoluteURL(ZQ_TURL::LocalToURL(Z(dir / "new/../new"))),
              ZQ_TURL::LocalToURL(Z(dir / "new")));
}

TEST(FileInfo, ChangeStampFollowsSizeAndModification)
{
    ZQ_TFileInfo info;
    info.SetSize(1234567);
    info.SetModificationTime(ZQ_TTime(int64_t(1000)));
    // The stamp is the size's remainder by 1000000 plus the seconds: 1234567 leaves 234567.
    EXPECT_EQ(info.GetChangeStamp(), 234567u + 1000u);
    // 4294967303 shrinks to 7 by the first remainder; taken by 1000000 straight away it would
    // leave 967303.
    info.SetSize(4294967296.0 + 7); // taken modulo 2^32 first
    EXPECT_EQ(info.GetChangeStamp(), 7u + 1000u);
    info.SetModificationTime(ZQ_TTime(int64_t(1999999990)));
    info.SetSize(20);
    // The sum 2000000010 still fits 32 bits, and less twice 999999999 it leaves 12.
    EXPECT_EQ(info.GetChangeStamp(), (20u + 1999999990u) % 999999999u);
}

TEST(FileInfo, ComparesEveryField)
{
    TempFolder dir;
    const std::string path = dir.Write("c.txt", "c");
    const ZQ_TFileInfo a(ZQ_TURL::LocalToURL(Z(path)), true);
    ZQ_TFileInfo b(a);
    EXPECT_EQ(a, b);
    b.SetAttributes(ZQ_TString("hidden"));
    EXPECT_NE(a, b);
    b = a;
    b.SetSize(2);
    EXPECT_NE(a, b);
    std::unique_ptr<ZQ_IPackable> clone(a.Clone());
    EXPECT_TRUE(clone->Equals(a));
    EXPECT_FALSE(a.Equals(ZQ_TString("x")));
}

TEST(FileInfo, PacksWithItsCompactIndex)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    TempFolder dir;
    const std::string path = dir.Write("p.txt", "pp");
    ZQ_TFileInfo info(ZQ_TURL::LocalToURL(Z(path)), false);
    TestPacking out;
    out.Pack(info);
    const auto bytes = out.Bytes();
    // Index 66, the is-file byte, then the URL by its own index 67.
    ASSERT_GE(bytes.size(), 4u);
    // 0x42 is 66 and 0x43 is 67. Only these four bytes are compared, because what follows depends
    // on the temporary path and the file's status.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), Hex("42 05 01 43"));
    TestPacking in(bytes);
    std::unique_ptr<ZQ_IPackable> back(in.UnpackObject());
    ASSERT_NE(zq_cast<ZQ_TFileInfo>(back.get()), nullptr);
    EXPECT_EQ(*zq_cast<ZQ_TFileInfo>(back.get()), info);

    ZQ_TFileInfo empty;
    TestPacking emptyOut;
    emptyOut.Pack(empty);
    TestPacking emptyIn(emptyOut.Bytes());
    // Starts with real values, so the comparison fails if unpacking leaves a field untouched
    // instead of overwriting it with the empty one.
    ZQ_TFileInfo target(info);
    emptyIn.Unpack(target);
    EXPECT_EQ(target, empty);
    // A packed string, index 0x41, stands where the URL's 0x43 belongs. The bytes start at the
    // is-file value because Unpack called on an object itself reads no class index for it.
    TestPacking wrong(Hex("05 01 41 07 00000000"));
    EXPECT_THROW(target.Unpack(wrong), ZQ_EWrongPackedType);
}

TEST(FileInfo, WritesAndReadsTheHumanReadableForm)
{
    TempFolder dir;
    const std::string path = dir.Write("h.txt", "hh");
    ZQ_TFileInfo info(ZQ_TURL::LocalToURL(Z(path)), false);
    info.SetAttributes(ZQ_TString("hidden"));
    const std::string text = TextOf(info);
    EXPECT_EQ(text.rfind("ZQ_TFileInfo {\n  FILE ", 0), 0u) << text;
    EXPECT_NE(text.find("OWNER "), std::string::npos) << text;
    EXPECT_NE(text.find("( "), std::string::npos) << text;
    std::unique_ptr<ZQ_IHumanReadable> back(ObjectOf(text));
    ASSERT_NE(zq_cast<ZQ_TFileInfo>(back.get()), nullptr) << text;
    EXPECT_EQ(*zq_cast<ZQ_TFileInfo>(back.get()), info);

    // Without the owner and the block, the rest keeps its values.
    const size_t owner = text.find("OWNER ");
    const std::string shortText = text.substr(0, owner) + "}";
    ZQ_TFileInfo kept;
    kept.SetSize(77);
    ZQ_TMemoryStream memory;
    memory.Write(shortText.data(), uint32_t(shortText.size()));
    // Writing leaves the position at the end; without the rewind the reader would find nothing.
    memory.Seek(0);
    ZQ_THumanReadableStream stream(&memory);
    stream >> kept;
    EXPECT_EQ(kept.IsFile(), 1);
    EXPECT_EQ(kept.GetURL(), info.GetURL());
    EXPECT_EQ(kept.GetSize(), 77.0);
    // LINK is not accepted where FILE stands in a valid text. The unique_ptr frees the object
    // should one be returned after all.
    EXPECT_THROW(std::unique_ptr<ZQ_IHumanReadable>(ObjectOf("ZQ_TFileInfo { LINK x }")), ZQ_EHRSyntaxError);
}

TEST(FileInfo, ReadsTheTimestampSettingAtInitialisation)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // What counts is whether the variable exists, not its value: getenv gives a non-null pointer
    // for an empty one too.
    EXPECT_EQ(ZQ_TFileInfo::UsesUTCTimestamps(), std::getenv("ZQ_USE_UTC_TIMESTAMPS") != nullptr);
}

} // namespace
