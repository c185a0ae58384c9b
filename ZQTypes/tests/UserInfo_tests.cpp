// User information: comparison, hashing, packed and text forms, look-ups in
// the password database.
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_tuserinfo.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <sstream>

namespace {

// Checks ZQ_TUserInfo as a key, as text, as packed bytes and as the result of a look-up. Each test
// builds its own objects, so they can run in any order. Packed data goes through two TestPacking
// objects, one that collects the bytes and one that reads them back. The look-up tests depend on
// the machine: they ask the password database themselves and compare its answer with what the
// class reports.
std::string Printed(const ZQ_TUserInfo& u)
{
    std::ostringstream s;
    u.Print(s);
    return s.str();
}

TEST(UserInfo, ComparesAndHashesWithoutRegardToCase)
{
    ZQ_TUserInfo a(ZQ_TString("Anna"), ZQ_TString("OFFICE"));
    ZQ_TUserInfo b(ZQ_TString("anna"), ZQ_TString("office"));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    // Objects that compare equal have to hash alike for the same shift, or a hashed container
    // would miss them.
    EXPECT_EQ(a.Hash(0), b.Hash(0));
    EXPECT_EQ(a.Hash(3), b.Hash(3));
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a == ZQ_TUserInfo(ZQ_TString("anna"), ZQ_TString("home")));
    EXPECT_FALSE(a.Equals(ZQ_TString("Anna")));
    // Full name and comment do not count.
    ZQ_TUserInfo c(a);
    c.FullName() = ZQ_TString("Anna A.");
    EXPECT_TRUE(c == b);

    // The entry is stored under Anna@OFFICE and looked up as anna@office, which works only while
    // hash and equality agree on ignoring case.
    ZQ_TDict d;
    d.Set(a, ZQ_TAny(int32_t(7)));
    ASSERT_NE(d.Find(b), nullptr);
    EXPECT_EQ(d.Find(b)->ToInt32(), 7);
}

TEST(UserInfo, PrintsNameAndDomain)
{
    EXPECT_EQ(Printed(ZQ_TUserInfo(ZQ_TString("anna"), ZQ_TString())), "anna");
    EXPECT_EQ(Printed(ZQ_TUserInfo(ZQ_TString("anna"), ZQ_TString("OFFICE"))), "anna@OFFICE");
}

TEST(UserInfo, TextFormSplitsAtTheFirstAt)
{
    // For "a@b@c" the user is "a" and the rest, "b@c", is the domain, later at signs included.
    // Without an at sign the whole text is the user name, and a leading one gives an empty user.
    struct Case
    {
        const char* text;
        const char* user;
        const char* domain;
    } cases[] = {
        {"anna@office", "anna", "office"},
        {"a@b@c", "a", "b@c"},
        {"anna", "anna", ""},
        {"@dom", "", "dom"},
    };
    for (const Case& c : cases) {
        ZQ_TUserInfo u = ZQ_TUserInfo::FromText(ZQ_TString(c.text));
        EXPECT_STREQ(u.UserName().ToUTF8(), c.user) << c.text;
        EXPECT_STREQ(u.Domain().ToUTF8(), c.domain) << c.text;
        EXPECT_TRUE(u.FullName().IsEmpty());
    }
    ZQ_TUserInfo full(ZQ_TString("x"), ZQ_TString("y"));
    // The comment is set to show that the text form drops it: the object read back still equals
    // the first one, because equality ignores the comment.
    full.Comment() = ZQ_TString("c");
    ZQ_TUserInfo back = ZQ_TUserInfo::FromText(full.ToText());
    EXPECT_TRUE(back == full);
    EXPECT_TRUE(back.Comment().IsEmpty());
    EXPECT_STREQ(ZQ_TUserInfo(ZQ_TString("x"), ZQ_TString()).ToText().ToUTF8(), "x");
}

TEST(UserInfo, PacksAllFourFields)
{
    ZQ_TUserInfo u(ZQ_TString("anna"), ZQ_TString("office"));
    u.FullName() = ZQ_TString("Anna Ö");
    u.Comment() = ZQ_TString("room 4");
    TestPacking p;
    u.Pack(p);
    TestPacking q(p.Bytes());
    ZQ_TUserInfo v;
    v.Unpack(q);
    // Unpack has to consume exactly what Pack wrote; a byte too few or too many would misplace
    // whatever follows in the same packing.
    EXPECT_EQ(q.Position(), p.Bytes().size());
    // The fields are compared one by one, since comparing the whole objects would pass with a lost
    // full name or comment.
    EXPECT_TRUE(v.UserName() == u.UserName());
    EXPECT_TRUE(v.Domain() == u.Domain());
    EXPECT_TRUE(v.FullName() == u.FullName());
    EXPECT_TRUE(v.Comment() == u.Comment());
    std::unique_ptr<ZQ_IPackable> clone(u.Clone());
    EXPECT_TRUE(clone->Equals(u));
}

TEST(UserInfo, CurrentUserComesFromThePasswordDatabase)
{
    passwd* pw = getpwuid(geteuid());
    ZQ_TUserInfo me = ZQ_TUserInfo::CurrentUser();
    // A process can run under a user id that has no entry, as happens in containers; the user name
    // is then empty.
    if (!pw) {
        EXPECT_TRUE(me.UserName().IsEmpty());
        return;
    }
    EXPECT_STREQ(me.UserName().ToUTF8(), pw->pw_name);
    char host[256] = {};
    // The buffer starts zeroed and its last byte is withheld from the call, so the name stays
    // terminated even if it is cut.
    gethostname(host, sizeof(host) - 1);
    EXPECT_STREQ(me.Domain().ToUTF8(), host);
    EXPECT_TRUE(me.FullName().IsEmpty());

    // Starts with the name alone: the look-up has to add the local domain and the full name, which
    // CurrentUser leaves empty.
    ZQ_TUserInfo details(me.UserName(), ZQ_TString());
    details.LookUpDetails();
    EXPECT_TRUE(details.Domain() == me.Domain());
    std::string gecos = pw->pw_gecos ? pw->pw_gecos : "";
    // The full name ends at the first comma, so "Anna A.,room 4" gives "Anna A."; without a comma
    // find returns npos and substr keeps the whole text.
    EXPECT_EQ(std::string(details.FullName().ToUTF8()), gecos.substr(0, gecos.find(',')));
}

TEST(UserInfo, LookUpFailures)
{
    ZQ_TUserInfo empty;
    EXPECT_THROW(empty.LookUpDetails(), ZQ_ENoSuchUser);
    ZQ_TUserInfo nobody(ZQ_TString("no-such-user-zq-4711"), ZQ_TString());
    try {
        nobody.LookUpDetails();
        FAIL();
    } catch (const ZQ_ENoSuchUser& e) {
        // The recorded raise line tells the two failures apart: 250 for an unknown account without
        // a domain, 263 for one in another domain.
        EXPECT_EQ(e.GetLine(), 250);
    }
    // Accounts of another domain come from the name service or not at all.
    ZQ_TUserInfo elsewhere(ZQ_TString("no-such-user-zq-4711"), ZQ_TString("OTHERDOMAIN"));
    try {
        elsewhere.LookUpDetails();
        FAIL();
    } catch (const ZQ_ENoSuchUser& e) {
        EXPECT_EQ(e.GetLine(), 263);
    }
    if (getpwnam("root")) {
        ZQ_TUserInfo root(ZQ_TString("root"), ZQ_TString("OTHERDOMAIN"));
        // An account that the name service knows is accepted under a foreign domain, and that
        // domain is kept.
        EXPECT_NO_THROW(root.LookUpDetails());
        EXPECT_STREQ(root.Domain().ToUTF8(), "OTHERDOMAIN");
    }
    // A built-in account only gets the machine's name as its domain.
    ZQ_TUserInfo builtin(ZQ_TString("no-such-user-zq-4711"), ZQ_TString("BuiltIn"));
    builtin.FullName() = ZQ_TString("kept");
    // The name has no account, yet nothing is raised: the built-in domain is matched in mixed case
    // and the details stay as they were.
    builtin.LookUpDetails();
    EXPECT_TRUE(builtin.Domain() == ZQ_TUserInfo::LocalDomain().ToUpper());
    EXPECT_STREQ(builtin.FullName().ToUTF8(), "kept");
}

} // namespace

#include "TextForm.h"

namespace {

TEST(UserInfo, HumanReadableFormIsOneQuotedText)
{
    ZQ_TUserInfo u(ZQ_TString("anna"), ZQ_TString("office"));
    u.FullName() = ZQ_TString("Anna A.");
    const std::string text = TextOf(u);
    EXPECT_EQ(text, "ZQ_TUserInfo { \"anna@office\" }");
    std::unique_ptr<ZQ_IHumanReadable> back(ObjectOf(text));
    // The cast gives null if the text produced an object of another class, so the test stops
    // before using it.
    auto* read = zq_cast<ZQ_TUserInfo>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == u);
    EXPECT_TRUE(read->FullName().IsEmpty());
    std::unique_ptr<ZQ_IHumanReadable> three(ObjectOf("ZQ_TUserInfo { \"a@b@c\" }"));
    EXPECT_STREQ(zq_cast<ZQ_TUserInfo>(three.get())->Domain().ToUTF8(), "b@c");
    EXPECT_EQ(TextOf(ZQ_TUserInfo(ZQ_TString("solo"), ZQ_TString())), "ZQ_TUserInfo { \"solo\" }");
}

} // namespace
