#include "Peers/WorkflowServer/WorkflowCredentials.h"
#include "Peers/WorkflowServer/WorkflowSite.h"
#include "ZQMWare/zqm_exceptions.h"
#include "ZQMWare/zqm_moduleinit.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_turl.h"
#include "ZQTypes/zq_tuserinfo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace {

class Environment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_ZQMWare__()); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/workflow-server-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ZQ_TAny logon(ZQM_TClient& client, const char* user, const char* password)
{
    ZQ_TDict request;
    request.Set("M", ZQ_TAny(ZQ_TString("Logon")));
    request.Set("P1", ZQ_TAny(ZQ_TString(user)));
    request.Set("P2", ZQ_TAny(ZQ_TString(password)));
    for (const char* key : {"P3", "P4", "P5", "P6", "P7"})
        request.Set(key, ZQ_TAny(ZQ_TString("*")));
    return client.Call(request);
}

std::string userNameOf(const ZQ_TAny& reply)
{
    const auto* info = zq_cast<ZQ_TUserInfo>(reply.GetObject());
    return info ? info->UserName().ToUTF8() : std::string("<not a user>");
}

class WorkflowServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WorkflowCredentials::AddUser(m_folder.file("users"), "anna@127.0.0.1", "s3cret"));
        WorkflowServer::Settings settings;
        settings.credentialsFile = m_folder.file("users");
        settings.cmsRoot = "/srv/colour/cms";
        settings.dgcRoot = "/srv/colour/dgc";
        m_site = std::make_unique<WorkflowSite>(settings);
    }
    void TearDown() override { m_site.reset(); }

    std::unique_ptr<ZQM_TClient> service(const char* name)
    {
        return std::make_unique<ZQM_TClient>(ZQ_TString("127.0.0.1"), ZQ_TString(name), 0, 0);
    }

    TempFolder m_folder;
    std::unique_ptr<WorkflowSite> m_site;
};

} // namespace

TEST(WorkflowCredentials, ChecksPasswordsAgainstDerivedKeysOnly)
{
    TempFolder folder;
    const std::string path = folder.file("users");
    ASSERT_TRUE(WorkflowCredentials::AddUser(path, "anna@host", "s3cret"));
    ASSERT_TRUE(WorkflowCredentials::AddUser(path, "bert@host", ""));
    EXPECT_EQ(readAll(path).find("s3cret"), std::string::npos);
    struct stat info
    {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    WorkflowCredentials credentials;
    ASSERT_TRUE(credentials.Load(path));
    EXPECT_EQ(credentials.Count(), 2u);
    struct Case
    {
        const char* user;
        const char* password;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {"anna@host", "s3cret", true},   {"anna@host", "S3cret", false}, {"anna@host", "", false},
        {"anna", "s3cret", false},       {"bert@host", "", true},        {"carl@host", "s3cret", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(credentials.Check(c.user, c.password), c.accepted) << c.user << " / " << c.password;
}

TEST(WorkflowCredentials, RefusesMalformedListsAndNames)
{
    TempFolder folder;
    const char* const bad[] = {
        "anna@host:10000:00ff\n", // too few fields
        "anna@host:0:00ff:00\n",  // no iterations
        "anna@host:10:zz:00\n",   // not hex
        "anna@host:10:00:0011\n", // key of the wrong length
    };
    for (const char* text : bad) {
        std::ofstream(folder.file("users")) << text;
        WorkflowCredentials credentials;
        EXPECT_FALSE(credentials.Load(folder.file("users"))) << text;
        EXPECT_EQ(credentials.Count(), 0u);
    }
    WorkflowCredentials missing;
    EXPECT_FALSE(missing.Load(folder.file("none")));
    EXPECT_FALSE(WorkflowCredentials::AddUser(folder.file("users2"), "", "x"));
    EXPECT_FALSE(WorkflowCredentials::AddUser(folder.file("users2"), "a:b", "x"));
    EXPECT_FALSE(WorkflowCredentials::AddUser(folder.file("users2"), "a\nb", "x"));
}

TEST_F(WorkflowServerTest, LogsOnAListedUserAndKnowsHimOnThatConnectionOnly)
{
    auto client = service("LogonServer");
    EXPECT_THROW(client->Invoke("CurrentID"), ZQ_ENoSuchUser);
    EXPECT_EQ(userNameOf(logon(*client, "anna@127.0.0.1", "s3cret")), "anna@127.0.0.1");
    const ZQ_TAny current = client->Invoke("CurrentID");
    EXPECT_EQ(userNameOf(current), "anna@127.0.0.1");
    EXPECT_EQ(zq_cast<ZQ_TUserInfo>(current.GetObject())->Domain().ToUTF8(), std::string("127.0.0.1"));
    EXPECT_TRUE(client->Invoke("SetApplicationName", ZQ_TAny(ZQ_TString("Chromaplan"))).ToBool());
    EXPECT_EQ(m_site->Server().ApplicationNames(), std::vector<std::string>{"Chromaplan"});

    auto other = service("LogonServer");
    EXPECT_THROW(other->Invoke("CurrentID"), ZQ_ENoSuchUser);
    EXPECT_EQ(m_site->Server().AcceptedLogons(), 1);
}

TEST_F(WorkflowServerTest, RefusesWrongPasswordsUnknownUsersAndBadArguments)
{
    auto client = service("LogonServer");
    EXPECT_THROW(logon(*client, "anna@127.0.0.1", "wrong"), ZQ_ENotLoggedOn);
    EXPECT_THROW(logon(*client, "anna", "s3cret"), ZQ_ENotLoggedOn);
    EXPECT_THROW(logon(*client, "nobody@127.0.0.1", "s3cret"), ZQ_ENotLoggedOn);
    EXPECT_THROW(logon(*client, std::string(300, 'a').c_str(), "s3cret"), ZQ_EIllegalCast);
    EXPECT_THROW(client->Invoke("Logon", ZQ_TAny(int32_t(5)), ZQ_TAny(ZQ_TString("x"))), ZQ_EIllegalCast);
    EXPECT_THROW(client->Invoke("SetApplicationName", ZQ_TAny(ZQ_TString("Chromaplan"))), ZQ_ENotLoggedOn);
    EXPECT_THROW(client->Invoke("CurrentID"), ZQ_ENoSuchUser);
    EXPECT_EQ(m_site->Server().RefusedLogons(), 3);
    // The service goes on answering after the refusals.
    EXPECT_EQ(userNameOf(logon(*client, "anna@127.0.0.1", "s3cret")), "anna@127.0.0.1");
}

TEST_F(WorkflowServerTest, ApplicationNameFailureTravelsAsAnException)
{
    auto client = service("LogonServer");
    logon(*client, "anna@127.0.0.1", "s3cret");
    m_site->Server().SetApplicationNameFails(true);
    EXPECT_THROW(client->Invoke("SetApplicationName", ZQ_TAny(ZQ_TString("Chromaplan"))), ZQM_EException);
}

TEST_F(WorkflowServerTest, FileServiceAnswersTheTwoRootsAsFileUrls)
{
    auto client = service("Dvx");
    struct Case
    {
        const char* name;
        const char* local;
    };
    for (const Case& c : {Case{"zq_data_cms", "/srv/colour/cms"}, Case{"zq_data_dgc", "/srv/colour/dgc"}}) {
        const ZQ_TAny reply = client->Invoke("GetRootDirectory", ZQ_TAny(ZQ_TString(c.name)));
        const auto* url = zq_cast<ZQ_TURL>(reply.GetObject());
        ASSERT_NE(url, nullptr) << c.name;
        EXPECT_EQ(std::string(url->GetScheme().ToUTF8()), "file");
        EXPECT_EQ(std::string(url->GetLocalFileName().ToUTF8()), c.local);
    }
    EXPECT_THROW(client->Invoke("GetRootDirectory", ZQ_TAny(ZQ_TString("zq_data_other"))), ZQ_ENoMatchingDictKey);
}

TEST(WorkflowSite, RefusesToStartWithoutAUserList)
{
    WorkflowServer::Settings settings;
    settings.credentialsFile = "/nonexistent/users";
    EXPECT_THROW(WorkflowSite site(settings), std::runtime_error);
    EXPECT_EQ(ZQM_TClient::GetLocatorPort(), ZQM_TClient::kDefaultLocatorPort);
}
