// The URL value: parsing, text form, encoding, parameters, paths, comparison
// and the serialised forms.
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_turl.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

std::string S(const ZQ_TString& s) { return s.ToUTF8(); }

// Raises for a malformed text, so tests that need a path with a bare colon build a simple URL
// first and then call SetPath.
ZQ_TURL U(const char* text) { return ZQ_TURL(ZQ_TString(text)); }

// Which exception class a call raises ("" for none).
template <class F>
std::string Raised(F f)
{
    // Exceptions outside the ZQ_EException family are not caught and fail the test.
    try {
        f();
    } catch (const ZQ_EException& e) {
        return const_cast<ZQ_EException&>(e).GetClassName();
    }
    return "";
}

TEST(URL, ParsesAndPrintsTheTextForm)
{
    // Fields hold decoded text and GetText encodes again. "C%3A" is stored as "C:" and printed as
    // "C%3A", while the slashes between parts stay bare.
    ZQ_TURL a = U("file://pc1/C%3A/Jobs/a%20b.tif");
    EXPECT_EQ(S(a.GetScheme()), "file");
    EXPECT_EQ(S(a.GetHost()), "pc1");
    EXPECT_EQ(S(a.GetPath()), "C:/Jobs/a b.tif");
    EXPECT_EQ(S(a.GetText()), "file://pc1/C%3A/Jobs/a%20b.tif");

    // The port is read as a number in C notation, 0x50 being 5 * 16 = 80, and is printed in
    // decimal. The parameter text is kept as written, with "b" having no "=".
    ZQ_TURL b = U("svc://u:p@h:0x50/x?a=1&b");
    EXPECT_EQ(S(b.GetUser()), "u");
    EXPECT_EQ(S(b.GetPassword()), "p");
    EXPECT_EQ(S(b.GetHost()), "h");
    EXPECT_EQ(b.GetPort(), 80u);
    EXPECT_EQ(S(b.GetPath()), "x");
    EXPECT_EQ(S(b.GetParameterText()), "a=1&b");
    EXPECT_EQ(S(b.GetText()), "svc://u:p@h:80/x?a=1&b");

    ZQ_TURL c = U("svc://h:80/");
    EXPECT_EQ(c.GetPort(), 80u);
    EXPECT_EQ(S(c.GetPath()), "");
    // Empty parts, "." and the trailing slash all vanish while parsing.
    EXPECT_EQ(S(U("file://pc1//a/./b/").GetPath()), "a/b");
    // Port 0 stands for "no port" and is left out of the text.
    EXPECT_EQ(S(U("file://h:0/x").GetText()), "file://h/x");
    // An "@" after the first "/" is part of the path, not a user.
    ZQ_TURL d = U("svc://h/a@b");
    EXPECT_EQ(S(d.GetUser()), "");
    EXPECT_EQ(S(d.GetPath()), "a@b");
    // A password without a user is not written.
    ZQ_TURL e = U("svc://h/x");
    e.SetPassword(ZQ_TString("secret"));
    EXPECT_EQ(S(e.GetText()), "svc://h/x");
}

TEST(URL, RejectsMalformedTexts)
{
    // Each text breaks one rule: no slash after the host, a missing "//" or scheme, a bare colon
    // in the path, ".." above the top, a slash among the parameters, a character that must be
    // escaped, or escapes whose bytes are not UTF-8. The class of the exception tells the kinds
    // apart, so callers can depend on it.
    const struct
    {
        const char* text;
        const char* raised;
    } cases[] = {
        {"svc://h", "ZQ_EIllegalURLEncoding"},     {"svc://h:80", "ZQ_EIllegalURLName"},
        {"svc:/h/", "ZQ_EIllegalURLName"},         {"h/x", "ZQ_EIllegalURLName"},
        {"file://pc1/C:/x", "ZQ_EIllegalURLName"}, {"file://pc1/a/../../b", "ZQ_EURLTopReached"},
        {"svc://h/x?a=b/c", "ZQ_EIllegalURLName"}, {"file://pc1/C$/Temp/x", "ZQ_EIllegalURLEncoding"},
        {"svc://h/a b", "ZQ_EIllegalURLEncoding"}, {"svc://h/%FF", "ZQ_EIllegalUTF8Character"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raised([&] { U(c.text); }), c.raised) << c.text;
    // A failed parse before the fields are set leaves the URL as it was.
    ZQ_TURL kept = U("svc://u:p@h:7/x?y=1");
    EXPECT_EQ(Raised([&] { kept.SetText(ZQ_TString("svc://h:80")); }), "ZQ_EIllegalURLName");
    EXPECT_EQ(S(kept.GetText()), "svc://u:p@h:7/x?y=1");
}

TEST(URL, DecodesAndEncodesPercentEscapes)
{
    // An escape that is incomplete or not hexadecimal stays as it is: "100%", "%zz" and "%4" come
    // back unchanged. Bytes are collected first and read as UTF-8 afterwards, which is why
    // "%C3%A9" gives one character.
    const struct
    {
        const char* in;
        const char* out;
        // clang-format off
    } decoded[] = {{"100%", "100%"}, {"%41%62", "Ab"},     {"%zz", "%zz"},
                   {"a+b", "a b"},   {"%C3%A9", "\xC3\xA9"}, {"a?b", "a?b"}, {"%4", "%4"}};
    // clang-format on
    for (const auto& c : decoded)
        EXPECT_EQ(S(ZQ_TURL::DecodeURLText(ZQ_TString(c.in))), c.out) << c.in;
    // Decoding is strict about characters that should have been escaped. "?" is not among them and
    // passes, as the list above shows.
    for (const char* bad : {"a:b", "a&b", "a=b", "a#b", "a b", "\xC3\xA9"})
        EXPECT_EQ(Raised([&] { ZQ_TURL::DecodeURLText(ZQ_TString(bad)); }), "ZQ_EIllegalURLEncoding") << bad;
    // The flag decides about the slash: true keeps it as a separator for whole paths, false writes
    // %2F so that a single part cannot be split.
    EXPECT_EQ(S(ZQ_TURL::EncodeURLText(ZQ_TString("a b/c:d"), true)), "a%20b/c%3Ad");
    EXPECT_EQ(S(ZQ_TURL::EncodeURLText(ZQ_TString("a b/c:d"), false)), "a%20b%2Fc%3Ad");
    // "+" has to be escaped because decoding turns a bare plus into a space. Other characters
    // beyond ASCII go out as their UTF-8 bytes.
    EXPECT_EQ(S(ZQ_TURL::EncodeURLText(ZQ_TString("\xC3\xA9+%&=?"), true)), "%C3%A9%2B%25%26%3D%3F");
}

TEST(URL, NormalisesPaths)
{
    // Worked through: "." and the empty part are dropped, "c" is cancelled by "..", and "a", "b"
    // and "d" remain.
    EXPECT_EQ(S(ZQ_TURL::NormaliseURLPath(ZQ_TString("a/./b//c/../d"))), "a/b/d");
    EXPECT_EQ(S(ZQ_TURL::NormaliseURLPath(ZQ_TString("/a/"))), "a");
    // Going back exactly to the top is allowed and gives the empty path; one more ".." raises.
    EXPECT_EQ(S(ZQ_TURL::NormaliseURLPath(ZQ_TString("a/.."))), "");
    EXPECT_EQ(Raised([] { ZQ_TURL::NormaliseURLPath(ZQ_TString("a/../..")); }), "ZQ_EURLTopReached");
}

TEST(URL, ReadsAndWritesParameters)
{
    ZQ_TURL u = U("svc://h/x?a=1&b");
    // The preset value shows that a parameter without "=" counts as found and clears the output
    // string.
    ZQ_TString v("unchanged");
    EXPECT_TRUE(u.FindParameter(ZQ_TString("b"), v));
    EXPECT_EQ(S(v), "");
    EXPECT_EQ(S(u.GetParameter(ZQ_TString("a"))), "1");
    // Parameter names are compared with regard to case.
    EXPECT_FALSE(u.FindParameter(ZQ_TString("A"), v));
    try {
        u.GetParameter(ZQ_TString("c"));
        ADD_FAILURE() << "no exception";
    } catch (const ZQ_EURLParameterNotSet& e) {
        // The exception carries the name that was asked for, so a caller can report which
        // parameter is lacking.
        EXPECT_EQ(std::string(e.GetData().ToUTF8()), "c");
    }
    ZQ_TDict d = u.GetParameters();
    EXPECT_EQ(d.Size(), 2u);
    EXPECT_EQ(std::string(d["a"].ToUTF8()), "1");

    ZQ_TDict p;
    p["k"] = ZQ_TString("x y");
    // A value that is not a string is dropped: only the name "n" reaches the text, as the expected
    // "k=x%20y&n" shows.
    p["n"] = int32_t(5);
    ZQ_TURL w = U("svc://h/x");
    w.SetParameters(p);
    // Iteration order of the dictionary decides; both items must be there.
    const std::string text = S(w.GetParameterText());
    EXPECT_TRUE(text == "k=x%20y&n" || text == "n&k=x%20y") << text;
    EXPECT_EQ(S(w.GetParameter(ZQ_TString("k"))), "x y");

    // The value contains both separators. It has to be escaped on writing, or "b=c" would be read
    // back as a parameter of its own.
    w.SetParameter(ZQ_TString("k"), ZQ_TString("a&b=c"));
    EXPECT_EQ(S(w.GetParameter(ZQ_TString("k"))), "a&b=c");

    // The text is checked before it is stored, so "k" keeps its value after the refusal.
    EXPECT_EQ(Raised([&] { w.SetParameterText(ZQ_TString("a/b")); }), "ZQ_EIllegalURLParams");
    EXPECT_EQ(S(w.GetParameter(ZQ_TString("k"))), "a&b=c");

    // A dictionary accepts keys of other types, but a parameter name must be a string; a URL as
    // key is refused.
    ZQ_TDict badKey;
    badKey[ZQ_TURL(U("svc://h/x"))] = int32_t(1);
    EXPECT_EQ(Raised([&] { w.SetParameters(badKey); }), "ZQ_EIllegalCast");
}

TEST(URL, SplitsAndChangesPathParts)
{
    // Only the last dot counts: "b.tar.gz" splits into "b.tar" and ".gz", and the extension
    // includes its dot.
    ZQ_TURL a = U("svc://h/a/b.tar.gz");
    EXPECT_EQ(S(a.GetDirectory()), "a");
    EXPECT_EQ(S(a.GetFileName()), "b.tar.gz");
    EXPECT_EQ(S(a.GetName()), "b.tar");
    EXPECT_EQ(S(a.GetExtension()), ".gz");
    // The dot belongs to the directory, so the file has no extension.
    ZQ_TURL b = U("svc://h/a.d/b");
    EXPECT_EQ(S(b.GetName()), "b");
    EXPECT_EQ(S(b.GetExtension()), "");
    // A name that begins with its only dot is all extension, and the name part is empty.
    ZQ_TURL c = U("svc://h/.profile");
    EXPECT_EQ(S(c.GetName()), "");
    EXPECT_EQ(S(c.GetExtension()), ".profile");

    // The new extension may come with or without its leading dot and the result has one dot either
    // way. A second dot, as in "t.if", is refused, since reading it back would give only ".if".
    ZQ_TURL t = U("svc://h/a/b.txt");
    t.SetExtension(ZQ_TString("tif"));
    EXPECT_EQ(S(t.GetPath()), "a/b.tif");
    t.SetExtension(ZQ_TString(".png"));
    EXPECT_EQ(S(t.GetPath()), "a/b.png");
    EXPECT_EQ(Raised([&] { t.SetExtension(ZQ_TString("t.if")); }), "ZQ_EIllegalURLExtension");
    ZQ_TURL one = U("svc://h/b.txt");
    one.SetExtension(ZQ_TString("tif"));
    EXPECT_EQ(S(one.GetPath()), "/b.tif");
    EXPECT_EQ(S(one.GetText()), "svc://h//b.tif");

    // SetName leaves the extension alone, SetFileName replaces both, and SetDirectory keeps the
    // file name. The steps build on each other, so their order matters.
    t.SetName(ZQ_TString("n"));
    EXPECT_EQ(S(t.GetPath()), "a/n.png");
    t.SetFileName(ZQ_TString("f.x"));
    EXPECT_EQ(S(t.GetPath()), "a/f.x");
    t.SetDirectory(ZQ_TString("d/e"));
    EXPECT_EQ(S(t.GetPath()), "d/e/f.x");
    // A slash would add a directory level, so it is refused in a name as well as in a file name.
    EXPECT_EQ(Raised([&] { t.SetFileName(ZQ_TString("a/b")); }), "ZQ_EIllegalURLFileName");
    EXPECT_EQ(Raised([&] { t.SetName(ZQ_TString("a/b")); }), "ZQ_EIllegalURLFileName");

    // An empty path has no last part to replace or remove, hence the same exception for both
    // calls.
    ZQ_TURL empty = U("svc://h/");
    EXPECT_EQ(Raised([&] { empty.SetFileName(ZQ_TString("x")); }), "ZQ_EURLTopReached");
    EXPECT_EQ(Raised([&] { empty.GetParent(); }), "ZQ_EURLTopReached");
    EXPECT_EQ(S(U("svc://h/a").GetParent().GetPath()), "");
    // The child is joined first and normalised afterwards: "a/b/c/../d/./e" becomes "a/b/d/e".
    EXPECT_EQ(S(U("svc://h/a/b").GetChild(ZQ_TString("c/../d/./e")).GetPath()), "a/b/d/e");
}

TEST(URL, ResolvesRelativeTexts)
{
    // The base counts as a folder. "../c" removes "b", and "c/./d" goes below it.
    const ZQ_TURL base = U("file://h/a/b");
    EXPECT_EQ(S(ZQ_TURL(base, ZQ_TString("../c")).GetText()), "file://h/a/c");
    EXPECT_EQ(S(ZQ_TURL(base, ZQ_TString("/x")).GetText()), "file://h/x");
    EXPECT_EQ(S(ZQ_TURL(base, ZQ_TString("c/./d")).GetText()), "file://h/a/b/c/d");
    // The last part of the base is kept even if it looks like a file name. Web browsers resolve
    // differently: they replace that part.
    EXPECT_EQ(S(ZQ_TURL(U("file://h/a/b.txt"), ZQ_TString("c.txt")).GetPath()), "a/b.txt/c.txt");
    EXPECT_EQ(Raised([] { ZQ_TURL(U("file://h/"), ZQ_TString("/x")); }), "ZQ_EURLTopReached");
}

TEST(URL, GivesRelativePaths)
{
    // Equal paths give "." and a target below gives just the rest. Otherwise there is one "../"
    // for each part left behind: from "a/b" to "a/c/d" one step up, then "c/d". Without a common
    // first part the result starts with a slash and counts from the top.
    const struct
    {
        const char* from;
        const char* to;
        const char* result;
    } cases[] = {
        // clang-format off
        {"a/b", "a/b", "."},          {"a/b", "a/b/c/d", "c/d"}, {"a/b/c", "a/b/d", "../d"},
        {"a/b/c", "a/b", "../"},      {"a/b", "a/c/d", "../c/d"}, {"x/y", "a/b", "/a/b"},
        // clang-format on
        {"a/b", "a/b/", "."},
    };
    for (const auto& c : cases) {
        ZQ_TURL from = U("file://h/x");
        from.SetPath(ZQ_TString(c.from));
        ZQ_TURL to = U("file://h/x");
        if (std::string(c.to) == "a/b/")
            to.SetPath(ZQ_TString("a/b"));
        else
            to.SetPath(ZQ_TString(c.to));
        EXPECT_EQ(S(from.GetRelativePath(to)), c.result) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(Raised([] { U("file://h/abc").GetRelativePath(U("file://h/abd")); }), "ZQ_EURLIsNoRelative");
    // Scheme and host are compared without regard to case, but a different port, as in the next
    // check, makes the URLs unrelated.
    EXPECT_EQ(S(U("file://h/a/b").GetRelativePath(U("FILE://H/a/c/d"))), "../c/d");
    EXPECT_EQ(Raised([] { U("file://h/a").GetRelativePath(U("file://h:1/a")); }), "ZQ_EURLIsNoRelative");
}

TEST(URL, ComparesAndContains)
{
    // The drive goes in through SetPath, because the parser would refuse its bare colon.
    ZQ_TURL a = U("file://PC1/X");
    a.SetPath(ZQ_TString("c:/X"));
    ZQ_TURL b = U("file://pc1/X");
    b.SetPath(ZQ_TString("C:/X"));
    EXPECT_TRUE(a == b);
    // Equal URLs hash alike, whatever the case of host, scheme and drive.
    EXPECT_EQ(a.Hash(0), b.Hash(0));
    // Repeated with another seed, so that the match does not hang on the seed 0.
    EXPECT_EQ(a.Hash(5), b.Hash(5));
    // Only the drive letter ignores case; "X" and "x" after it are different files.
    ZQ_TURL c = b;
    c.SetPath(ZQ_TString("C:/x"));
    EXPECT_TRUE(b != c);
    // Parameters are compared as text and not decoded, so "1" and "%31" differ although they mean
    // the same value.
    EXPECT_TRUE(U("file://pc1/a?x=1") != U("file://pc1/a?x=%31"));
    EXPECT_TRUE(U("file://pc1/a?x=1") == U("FILE://pc1/a?x=1"));
    EXPECT_EQ(U("file://pc1/a?x=1").Hash(3), U("FILE://PC1/a?x=1").Hash(3));
    EXPECT_NE(U("file://pc1/a").Hash(3), U("file://pc1/A/b").Hash(3));

    // A drive contains what lies below it, whatever the case of its letter.
    ZQ_TURL drive = U("file://h/x");
    drive.SetPath(ZQ_TString("C:"));
    ZQ_TURL below = U("file://h/x");
    below.SetPath(ZQ_TString("c:/dir/f"));
    EXPECT_TRUE(drive.Contains(below));
    EXPECT_TRUE(below.IsWithin(drive));
    // Containment goes by whole parts: "bc" merely begins with "b".
    EXPECT_FALSE(U("file://h/a/b").Contains(U("file://h/a/bc")));
    // The first part is compared without regard to case, deeper parts exactly, which is why "a/B"
    // below does not contain "a/b/x".
    EXPECT_TRUE(U("file://h/DATA").Contains(U("file://h/data/x")));
    EXPECT_FALSE(U("file://h/a/B").Contains(U("file://h/a/b/x")));
    // An empty path contains everything on its own host and nothing on another.
    EXPECT_TRUE(U("file://h/").Contains(U("file://h/any/thing")));
    EXPECT_FALSE(U("file://h/").Contains(U("file://g/any")));
}

TEST(URL, KeepsThePasswordOutOfThePrintedFormOnly)
{
    ZQ_TURL u = U("svc://user:s3cret@h:9/p?q=1");
    // Print is the form for logs and messages: the user stays, the password and its colon are
    // dropped.
    std::ostringstream printed;
    u.Print(printed);
    EXPECT_EQ(printed.str(), "svc://user@h:9/p?q=1");

    // The human-readable form is read back: the password goes with it.
    ZQ_TMemoryStream memory;
    ZQ_THumanReadableStream stream(&memory);
    stream << u;
    // Built with an explicit length, because the memory is not known to end with a zero.
    const std::string hr(reinterpret_cast<const char*>(memory.GetData()), memory.GetSize());
    EXPECT_EQ(hr, "ZQ_TURL { \"svc://user:s3cret@h:9/p?q=1\" }");
    // Writing left the position at the end; reading has to start from the beginning.
    memory.Seek(0);
    ZQ_THumanReadableStream reading(&memory);
    ZQ_TURL read;
    reading >> read;
    EXPECT_EQ(S(read.GetPassword()), "s3cret");
    EXPECT_TRUE(read == u);

    // The packed form is what peers need: the password travels.
    __ZQ_INITIALIZATION_FUNCTION_zqtypes__();
    TestPacking out;
    // The cast makes the overload for packable objects the one that is called, so the class name
    // goes out with the fields.
    out.Pack(static_cast<const ZQ_IPackable&>(u));
    TestPacking in(out.Bytes());
    // UnpackObject creates an object of the class named in the data, and the caller owns it. The
    // class has to be registered by then, or a ZQ_TUnknown holder would come back and the cast
    // below would fail.
    std::unique_ptr<ZQ_IPackable> back(in.UnpackObject());
    ASSERT_NE(back, nullptr);
    const ZQ_TURL* url = zq_cast<ZQ_TURL>(back.get());
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(S(url->GetPassword()), "s3cret");
    EXPECT_TRUE(*url == u);
    EXPECT_TRUE(url->Equals(u));
}

TEST(URL, PacksInTheWireForm)
{
    __ZQ_INITIALIZATION_FUNCTION_zqtypes__();
    // The port has four different bytes, so a wrong byte order would be noticed.
    ZQ_TURL u(ZQ_TString("f"), ZQ_TString("h"), ZQ_TString("p"), ZQ_TString(""), 0x01020304u);
    TestPacking out;
    out.Pack(static_cast<const ZQ_IPackable&>(u));
    const std::vector<uint8_t> bytes = out.Bytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], 67);
    // The port: tag 7 and four big-endian bytes, after four strings.
    const std::vector<uint8_t> port = {7, 1, 2, 3, 4};
    // The sequence is searched for rather than expected at a fixed offset, since the strings
    // before it vary in length.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), port.begin(), port.end()), bytes.end());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), uint8_t(65)), 6);

    // A peer's path travels as stored: unpacking does not normalise it.
    TestPacking in(bytes);
    ZQ_TURL back;
    // Fills an existing object, unlike UnpackObject, which creates one.
    in.Unpack(static_cast<ZQ_IPackable&>(back));
    EXPECT_EQ(back.GetPort(), 0x01020304u);
    EXPECT_EQ(S(back.GetPath()), "p");
}

TEST(URL, ReadsTheHumanReadableBody)
{
    // Blanks inside the braces are free. The word "local", with a small or capital first letter,
    // announces a local file name, which is turned into a "file" URL; "FILE" is no such word.
    const struct
    {
        const char* text;
        bool ok;
    } cases[] = {
        {"ZQ_TURL { \"svc://h/x\" }", true},    {"ZQ_TURL {   \"svc://h/x\"   }", true},
        {"ZQ_TURL { local \"/tmp/x\" }", true}, {"ZQ_TURL { Local \"/tmp/x\" }", true},
        {"ZQ_TURL { FILE \"/tmp/x\" }", false},
    };
    for (const auto& c : cases) {
        ZQ_TMemoryStream memory;
        // Only the characters are written, without the terminating zero. Memory and stream are new
        // for each case, so a failed read cannot disturb the next one.
        memory.Write(c.text, uint32_t(std::strlen(c.text)));
        memory.Seek(0);
        ZQ_THumanReadableStream stream(&memory);
        ZQ_TURL u;
        if (c.ok) {
            stream >> u;
            // The expected scheme follows from the text: cases with a quoted URL contain "svc",
            // the local ones must end up as "file".
            EXPECT_EQ(S(u.GetScheme()), std::string(c.text).find("svc") != std::string::npos ? "svc" : "file")
                << c.text;
        } else {
            EXPECT_EQ(Raised([&] { stream >> u; }), "ZQ_EHRSyntaxError") << c.text;
        }
    }
}

TEST(URL, ScansOneLine)
{
    std::istringstream in("svc://h/a\nsvc://h/b\n");
    ZQ_TURL u;
    // Scan takes one line and its line end from the stream, so the second call starts at the
    // second URL.
    u.Scan(in);
    EXPECT_EQ(S(u.GetPath()), "a");
    u.Scan(in);
    EXPECT_EQ(S(u.GetPath()), "b");
}

} // namespace
