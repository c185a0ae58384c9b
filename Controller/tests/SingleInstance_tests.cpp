/*
 * Checks that one running copy of a program file holds a lock and listens on a local socket, and
 * that open requests sent to it arrive intact. The lock and socket paths both derive from a
 * process-wide program identity, which must therefore be set before anything is acquired or sent.
 * The fixture gathers what Application::_messageFromUniqueWindow emits in one list, and the tests
 * compare that list with what they sent. Messages through the socket arrive only while the event
 * loop runs, so those tests pump events before looking; blocks handed directly to a UniqueWindow
 * are expected at once.
 */
#include "Controller/Application.h"
#include "AppServices/SingleInstance.h"
#include "AppServices/tests/EventLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Each test claims an identity of its own and gives it up again.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        releaseSingleInstance();
        static int n = 0;
        // The process id keeps test programs running side by side apart, the counter the tests
        // within one program.
        setProgramIdentity(QStringLiteral("/opt/test-%1-%2/ChromacoreAssistant").arg(::getpid()).arg(++n));
        connection = QObject::connect(Application::instance(), &Application::_messageFromUniqueWindow,
                                      [this](const QString& m) { received << m; });
    }
    void TearDown() override
    {
        // The lambda captures this fixture while the Application object lives on, so a connection
        // left in place would call into a destroyed test.
        QObject::disconnect(connection);
        releaseSingleInstance();
    }
    QStringList received;
    QMetaObject::Connection connection;
};

// The order matters: mapping backslashes first would turn "a\b" into "a/|b" and the doubling would
// then make it "a//|b".
TEST(SingleInstanceName, DoublesSlashesThenMapsBackslashes)
{
    EXPECT_EQ(singleInstanceName("a/b"), "a//b");
    EXPECT_EQ(singleInstanceName("a\\b"), "a/|b");
    EXPECT_EQ(singleInstanceName("C:\\Tools\\app.exe"), "C:/|Tools/|app.exe");
}

TEST_F(SingleInstanceTest, CopiesInDifferentFoldersHaveTheirOwnLock)
{
    setProgramIdentity("/opt/a/ChromacoreAssistant");
    const QString a = singleInstanceBasePath();
    setProgramIdentity("/opt/b/ChromacoreAssistant");
    EXPECT_NE(a, singleInstanceBasePath());
    setProgramIdentity("/opt/a/ChromacoreAssistant");
    EXPECT_EQ(a, singleInstanceBasePath());
}

// Started by "bin/ChromacoreAssistant" from two checkouts, the programs are
// two; the same file by any of its paths is one.
TEST_F(SingleInstanceTest, OneProgramFileHasOneIdentityHoweverItIsNamed)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    // Canonical, because the temporary folder may itself be reached through a link and the
    // identities are compared as strings.
    const QString root = QFileInfo(top.path()).canonicalFilePath();
    for (const char* checkout : {"/a/bin", "/b/bin"}) {
        ASSERT_TRUE(QDir().mkpath(root + checkout));
        QFile program(root + checkout + "/ChromacoreAssistant");
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(root + "/a/bin/ChromacoreAssistant", root + "/linked"));
    const QString here = QDir::currentPath();
    const auto identityFrom = [&](const QString& folder, const QString& path) {
        EXPECT_TRUE(QDir::setCurrent(root + folder));
        setProgramIdentity(path);
        QDir::setCurrent(here);
        // Read only after the old folder is restored, so a relative path must have been resolved
        // when it was set.
        return programIdentity();
    };
    const QString a = QFileInfo(root + "/a/bin/ChromacoreAssistant").canonicalFilePath();
    // clang-format off
    const struct { const char* folder; QString path; bool isA; } cases[] = {
        {"/a", "bin/ChromacoreAssistant", true},
        {"/a/bin", "../bin/./ChromacoreAssistant", true},
        {"/b", root + "/a/bin/ChromacoreAssistant", true},
        {"/b", root + "/linked", true},
        {"/b", "bin/ChromacoreAssistant", false},
        {"/a", "bin/ChromacoreAssistant", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.path.toStdString());
        const QString identity = identityFrom(c.folder, c.path);
        EXPECT_EQ(identity == a, c.isA) << identity.toStdString();
        EXPECT_TRUE(QFileInfo(identity).isAbsolute());
    }
    EXPECT_EQ(identityFrom("/b", "bin/ChromacoreAssistant"), root + "/b/bin/ChromacoreAssistant");
    // A path with no file behind it is still made absolute.
    EXPECT_EQ(identityFrom("/b", "gone/./ChromacoreAssistant"), root + "/b/gone/ChromacoreAssistant");
}

TEST_F(SingleInstanceTest, FirstInstanceListensPrivatelyAndGetsOpenRequests)
{
    ASSERT_TRUE(acquireSingleInstance());
    ASSERT_NE(singleInstanceMutex(), nullptr);
    const QFileInfo socket(singleInstanceBasePath() + ".sock");
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // The folder is checked only for others' read and search rights; the group's are left open.
    EXPECT_EQ(QFileInfo(QFileInfo(socket).absolutePath()).permissions() & (QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());

    sendToRunningInstance(Application::buildOpenMessage({"/jobs/a^b.pdf", "/jobs/c d.pdf"}));
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    processEventsFor(50); // a second message would come now
    ASSERT_EQ(received.size(), 1);
    // A caret in a path is doubled and "^0" ends each path, so "a^b.pdf" travels as "a^^b.pdf^0".
    EXPECT_EQ(received[0], "OPEN /jobs/a^^b.pdf^0/jobs/c d.pdf^0");
    EXPECT_EQ(Application::instance()->pendingFilesToOpen(), (QStringList{"/jobs/a^b.pdf", "/jobs/c d.pdf"}));
}

TEST_F(SingleInstanceTest, SecondInstanceIsRefusedWhileTheNameIsHeld)
{
    QLockFile other(singleInstanceBasePath() + ".lock");
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_FALSE(acquireSingleInstance());
    EXPECT_EQ(singleInstanceMutex(), nullptr);
    sendToRunningInstance("OPEN x^0"); // nobody listens: nothing happens
    processEventsFor(50);
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(SingleInstanceTest, DropsForeignAndOversizedMessages)
{
    ASSERT_TRUE(acquireSingleInstance());
    auto sendRaw = [](const QByteArray& frame) {
        QLocalSocket s;
        s.connectToServer(singleInstanceBasePath() + ".sock");
        ASSERT_TRUE(s.waitForConnected(1000));
        s.write(frame);
        s.waitForBytesWritten(1000);
        // The listener runs on this same thread, so it needs the event loop to read the frame
        // before the socket is dropped.
        processEventsFor(100);
        s.abort();
    };
    // A frame is a four-byte little-endian byte count, the UTF-16 text and a two-byte terminator,
    // which the count includes.
    auto frameOf = [](const QString& text, quint32 declared) {
        QByteArray f(4, '\0');
        qToLittleEndian<quint32>(declared, f.data());
        f.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        f.append(2, '\0');
        return f;
    };
    // The count is right here, 17 characters * 2 + 2 = 36, so only the text can be the reason for
    // dropping it.
    sendRaw(frameOf("DELETE everything", 36));
    // Announces far more than the 18 bytes that follow.
    sendRaw(frameOf("OPEN x^0", 0x7FFFFFF0));
    // One byte, too short even for the count.
    sendRaw(QByteArray("\x03"));
    processEventsFor(100);
    EXPECT_TRUE(received.isEmpty());
    // A good message still gets through, so the bad frames have not stopped the listener.
    sendToRunningInstance("OPEN ok^0");
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    processEventsFor(50);
    EXPECT_EQ(received, QStringList{"OPEN ok^0"});
}

TEST_F(SingleInstanceTest, DataBlocksAreReadUpToTheirSize)
{
    UniqueWindow window("title");
    // Starts at a nonzero value so that the 0 expected below proves it was written.
    long result = 7;
    const char16_t empty[] = {0};
    EXPECT_TRUE(window.copyDataEvent(empty, 2, &result));
    EXPECT_EQ(result, 0);
    const char16_t unterminated[] = {u'O', u'P', u'E', u'N', u' ', u'a', u'b', u'c'};
    // The size is in bytes: 12 covers "OPEN a", which is still delivered although the call returns
    // false.
    EXPECT_FALSE(window.copyDataEvent(unterminated, 12, nullptr)); // 6 units, no terminator
    const char16_t early[] = {u'x', 0, u'y', 0};
    // Reading ends at the first zero unit, so "y" is ignored although the size covers it.
    window.copyDataEvent(early, 8, &result);
    EXPECT_EQ(received, (QStringList{"", "OPEN a", "x"}));
}

} // namespace
