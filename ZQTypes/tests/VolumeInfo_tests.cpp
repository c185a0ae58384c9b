// Volume information: the query, the states without a volume, and the
// packed and human-readable forms.
#include "TempFolder.h"
#include "TestPacking.h"
#include "TextForm.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_turl.h"
#include "ZQTypes/zq_tvolumeinfo.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Checks ZQ_TVolumeInfo against the real file system and against fixed bytes and texts. Queries
// run on a temporary folder and are compared with what statvfs reports; a query that finds no
// volume has to leave the state ExpectDefault describes. The packed and readable forms start from
// Loaded, whose values do not depend on the machine. Z only turns a standard string into the
// library's own.
ZQ_TString Z(const std::string& s) { return ZQ_TString(s.c_str()); }

// The state of a fresh object and of one whose query found nothing; since such a query raises no
// exception, this state is how a caller notices.
void ExpectDefault(const ZQ_TVolumeInfo& v)
{
    EXPECT_EQ(v.GetType(), ZQ_TVolumeInfo::Unknown);
    EXPECT_EQ(v.IsEjected(), 1);
    EXPECT_EQ(v.GetTotalSize(), 0.0);
    EXPECT_EQ(v.GetFreeSize(), 0.0);
    EXPECT_TRUE(v.GetName().IsEmpty() && v.GetSerialNumber().IsEmpty() && v.GetFileSystemName().IsEmpty());
}

// A loaded volume read from its packed fields (strings by their compact
// index, so the module must be initialised).
ZQ_TVolumeInfo Loaded()
{
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a volume.
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    ZQ_TVolumeInfo v;
    // The same field bytes stand between the class name and the end mark in
    // PacksByNameInItsFieldOrder; a change of the packed form has to be made in both places.
    TestPacking in(Hex("05 01 05 00 0C 4059000000000000 0C 4049000000000000"
                       " 41 07 00000001 0F 00000002 004C"
                       " 41 07 00000008 0F 00000010 00300030003000300030003000610062"
                       " 41 07 00000004 0F 00000008 0065007800740034"));
    v.Unpack(in);
    return v;
}

TEST(VolumeInfo, StartsWithoutAVolume) { ExpectDefault(ZQ_TVolumeInfo()); }

TEST(VolumeInfo, DescribesTheVolumeOfAFolder)
{
    TempFolder dir;
    ZQ_TVolumeInfo v(Z(dir.Path()));
    EXPECT_EQ(v.IsEjected(), 0);
    // The temporary folder may lie on a disk, in memory or on a network, so Fixed and every kind
    // numbered above it will do.
    EXPECT_GE(v.GetType(), ZQ_TVolumeInfo::Fixed);
    // The word struct is required here, as statvfs is also the name of the function.
    struct statvfs vfs;
    ASSERT_EQ(::statvfs(dir.Path().c_str(), &vfs), 0);
    // Blocks are counted in units of f_frsize, not f_bsize. Both factors become double before the
    // multiplication, so the product cannot overflow an integer.
    EXPECT_EQ(v.GetTotalSize(), double(vfs.f_blocks) * double(vfs.f_frsize));
    char serial[16];
    // Only the low 32 bits of the file system id count, padded to eight digits: 0xab gives
    // "000000ab". With its terminator that takes nine of the sixteen bytes.
    std::snprintf(serial, sizeof serial, "%08x", unsigned(vfs.f_fsid & 0xFFFFFFFFu));
    EXPECT_EQ(v.GetSerialNumber(), ZQ_TString(serial)); // leading zeros kept
    EXPECT_EQ(v.GetSerialNumber().Length(), 8u);
    EXPECT_FALSE(v.GetFileSystemName().IsEmpty());

    // Free space changes take no part in equality.
    dir.Write("grow.bin", std::string(1 << 16, 'x'));
    // Asks through the URL of a file in the folder, which has to lead to the same volume as the
    // folder's own path.
    ZQ_TVolumeInfo after(ZQ_TURL::LocalToURL(Z(dir.Path() + "/grow.bin")));
    EXPECT_EQ(after, v);
    EXPECT_TRUE(after.Equals(v));
    EXPECT_FALSE(after.Equals(ZQ_TString("x")));
}

TEST(VolumeInfo, AnswersWithoutRaisingWhereThereIsNoVolume)
{
    TempFolder dir;
    ExpectDefault(ZQ_TVolumeInfo(Z(dir / "missing/deeper")));
    // Drive letters name no volume here, whatever their case and whether a slash, a relative path
    // or nothing follows.
    for (const char* drive : {"C:", "c:\\", "D:relative", "E:/folder/file"})
        ExpectDefault(ZQ_TVolumeInfo(ZQ_TString(drive)));
    // A file URL counts only for the local host, and a local host only with the file scheme; each
    // of these two lines breaks one of the conditions.
    ExpectDefault(ZQ_TVolumeInfo(ZQ_TURL(ZQ_TString("file://elsewhere.invalid/share/x"))));
    ExpectDefault(ZQ_TVolumeInfo(ZQ_TURL(ZQ_TString("http://localhost/x"))));
    // A query replaces what the object held before.
    ZQ_TVolumeInfo reused(Z(dir.Path()));
    reused.SetFromPath(Z(dir / "missing"));
    ExpectDefault(reused);
}

TEST(VolumeInfo, KnowsTheKindsOfFileSystems)
{
    // The removable flag turns ext4 from Fixed into Removable, but a network file system stays
    // Network even with the flag set, as the smb3 row shows. iso9660 is Removable without it, and
    // an empty type is Unknown.
    struct Case
    {
        const char* type;
        bool removable;
        int32_t kind;
    } cases[] = {
        {"ext4", false, ZQ_TVolumeInfo::Fixed},    {"tmpfs", false, ZQ_TVolumeInfo::Fixed},
        {"ext4", true, ZQ_TVolumeInfo::Removable}, {"iso9660", false, ZQ_TVolumeInfo::Removable},
        {"nfs", false, ZQ_TVolumeInfo::Network},   {"nfs4", false, ZQ_TVolumeInfo::Network},
        {"cifs", false, ZQ_TVolumeInfo::Network},  {"smb3", true, ZQ_TVolumeInfo::Network},
        {"", false, ZQ_TVolumeInfo::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQ_TVolumeInfo::TypeOfFileSystem(c.type, c.removable), c.kind) << c.type;
}

TEST(VolumeInfo, PacksByNameInItsFieldOrder)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    const ZQ_TVolumeInfo v = Loaded();
    EXPECT_EQ(v.GetType(), ZQ_TVolumeInfo::Fixed);
    EXPECT_EQ(v.IsEjected(), 0);
    EXPECT_EQ(v.GetTotalSize(), 100.0);
    EXPECT_EQ(v.GetFreeSize(), 50.0);
    EXPECT_EQ(v.GetName(), ZQ_TString("L"));
    EXPECT_EQ(v.GetSerialNumber(), ZQ_TString("000000ab"));
    EXPECT_EQ(v.GetFileSystemName(), ZQ_TString("ext4"));
    TestPacking out;
    // Packing the object through the TestPacking puts the class name before the fields, which
    // UnpackObject needs to create the right class; Loaded calls Unpack directly and so has no
    // name in its bytes.
    out.Pack(v);
    EXPECT_EQ(out.Bytes(), Hex("0D 0000000E 5A515F54566F6C756D65496E666F"
                               " 05 01 05 00 0C 4059000000000000 0C 4049000000000000"
                               " 41 07 00000001 0F 00000002 004C"
                               " 41 07 00000008 0F 00000010 00300030003000300030003000610062"
                               " 41 07 00000004 0F 00000008 0065007800740034 FF"));
    TestPacking in(out.Bytes());
    std::unique_ptr<ZQ_IPackable> back(in.UnpackObject());
    // Equality leaves out the free space, so for that field only the byte comparison above would
    // show a wrong value.
    EXPECT_TRUE(back->Equals(v));
    // A string where a byte belongs.
    TestPacking wrong(Hex("41 07 00000000"));
    ZQ_TVolumeInfo target;
    EXPECT_THROW(target.Unpack(wrong), ZQ_EWrongPackedType);
}

TEST(VolumeInfo, WritesAndReadsTheHumanReadableForm)
{
    const ZQ_TVolumeInfo v = Loaded();
    const std::string text = TextOf(v);
    // With position 0, rfind can match only at the start, so this compares the opening lines and
    // leaves the rest of the text to the round trip. The free size comes before the total.
    EXPECT_EQ(text.rfind("ZQ_TVolumeInfo {\n  FIXED\n  LOADED\n  50.000000/100.000000\n  \"L\"\n", 0), 0u) << text;
    std::unique_ptr<ZQ_IHumanReadable> back(ObjectOf(text));
    EXPECT_EQ(*zq_cast<ZQ_TVolumeInfo>(back.get()), v);

    // An ejected volume has three lines; reading it keeps the strings.
    const std::string ejected = "ZQ_TVolumeInfo {\n  REMOVABLE\n  EJECTED\n  0.000000/0.000000\n}";
    // Drive Q: gives the default state; its three lines are followed by one that holds only the
    // indent.
    EXPECT_EQ(TextOf(ZQ_TVolumeInfo(ZQ_TString("Q:"))),
              "ZQ_TVolumeInfo {\n  UNKNOWN\n  EJECTED\n  0.000000/0.000000\n  \n}");
    // Starts from a loaded volume so that its name "L" can show that reading an ejected one leaves
    // the strings alone.
    ZQ_TVolumeInfo kept = Loaded();
    ZQ_TMemoryStream memory;
    memory.Write(ejected.data(), uint32_t(ejected.size()));
    // Writing leaves the position at the end, so the stream has to go back before anything can be
    // read.
    memory.Seek(0);
    ZQ_THumanReadableStream stream(&memory);
    stream >> kept;
    EXPECT_EQ(kept.GetType(), ZQ_TVolumeInfo::Removable);
    EXPECT_EQ(kept.IsEjected(), 1);
    EXPECT_EQ(kept.GetName(), ZQ_TString("L"));
    // One fault in each text: an unknown kind, an unknown state, and sizes without the slash
    // between them.
    for (const char* bad : {"ZQ_TVolumeInfo { SOLID LOADED 1/2 }", "ZQ_TVolumeInfo { FIXED SPINNING 1/2 }",
                            "ZQ_TVolumeInfo { FIXED EJECTED 1 2 }"})
        EXPECT_THROW(std::unique_ptr<ZQ_IHumanReadable>(ObjectOf(bad)), ZQ_EHRSyntaxError) << bad;
}

} // namespace
