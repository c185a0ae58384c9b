// Local file names of "file" URLs: this machine's paths, mounted network file
// systems, and the names that must not become local.
#include "TestPacking.h"

#include "ZQTypes/Private/Source/zq_turl_local.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_turl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

std::string S(const ZQ_TString& s) { return s.ToUTF8(); }

// Parsing happens in the constructor, so a malformed text raises here, before the method under
// test runs. A drive in a text must therefore be written "C%3A": the parser refuses a bare colon
// in the path.
ZQ_TURL U(const std::string& text) { return ZQ_TURL(ZQ_TString(text.c_str())); }

template <class F>
std::string Raised(F f)
{
    // Only ZQ_EException is caught; an exception of another kind leaves the helper and fails the
    // test. The name is copied into the returned string, so it outlives the exception object.
    try {
        f();
    } catch (const ZQ_EException& e) {
        return const_cast<ZQ_EException&>(e).GetClassName();
    }
    return "";
}

// Lines in the layout of Linux's mountinfo: the mount point is the fifth field, and file system
// type and source follow the lone hyphen. The /proc line has no "shared:" field, so its hyphen
// stands one place earlier. "\\040" reaches the parser as \040, the octal escape for a space.
const char kMountInfo[] = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                          "40 22 0:50 / /mnt/share rw,relatime shared:2 - cifs //Srv2/Share rw,vers=3.0\n"
                          "41 22 0:51 / /mnt/deep\\040dir rw,relatime shared:3 - cifs //srv2/Share/Deep rw\n"
                          "42 22 0:52 / /mnt/nfs rw,relatime shared:4 - nfs4 nas:/export/data rw\n"
                          "43 22 0:53 / /mnt/root rw,relatime shared:5 - nfs nas2:/ rw\n"
                          "44 22 0:54 / /proc rw - proc proc rw\n"
                          "garbage line\n";

TEST(URLLocal, RefusesWhatIsNotALocalFile)
{
    // The machine's name differs from run to run, so it is asked for. With it the third case has a
    // host that is surely local, which shows that the drive letter alone causes the refusal.
    const std::string host = zq_urllocal::LocalHostName();
    const struct
    {
        std::string text;
        const char* raised;
    } cases[] = {
        {"ftp://h/x", "ZQ_ENotALocalURL"},
        // Drive letters mean nothing here, whatever the host.
        {"file://pc1/C%3A/Jobs/a%20b.tif", "ZQ_ENotALocalURL"},
        {"file://" + host + "/C%3A", "ZQ_ENotALocalURL"},
        // Another host that no mounted file system serves.
        {"file://no-such-host.invalid/Share/x", "ZQ_ENotALocalURL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raised([&] { U(c.text).GetLocalFileName(); }), c.raised) << c.text;
}

TEST(URLLocal, NamesFilesOfThisMachine)
{
    const std::string host = zq_urllocal::LocalHostName();
    // The path is stored decoded and without its leading slash; the local name puts the slash
    // back.
    EXPECT_EQ(S(U("file://" + host + "/tmp/a%20b.tif").GetLocalFileName()), "/tmp/a b.tif");
    EXPECT_EQ(S(U("file:///tmp/x").GetLocalFileName()), "/tmp/x");
    // Scheme and host are matched without regard to case, and "tmp/../etc/x" folds to "etc/x"
    // before the slash goes in front.
    EXPECT_EQ(S(U("FILE://LocalHost/tmp/../etc/x").GetLocalFileName()), "/etc/x");
    // An empty path is valid and names the root directory.
    EXPECT_EQ(S(U("file://localhost/").GetLocalFileName()), "/");
}

TEST(URLLocal, PeerPathsCannotClimbOutOfTheirFolder)
{
    // A packed URL keeps its path as sent; the local name normalises it again.
    auto unpacked = [](const char* path) {
        // The fields must be packed in the order in which Unpack reads them: scheme, two strings
        // left empty here, host, port, path and one last string. Leaving one out would shift all
        // that follow.
        TestPacking out;
        out.Pack(ZQ_TString("file"));
        out.Pack(ZQ_TString(""));
        out.Pack(ZQ_TString(""));
        out.Pack(ZQ_TString("localhost"));
        // The cast selects the unsigned 32-bit form that the port has on the wire; a plain 0 would
        // be an int.
        out.Pack(uint32_t(0));
        out.Pack(ZQ_TString(path));
        out.Pack(ZQ_TString(""));
        TestPacking in(out.Bytes());
        ZQ_TURL url;
        url.Unpack(in);
        return url;
    };
    EXPECT_EQ(S(unpacked("a/../../etc/passwd").GetPath()), "a/../../etc/passwd");
    // "a" is cancelled by the first "..", and the second then has nothing left to remove. The call
    // raises instead of stopping at the root, so the result is never "/etc/passwd".
    EXPECT_EQ(Raised([&] { unpacked("a/../../etc/passwd").GetLocalFileName(); }), "ZQ_EURLTopReached");
    EXPECT_EQ(Raised([&] { unpacked("../x").GetLocalFileName(); }), "ZQ_EURLTopReached");
    // The empty part and "." are dropped and "a/.." cancels out, which leaves "tmp/b".
    EXPECT_EQ(S(unpacked("tmp//./a/../b").GetLocalFileName()), "/tmp/b");
    // Unpacking goes around the text parser and its ban on bare colons, so the local name has to
    // refuse a drive by itself.
    EXPECT_EQ(Raised([&] { unpacked("C:/Windows").GetLocalFileName(); }), "ZQ_ENotALocalURL");
    // A child name given by a peer cannot leave the URL's folder either.
    EXPECT_EQ(Raised([] { U("file://localhost/srv").GetChild(ZQ_TString("../../etc")); }), "ZQ_EURLTopReached");
}

TEST(URLLocal, ReadsNetworkMounts)
{
    const auto mounts = zq_urllocal::ParseMountInfo(kMountInfo);
    // Seven lines give four mounts: ext4, proc and the garbage line are passed over without an
    // error.
    ASSERT_EQ(mounts.size(), 4u);
    // The host is lower-cased while reading ("Srv2" becomes "srv2"), but the remote path below
    // keeps its case.
    EXPECT_EQ(mounts[0].host, "srv2");
    EXPECT_EQ(mounts[0].remotePath, "Share");
    EXPECT_EQ(mounts[0].mountPoint, "/mnt/share");
    EXPECT_EQ(mounts[1].mountPoint, "/mnt/deep dir");
    EXPECT_EQ(mounts[2].host, "nas");
    EXPECT_EQ(mounts[2].remotePath, "export/data");
    // An export of the server's root, "nas2:/", gives an empty remote path, which then matches any
    // path on that host.
    EXPECT_EQ(mounts[3].remotePath, "");

    // An empty local name means that no mount serves the path. The share name, the first part,
    // matches in any case, the parts after it only exactly: "Share/Deep/f" finds the deeper mount,
    // while "Share/deep/f" falls back to /mnt/share. Where two mounts match, the longer remote
    // path wins. Parts match whole, so "Shared" is not "Share".
    const struct
    {
        const char* host;
        const char* path;
        const char* local;
    } cases[] = {
        {"SRV2", "share/x/y.tif", "/mnt/share/x/y.tif"},
        {"srv2", "Share", "/mnt/share"},
        {"srv2", "Share/Deep/f", "/mnt/deep dir/f"},
        {"srv2", "Share/deep/f", "/mnt/share/deep/f"},
        {"srv2", "Shared/x", ""},
        {"srv3", "Share/x", ""},
        {"nas", "export/data/f", "/mnt/nfs/f"},
        {"nas", "export/other/f", ""},
        {"nas2", "any/f", "/mnt/root/any/f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zq_urllocal::LocalNameOnMounts(c.host, c.path, mounts), c.local) << c.host << " " << c.path;

    std::string host, path;
    // The reverse way: the mount point is cut off and the remote path put in its place, so
    // "/mnt/share/x/y" becomes "Share/x/y" on srv2.
    EXPECT_TRUE(zq_urllocal::RemoteNameOfLocal("/mnt/share/x/y", mounts, host, path));
    EXPECT_EQ(host, "srv2");
    EXPECT_EQ(path, "Share/x/y");
    // The mount point itself is accepted too and gives the remote path with no slash at its end.
    EXPECT_TRUE(zq_urllocal::RemoteNameOfLocal("/mnt/deep dir", mounts, host, path));
    EXPECT_EQ(path, "Share/Deep");
    // With an empty remote path the rest stands alone; joining must not leave a slash in front of
    // "a".
    EXPECT_TRUE(zq_urllocal::RemoteNameOfLocal("/mnt/root/a", mounts, host, path));
    EXPECT_EQ(host, "nas2");
    EXPECT_EQ(path, "a");
    // "/mnt/sharex" only begins with the same letters as "/mnt/share"; the match has to end at a
    // slash or at the end of the name.
    EXPECT_FALSE(zq_urllocal::RemoteNameOfLocal("/mnt/sharex/y", mounts, host, path));
    EXPECT_FALSE(zq_urllocal::RemoteNameOfLocal("/home/u", mounts, host, path));
}

TEST(URLLocal, TakesTheMountCacheLifetimeFromItsVariable)
{
    // An unset variable gives the default of 2000, but a text without digits gives 0. Leading
    // blanks and trailing letters are ignored, and a negative number wraps: -1 becomes 4294967295.
    const struct
    {
        const char* text;
        uint32_t timeOut;
    } cases[] = {
        {nullptr, 2000},
        {"500", 500},
        {"abc", 0},
        {"  250ms", 250},
        {"0000000000000000500", 500},   // 19 characters fit the buffer
        {"00000000000000000500", 2000}, // 20 do not
        {"-1", 4294967295u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zq_urllocal::MountCacheTimeOut(c.text), c.timeOut) << (c.text ? c.text : "unset");
}

TEST(URLLocal, ReadsTheMountsAgainOnlyOnceTheLifetimeHasPassed)
{
    // The cache sees time only through the lambda that captures this variable, so the test moves
    // the clock by assignment and never waits.
    uint32_t now = 1000;
    int reads = 0;
    // Each read names its host after the running count, so the host seen later tells which read
    // filled the cache.
    auto reader = [&reads] {
        ++reads;
        zq_urllocal::NetworkMount m;
        m.host = "srv" + std::to_string(reads);
        return std::vector<zq_urllocal::NetworkMount>{m};
    };
    zq_urllocal::MountCache cache(500, reader, [&now] { return now; });
    now = 1400;
    EXPECT_EQ(cache.Mounts().at(0).host, "srv1");
    // 1499 - 1000 is 499, one short of the lifetime.
    now = 1499;
    EXPECT_EQ(cache.Mounts().at(0).host, "srv1");
    now = 1500; // 500 since the stamp of construction; the first fill left it
    EXPECT_EQ(cache.Mounts().at(0).host, "srv2");
    // The read at 1500 did move the stamp: 1999 - 1500 is again 499, and 2000 is the first moment
    // for a third read.
    now = 1999;
    EXPECT_EQ(cache.Mounts().at(0).host, "srv2");
    now = 2000;
    EXPECT_EQ(cache.Mounts().at(0).host, "srv3");

    reads = 0;
    // With a lifetime of 0 the age is reached even though the clock stands still, so two uses make
    // two reads.
    zq_urllocal::MountCache everyUse(0, reader, [&now] { return now; });
    everyUse.Mounts();
    everyUse.Mounts();
    EXPECT_EQ(reads, 2);
}

TEST(URLLocal, TurnsLocalNamesIntoURLs)
{
    const std::string host = zq_urllocal::LocalHostName();
    // The literal holds \\SRV\Share\x.tif. The host is lower-cased and the backslashes become
    // slashes, while share and file keep their case.
    ZQ_TURL net = ZQ_TURL::LocalToURL(ZQ_TString("\\\\SRV\\Share\\x.tif"));
    EXPECT_EQ(S(net.GetText()), "file://srv/Share/x.tif");

    // Local names are plain text: "+" and "%" stand for themselves and are not decoded. ".." at
    // the root stays at the root, where a URL path would raise. Two leading forward slashes do not
    // make a network name.
    const struct
    {
        const char* name;
        const char* path;
    } cases[] = {
        {"/tmp/a b+c%d.tif", "tmp/a b+c%d.tif"},
        {"/tmp/./x/../y", "tmp/y"},
        {"/../x", "x"},
        {"//tmp/x", "tmp/x"},
        {"/", ""},
    };
    for (const auto& c : cases) {
        ZQ_TURL u = ZQ_TURL::LocalToURL(ZQ_TString(c.name));
        EXPECT_EQ(S(u.GetScheme()), "file");
        // The URL carries this machine's own name, so it stays meaningful when another machine
        // reads it.
        EXPECT_EQ(S(u.GetHost()), host);
        EXPECT_EQ(S(u.GetPath()), c.path) << c.name;
        // Through the text form and back to the same local name.
        EXPECT_EQ(S(U(S(u.GetText())).GetLocalFileName()), "/" + std::string(c.path)) << c.name;
    }
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // A relative name is resolved against the current directory at the time of the call.
    ZQ_TURL rel = ZQ_TURL::LocalToURL(ZQ_TString("some/file"));
    EXPECT_EQ(S(rel.GetLocalFileName()), zq_urllocal::AbsoluteLocalName(cwd) + "/some/file");
}

TEST(URLLocal, ChecksTheRecordedMedium)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/zqurlXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ZQ_TURL u = ZQ_TURL::LocalToURL(ZQ_TString(dir)).GetChild(ZQ_TString("not-yet.tif"));
    // The file does not exist and is never created; the medium must still be found for it, with a
    // serial of eight characters.
    const zq_urllocal::Medium medium = zq_urllocal::MediumOf(std::string(dir) + "/not-yet.tif");
    ASSERT_EQ(medium.serial.size(), 8u);

    ZQ_TURL same = u;
    same.SetParameter(ZQ_TString("SN"), ZQ_TString(medium.serial.c_str()));
    EXPECT_EQ(S(same.GetLocalFileName()), std::string(dir) + "/not-yet.tif");
    ZQ_TURL other = u;
    // Picks a serial that surely differs from the real one, even where the real one is all zeros.
    other.SetParameter(ZQ_TString("SN"), ZQ_TString(medium.serial == "00000000" ? "00000001" : "00000000"));
    EXPECT_EQ(Raised([&] { other.GetLocalFileName(); }), "ZQ_ERemovableMediumChanged");

    // Only removable media are recorded; other URLs stay as they are.
    ZQ_TURL recorded = u;
    recorded.AddVolumeParameters();
    ZQ_TString sn;
    // Whether /tmp lies on a removable medium depends on the machine, so the expectation follows
    // what MediumOf reported.
    EXPECT_EQ(recorded.FindParameter(ZQ_TString("SN"), sn), medium.removable);
    ZQ_TURL notFile = U("svc://h/x?a=1");
    notFile.AddVolumeParameters();
    EXPECT_EQ(S(notFile.GetParameterText()), "a=1");
    ZQ_TURL elsewhere = U("file://no-such-host.invalid/x");
    elsewhere.AddVolumeParameters();
    EXPECT_EQ(S(elsewhere.GetParameterText()), "");
    // rmdir removes only empty directories, which is enough because no file was made inside.
    rmdir(dir);
}

} // namespace
