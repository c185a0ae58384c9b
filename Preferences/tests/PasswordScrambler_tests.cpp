/*
 * Pins the byte format of scrambled passwords and the handling of their key. A scrambled value is
 * a version byte, a flags byte and then chained bytes: a random byte, an optional checksum or
 * hash, and the text, each XORed with a key byte and the chained byte before it. The stored text
 * is that value in Base64 behind "0#". The free functions take their key from a file, which a test
 * writes first or lets the first scramble make; a PasswordScrambler is given its key directly. The
 * random byte source is static, so the fixture resets it after each test.
 */
#include "Preferences/PasswordScrambler.h"

#include "PreferencesTestStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Same key as the file text "0102030405060708". The chain uses its lowest byte first: 08, 07, and
// so on to 01, then 08 again.
constexpr std::uint64_t kTestKey = 0x0102030405060708ULL;

class PasswordScramblerTest : public PreferencesTest
{
protected:
    void TearDown() override
    {
        // The source outlives the test that set it; left in place, a fixed byte would make later
        // tests draw the same value each time.
        PasswordScrambler::setRandomByteSource({});
        PreferencesTest::TearDown();
    }
    static void fixRandomByte(std::uint8_t byte)
    {
        PasswordScrambler::setRandomByteSource([byte] { return byte; });
    }
    QString keyFile() const { return dir.filePath("Vantrel/Chromaplan.key"); }
    // The ASSERT macros return from this helper only, so the calling test runs on after a failure
    // here. The default permissions, owner read and write, are the ones the key reader accepts.
    static void writePrivateFile(const QString& path, const QByteArray& text,
                                 QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    }
    void writeKeyFile(const QByteArray& text, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
    {
        writePrivateFile(keyFile(), text, permissions);
    }
};

TEST_F(PasswordScramblerTest, KnownAnswersWithTheTestKey)
{
    // The line end after the sixteen digits is accepted; other tests write the key without one.
    writeKeyFile("0102030405060708\n");
    // clang-format off
    const struct { std::uint8_t random; const char* password; const char* stored; } cases[] = {
        {0x00, "",    "0#AwIIDwk="},
        {0x5A, "abc", "0#AwJSy+iM6oo="},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Second case traced: the value is 03 02 52 CB E8 8C EA 8A. The random byte gives 5A^08 =
        // 52. Going back, 8C^E8^05 = 61, which is "a", after the two checksum bytes CB and E8.
        fixRandomByte(c.random);
        // Starts at a failure value, so the zero checked below must have been written by the call.
        int status = 1;
        EXPECT_EQ(scramblePassword(c.password, &status), c.stored) << c.password;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(unscramblePassword(c.stored, &status), c.password);
        EXPECT_EQ(status, 0);
    }
    // The number before "#" is read but plays no part.
    EXPECT_EQ(unscramblePassword("5#AwJSy+iM6oo="), "abc");
}

TEST_F(PasswordScramblerTest, MalformedStoredTextsGiveAnEmptyPasswordAndFailure)
{
    writeKeyFile("0102030405060708");
    // The longest accepted number before "#" has 31 digits; one digit more makes the whole text
    // unreadable.
    const std::string digits31(31, '1'), digits32(32, '1');
    // clang-format off
    const struct { std::string stored; bool readable; } cases[] = {
        {"#AwJSy+iM6oo=",               false},
        {"AwJSy+iM6oo=",                false},
        {"1a#AwJSy+iM6oo=",             false},
        {digits32 + "#AwJSy+iM6oo=",    false},
        {digits31 + "#AwJSy+iM6oo=",    true},
        {"",                            false},
        {"s3cret",                      false}, // a password once stored in plain letters
        {"0#",                          false},
        {"0#not base64!",               false},
        {"0#BAJSy+iM6oo=",              false}, // version 4
        {"0#AwJSz+iM6oo=",              false}, // one chained byte changed
    };
    // clang-format on
    for (const auto& c : cases) {
        // Neither 0 nor -1, so both outcomes show that status was set.
        int status = 7;
        const std::string password = unscramblePassword(c.stored, &status);
        EXPECT_EQ(status, c.readable ? 0 : -1) << c.stored;
        EXPECT_EQ(password, c.readable ? "abc" : "") << c.stored;
    }
}

TEST_F(PasswordScramblerTest, EveryChangedChainedByteIsDetected)
{
    PasswordScrambler scrambler(kTestKey);
    const QByteArray good = scrambler.encryptToByteArray(QByteArray("correct horse"));
    int undetected = 0;
    // From the chained bytes on (a flag bit the reader does not know changes
    // nothing it checks).
    for (qsizetype i = 2; i < good.size(); ++i) {
        QByteArray bad = good;
        // Unchaining XORs each byte with the one before it, so a flipped bit appears in two
        // neighbouring plain bytes, or in one if the last byte is hit. The checksum has to notice
        // either.
        bad[i] = static_cast<char>(bad[i] ^ 0x10);
        const QByteArray back = scrambler.decryptToByteArray(bad);
        if (scrambler.lastError() == PasswordScrambler::ErrorNone && back == "correct horse")
            ++undetected;
    }
    EXPECT_EQ(undetected, 0);
    // The same object reads the intact value after all those failures, so an earlier error does
    // not stick.
    EXPECT_EQ(scrambler.decryptToByteArray(good), "correct horse");
}

TEST_F(PasswordScramblerTest, FlagsFollowCompressionAndProtectionModes)
{
    PasswordScrambler scrambler(kTestKey);
    EXPECT_EQ(scrambler.encryptToByteArray(QByteArray("short")).at(1), 0x02); // never worth compressing
    const QByteArray longText(300, 'a');
    const QByteArray compressed = scrambler.encryptToByteArray(longText);
    // Flag bit 0x01 marks compressed text and 0x02 the checksum. In the default modes both are set
    // here because 300 equal letters shrink well.
    EXPECT_EQ(compressed.at(1), 0x03);
    EXPECT_EQ(scrambler.decryptToByteArray(compressed), longText);

    scrambler.setProtectionMode(PasswordScrambler::ProtectionHash);
    scrambler.setCompressionMode(PasswordScrambler::CompressionAlways);
    const QByteArray hashed = scrambler.encryptToByteArray(QByteArray("x"));
    // Bit 0x04 marks the hash, which replaces the checksum: 0x04 + 0x01 for hash and compression.
    EXPECT_EQ(hashed.at(1), 0x05);
    // Version and flags, the random byte, 20 hash bytes, then the compressed text. Always
    // compressing applies even to one letter, which grows by it.
    EXPECT_EQ(hashed.size(), 2 + 1 + 20 + qCompress(QByteArray("x"), 9).size());
    EXPECT_EQ(scrambler.decryptToByteArray(hashed), "x");

    scrambler.setProtectionMode(PasswordScrambler::ProtectionNone);
    scrambler.setCompressionMode(PasswordScrambler::CompressionNever);
    const QByteArray plain = scrambler.encryptToByteArray(QByteArray("xy"));
    EXPECT_EQ(plain.at(1), 0x00);
    // Without protection the random byte is followed directly by the text, five bytes in all.
    EXPECT_EQ(plain.size(), 2 + 1 + 2);
    EXPECT_EQ(scrambler.decryptToByteArray(plain), "xy");
}

// Automatic mode compresses only when that is strictly shorter: fifteen
// equal bytes compress to fifteen, sixteen to fifteen as well.
TEST_F(PasswordScramblerTest, AutomaticCompressionOnlyWhenStrictlyShorter)
{
    PasswordScrambler scrambler(kTestKey);
    const struct
    {
        int length;
        char flags;
    } cases[] = {{14, 0x02}, {15, 0x02}, {16, 0x03}};
    for (const auto& c : cases) {
        const QByteArray text(c.length, 'x');
        // The cases depend on this compressed length. If the zlib in use gave another one, the
        // turning point would move, so the test stops here instead of failing on the flags.
        ASSERT_EQ(qCompress(text, 9).size(), 15) << c.length;
        const QByteArray scrambled = scrambler.encryptToByteArray(text);
        EXPECT_EQ(scrambled.at(1), c.flags) << c.length;
        // Gives 19, 20 and 20 bytes: two for version and flags, one random, two of checksum, then
        // the shorter form of the text.
        EXPECT_EQ(scrambled.size(), 2 + 1 + 2 + std::min<qsizetype>(c.length, 15)) << c.length;
        EXPECT_EQ(scrambler.decryptToByteArray(scrambled), text) << c.length;
    }
}

TEST_F(PasswordScramblerTest, CompressedValueClaimingAHugeLengthIsRefused)
{
    PasswordScrambler scrambler(kTestKey);
    scrambler.setCompressionMode(PasswordScrambler::CompressionAlways);
    // With a checksum the altered header would already be caught there; without one the refusal
    // has to come from the claimed length or the decompression.
    scrambler.setProtectionMode(PasswordScrambler::ProtectionNone);
    fixRandomByte(0);
    QByteArray value = scrambler.encryptToByteArray(QByteArray("pw"));
    // Unchain, claim 4 GiB in qCompress's length header, chain again.
    const QByteArray keyParts = QByteArray::fromHex("0807060504030201");
    QByteArray plain(value.size() - 2, '\0');
    char c = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // Reverses one chain step. It needs the previous chained byte, not the previous plain one,
        // so c takes over value[i + 2] only afterwards.
        plain[i] = static_cast<char>(c ^ value[i + 2] ^ keyParts[i % 8]);
        c = value[i + 2];
    }
    // Byte 0 is the random byte; the next four are the big-endian length header, now 0xFFFFFFFF.
    plain[1] = plain[2] = plain[3] = plain[4] = static_cast<char>(0xFF);
    c = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        c = static_cast<char>(plain[i] ^ keyParts[i % 8] ^ c);
        value[i + 2] = c;
    }
    EXPECT_EQ(scrambler.decryptToByteArray(value), QByteArray());
    // Which error is reported is left open; it only must not pass as an empty password that was
    // read correctly.
    EXPECT_NE(scrambler.lastError(), PasswordScrambler::ErrorNone);
}

TEST_F(PasswordScramblerTest, SamePasswordTwiceGivesTwoTextsThatBothReadBack)
{
    const std::string password = "p\xC3\xA4ss w\xE2\x82\xACrd,=";
    // No byte is fixed here. The random byte runs through the chain, so another draw changes all
    // chained bytes: 00 in place of 5A XORs each of them with 5A.
    const std::string a = scramblePassword(password);
    std::string b;
    for (int i = 0; i < 8 && (b.empty() || b == a); ++i) // one in 256 draws the same first byte
        b = scramblePassword(password);
    EXPECT_NE(a, b);
    EXPECT_EQ(unscramblePassword(a), password);
    EXPECT_EQ(unscramblePassword(b), password);
    EXPECT_EQ(a.rfind("0#", 0), 0u);
}

TEST_F(PasswordScramblerTest, WithoutAKeyNothingIsScrambledUntilOneIsSet)
{
    PasswordScrambler scrambler;
    EXPECT_TRUE(scrambler.encryptToString(QStringLiteral("pw")).isEmpty());
    EXPECT_EQ(scrambler.lastError(), PasswordScrambler::ErrorNoKeySet);
    // Version and flags are valid here, so the missing key is what gets reported.
    EXPECT_TRUE(scrambler.decryptToByteArray(QByteArray("\x03\x02xyz", 5)).isEmpty());
    EXPECT_EQ(scrambler.lastError(), PasswordScrambler::ErrorNoKeySet);

    scrambler.setKey(kTestKey);
    fixRandomByte(0x5A);
    // The same value the key's constructor makes (the stored "abc" above).
    EXPECT_EQ(scrambler.encryptToString(QStringLiteral("abc")), QStringLiteral("AwJSy+iM6oo="));
    EXPECT_EQ(scrambler.lastError(), PasswordScrambler::ErrorNone);
}

// Text is UTF-8 on the plain side and Base64 on the scrambled side, bytes
// are raw on either: every pairing reads back what went in.
TEST_F(PasswordScramblerTest, MixedFormsReadBackEachOther)
{
    PasswordScrambler scrambler(kTestKey);
    const QString text = QStringLiteral("gr\u00fc\u00dfe");
    const QByteArray raw = scrambler.encryptToByteArray(text);
    ASSERT_EQ(raw.at(0), 3);
    EXPECT_EQ(scrambler.decryptToString(raw), text);
    EXPECT_EQ(scrambler.decryptToByteArray(raw), text.toUtf8());
    EXPECT_EQ(scrambler.decryptToString(QString::fromLatin1(raw.toBase64())), text);

    const QString base64 = scrambler.encryptToString(text.toUtf8());
    EXPECT_EQ(scrambler.decryptToByteArray(base64), text.toUtf8());
    EXPECT_EQ(scrambler.decryptToString(base64), text);

    EXPECT_TRUE(scrambler.decryptToByteArray(QStringLiteral("not base64!")).isEmpty());
    EXPECT_EQ(scrambler.lastError(), PasswordScrambler::ErrorUnknownVersion);
    QByteArray damaged = raw;
    // Index 4 is the second checksum byte. The flip also reaches the next plain byte and turns "g"
    // into "G", so checksum and text no longer agree.
    damaged[4] = static_cast<char>(damaged[4] ^ 0x20);
    EXPECT_TRUE(scrambler.decryptToString(damaged).isEmpty());
    EXPECT_EQ(scrambler.lastError(), PasswordScrambler::ErrorIntegrity);
}

TEST_F(PasswordScramblerTest, FirstUseMakesAPrivateRandomKeyFile)
{
    ASSERT_FALSE(QFileInfo::exists(keyFile()));
    // A value that would read as an empty password, so the result alone cannot show a missing key;
    // the point is that no file appears.
    EXPECT_EQ(unscramblePassword("0#AwIIDwk="), ""); // reading never makes a key
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
    const std::string stored = scramblePassword("pw");
    ASSERT_TRUE(QFileInfo::exists(keyFile()));
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("Vantrel")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const auto key = passwordKey(false);
    ASSERT_TRUE(key.has_value());
    // True allows a key to be made, false only reads. With a file present both give the same key,
    // otherwise passwords stored earlier would become unreadable.
    EXPECT_EQ(passwordKey(true), key); // made once
    EXPECT_EQ(unscramblePassword(stored), "pw");
}

TEST_F(PasswordScramblerTest, KeyFileOthersCanReadOrALinkIsNotUsed)
{
    writeKeyFile("0102030405060708", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Even when making a key is allowed, an unusable file is neither used nor replaced by a new
    // key.
    EXPECT_FALSE(passwordKey(true).has_value());
    int status = 0;
    EXPECT_EQ(scramblePassword("pw", &status), "");
    EXPECT_EQ(status, -1);

    ASSERT_TRUE(QFile::remove(keyFile()));
    const QString target = dir.filePath("elsewhere.key");
    writePrivateFile(target, "0102030405060708");
    // The target is private and holds a valid key, so the link itself is the reason for the
    // refusal.
    ASSERT_TRUE(QFile::link(target, keyFile()));
    EXPECT_FALSE(passwordKey(true).has_value());

    // Removes the link, not its target. Without this the next write would go through the link into
    // elsewhere.key and the link would be refused again.
    ASSERT_TRUE(QFile::remove(keyFile()));
    // Sixteen characters, the length of a valid key, so the digits themselves are what is checked.
    writeKeyFile("not hexadecimal!");
    EXPECT_FALSE(passwordKey(true).has_value());
}

TEST_F(PasswordScramblerTest, KeyFileCanBeNamedByTheEnvironment)
{
    const QString elsewhere = dir.filePath("installation.key");
    writePrivateFile(elsewhere, "0102030405060708\n");
    ::setenv("CHROMAPLAN_PASSWORD_KEY_FILE", QFile::encodeName(elsewhere).constData(), 1);
    EXPECT_EQ(passwordKey(false), kTestKey);
    EXPECT_EQ(unscramblePassword("0#AwJSy+iM6oo="), "abc");
    ::unsetenv("CHROMAPLAN_PASSWORD_KEY_FILE");
    // The named file replaces the usual one; no key is made in the usual place beside it.
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
}

} // namespace
