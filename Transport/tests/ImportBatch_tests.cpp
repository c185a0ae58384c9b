/*
 * Checks how an import batch turns archive files into importers and what it then keeps account of.
 * A path goes through the type reader to a code, and the code picks either an importer registered
 * for it or a DummyImporter that carries the refusal texts. The batch then names the importer,
 * compares it with the others it holds and tells them about finished imports. Registrations are
 * made per archive code outside the batch, so a test that wants working importers holds a
 * FakeImporterKinds, or registers its own and takes them back before it ends.
 */
#include "ImporterTestSupport.h"

#include "AppServices/PathHelpers.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Transport/DummyImporter.h"
#include "View/TranslatedTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A pipe whose other end a writer opens once and closes at once: a reader
// that opens the pipe then reads its end instead of waiting for ever, and
// a reader that never opens it leaves the writer to be let go at the end.
class PipeWithClosingWriter
{
public:
    // The POSIX calls below take bytes, so the path is put into the file system's encoding first.
    // The thread reads m_path through this object; the thread member and the declared destructor
    // keep the object from being copied or moved away under it.
    explicit PipeWithClosingWriter(const QString& path) : m_path(QFile::encodeName(path).toStdString())
    {
        // mkfifo fails if the path already exists or its folder does not. No thread is started
        // then, and made() lets the test stop with a plain failure.
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
        if (m_made)
            m_writer = std::thread([this] {
                // Opening a pipe for writing blocks until some reader opens it, which is why this
                // runs on its own thread. Closing without a write gives that reader an immediate
                // end of file.
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            });
    }
    ~PipeWithClosingWriter()
    {
        // Without a pipe there is no running thread, and joining one that was never started would
        // throw.
        if (!m_made)
            return;
        // A non-blocking open for reading succeeds at once, even with no writer, and releases a
        // writer still waiting in its open. It has to come before the join, which could otherwise
        // wait for ever. The descriptor stays open until after the join because the thread may not
        // have reached its own open yet and would find no reader if this one had gone.
        const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_writer.join();
        if (reader >= 0)
            ::close(reader);
    }
    bool made() const { return m_made; }

private:
    std::string m_path;
    bool m_made = false;
    std::thread m_writer;
};

// The code is padded to two digits: archive(4) names "archive-04.prc" and archive(12) names
// "archive-12.prc".
QString archive(int code) { return testDataPath(QString::asprintf("archive-%02d.prc", code).toUtf8().constData()); }

Keywords::ObjectKey key(const std::string& name) { return Keywords::ObjectKey({"Profiles"}, {name}); }

} // namespace

// The expected codes keep two failures apart: a file that can be read but is not recognised is
// ArchiveUnknown, while a missing file, an empty file and a null path are ArchiveInvalid.
TEST(ArchiveTypes, AreReadFromTheFirstBytesOfTheFile)
{
    struct Case
    {
        const char* file;
        int code;
    };
    // clang-format off
    const Case cases[] = {
        {"press.icc",        TCMS::ArchiveIccProfile},
        {"notes.txt",        TCMS::ArchiveUnknown},
        {"no-manifest.prc",  TCMS::ArchiveUnknown},
        {"out-of-range.prc", TCMS::ArchiveUnknown},
        {"archive-12.prc",   TCMS::ArchiveClassicStrategy},
        {"archive-16.prc",   TCMS::ArchiveChartLayout},
        {"missing.prc",      TCMS::ArchiveInvalid},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(TCMSDB_GetArchiveType(testDataPath(c.file)), c.code) << c.file;
    EXPECT_EQ(TCMSDB_GetArchiveType(nullptr), TCMS::ArchiveInvalid);

    // Opening for writing and closing again leaves a file of zero bytes, so this case differs from
    // the missing file in the table above.
    QTemporaryDir folder;
    const QString empty = folder.filePath("empty.prc");
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(TCMSDB_GetArchiveType(empty.toUtf8().constData()), TCMS::ArchiveInvalid);
}

TEST(ImporterFactory, MapsEveryArchiveCodeToItsImporter)
{
    // Has to live as long as importers are being created: without a registered importer even a
    // known code, such as 5 for an ICC profile, ends as a placeholder.
    FakeImporterKinds kinds;
    struct Case
    {
        int code;
        bool placeholder;
        const char* kindText; // of the placeholder
        // Placeholders all report 5, whatever their code. The three strategy codes 12, 13 and 14
        // share kind 1, which later makes them share one set of names.
        int kind;
    };
    // clang-format off
    const Case cases[] = {
        {0,  true,  "INVALID ARCHIVE",         5},
        {1,  true,  "UNKNOWN ARCHIVE",         5},
        {2,  false, "",                        0},
        {3,  true,  "PANTONE LIVE INK BOOK",   5},
        {4,  false, "",                        2},
        {5,  false, "",                        3},
        {6,  true,  "RGB TO CMYK DEVICE LINK", 5},
        {7,  true,  "PRINT VIEW DEVICE LINK",  5},
        {8,  true,  "PRINT PROOF DEVICE LINK", 5},
        {9,  true,  "INK SWITCH DEVICE LINK",  5},
        {10, true,  "TORVANE DEVICE LINK",     5},
        {11, true,  "OCTAVANE DEVICE LINK",    5},
        {12, false, "",                        1},
        {13, false, "",                        1},
        {14, false, "",                        1},
        {15, true,  "COMPARE INKS SESSION",    5},
        {16, false, "",                        4},
    };
    // clang-format on
    auto batch = ImportBatch::create(nullptr);
    for (const Case& c : cases) {
        auto importer = batch->createImporterForArchive(archive(c.code), false);
        ASSERT_TRUE(importer) << c.code;
        EXPECT_EQ(importer->kind(), c.kind) << c.code;
        // The cast gives null for any other importer type, so its truth value tells whether the
        // factory fell back to a placeholder.
        EXPECT_EQ(bool(dynamic_cast<DummyImporter*>(importer.get())), c.placeholder) << c.code;
        if (c.placeholder) {
            EXPECT_EQ(importer->kindText(), c.kindText) << c.code;
            EXPECT_FALSE(importer->isImportable()) << c.code;
        }
        EXPECT_EQ(importer->archivePath(), archive(c.code));
    }
    // Placeholders are held in the batch like working importers, so all 17 rows count.
    EXPECT_EQ(batch->importerCount(), std::size(cases));
}

// A package cut short is refused as one, with what is wrong with it; a
// whole one with bytes after its end, as far as a reader looks for the end,
// is still the package it was, and a file of another kind stays unknown.
TEST(ImporterFactory, APackageCutShortIsRefusedWithTheReasonNotAsAnUnknownFile)
{
    FakeImporterKinds kinds;
    QTemporaryDir folder;
    const auto batch = ImportBatch::create(nullptr);
    // Opening with WriteOnly empties an existing file, so one name can be used again for each
    // case. The file is closed when the lambda returns, which puts all bytes on disk before the
    // factory reads them.
    const auto write = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The state text is the short state, a space and the reason; the longer text below ends with
    // the same reason. %1 takes the size of the shortened file, so for a 500-byte package cut in
    // half it reads 250.
    const QString cutShort =
        "CANNOT IMPORT (ERROR READING ARCHIVE) THE FILE HOLDS %1 BYTES AND ENDS BEFORE THE ARCHIVE'S TABLE OF "
        "CONTENTS: IT IS CUT SHORT OR DAMAGED.";
    const QString cutShortTip =
        "IT WAS NOT POSSIBLE TO READ THE ARCHIVE. IT CANNOT BE IMPORTED. THE FILE HOLDS %1 BYTES AND ENDS BEFORE THE "
        "ARCHIVE'S TABLE OF CONTENTS: IT IS CUT SHORT OR DAMAGED.";
    // Ink books, profiles, the three kinds of colour strategy and layouts.
    for (const int code : {2, 4, 12, 13, 14, 16}) {
        SCOPED_TRACE(code);
        QFile source(archive(code));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray whole = source.readAll();
        // With at least 61 bytes, the half still holds 30 or more, so it is tested as a cut
        // package and cannot slip into the separate outcome for empty files.
        ASSERT_GT(whole.size(), 60);
        // clang-format off
        const struct { const char* name; QByteArray bytes; bool refused; QString state; } cases[] = {
            {"one byte short", whole.left(whole.size() - 1),   true,  cutShort.arg(whole.size() - 1)},
            {"half",           whole.left(whole.size() / 2),   true,  cutShort.arg(whole.size() / 2)},
            {"1000 more",      whole + QByteArray(1000, 'x'),  false, QString()},
            {"70000 more",     whole + QByteArray(70000, 'x'), true,
             "CANNOT IMPORT (ERROR READING ARCHIVE) THE FILE HOLDS 70000 BYTES AFTER THE END OF THE ARCHIVE: IT IS "
             "DAMAGED."},
        };
        // clang-format on
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const AbstractImporterPtr importer =
                batch->createImporterForArchive(write(QStringLiteral("%1.prc").arg(code), c.bytes), false);
            ASSERT_TRUE(importer);
            EXPECT_EQ(bool(dynamic_cast<DummyImporter*>(importer.get())), c.refused);
            if (!c.refused) {
                EXPECT_NE(importer->kind(), 5);
                continue;
            }
            EXPECT_EQ(importer->kindText(), "INVALID ARCHIVE");
            EXPECT_FALSE(importer->isImportable());
            EXPECT_EQ(importer->notImportableText(), c.state);
            // True for the two shortened cases only. The case with 70000 extra bytes is refused
            // for another reason, so the cut-short wording does not apply to it.
            if (c.bytes.size() < whole.size())
                EXPECT_EQ(importer->archiveNotImportableText(), cutShortTip.arg(c.bytes.size()));
            // Asked to import all the same, it says why it cannot.
            EXPECT_FALSE(importer->import(nullptr));
            // A refused import still leaves a result behind, whose message is the long text, not
            // the short state.
            EXPECT_EQ(importer->importResult()->message, importer->archiveNotImportableText());
        }
    }
    // A file of another kind and an empty one keep their outcomes.
    const AbstractImporterPtr text = batch->createImporterForArchive(testDataPath("notes.txt"), false);
    EXPECT_EQ(text->kindText(), "UNKNOWN ARCHIVE");
    EXPECT_EQ(text->notImportableText(), "ITEM CANNOT BE IMPORTED");
    EXPECT_EQ(text->archiveNotImportableText(), "THIS ARCHIVE CANNOT BE IMPORTED");
    const AbstractImporterPtr empty = batch->createImporterForArchive(write("empty.prc", QByteArray()), false);
    EXPECT_EQ(empty->kindText(), "INVALID ARCHIVE");
    EXPECT_EQ(empty->notImportableText(), "CANNOT IMPORT (ERROR READING ARCHIVE) THE FILE IS EMPTY.");
}

// The reader's own refusal, never "empty" or "cut short", and a pipe is
// not opened at all.
TEST(ImporterFactory, AFolderADeviceAndAPipeAreRefusedWithTheReadersReason)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe.prc");
    // Declared after the folder so that it is destroyed first: its destructor opens the pipe by
    // path, which must still exist then, and the folder deletes its contents when it goes.
    const PipeWithClosingWriter writer(pipe);
    ASSERT_TRUE(writer.made());
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.prc"));
    const auto batch = ImportBatch::create(nullptr);
    // Reading /dev/zero would never reach an end, and a folder has no bytes to read as a file. The
    // refusal therefore has to come from the type of the path, not from its content.
    for (const QString& path : {folder.filePath("folder.prc"), QStringLiteral("/dev/zero"), pipe}) {
        SCOPED_TRACE(path.toStdString());
        const AbstractImporterPtr importer = batch->createImporterForArchive(path, false);
        ASSERT_TRUE(dynamic_cast<DummyImporter*>(importer.get()));
        EXPECT_EQ(importer->kindText(), "INVALID ARCHIVE");
        EXPECT_EQ(importer->notImportableText(), "CANNOT IMPORT (ERROR READING ARCHIVE) THE FILE CANNOT BE READ: '"
                                                     + path + "' is not a regular file.");
    }
    // A missing file keeps the system's words.
    const AbstractImporterPtr missing = batch->createImporterForArchive(folder.filePath("missing.prc"), false);
    EXPECT_EQ(missing->notImportableText(),
              "CANNOT IMPORT (ERROR READING ARCHIVE) THE FILE CANNOT BE READ (No such file or directory).");
}

TEST(ImporterFactory, HandsTheStrategyKindToTheRegisteredImporter)
{
    std::vector<std::pair<QString, int>> seen;
    for (int code : {12, 13, 14})
        registerArchiveImporter(code, [&](ImportBatch* batch, const QString& path, const ArchiveDescription& d) {
            seen.emplace_back(d.kindText, d.strategyKind);
            return AbstractImporterPtr(boost::make_shared<FakeImporter>(batch, path, 1));
        });
    auto batch = ImportBatch::create(nullptr);
    for (int code : {12, 13, 14})
        batch->createImporterForArchive(archive(code), false);
    for (int code : {12, 13, 14})
        unregisterArchiveImporter(code);
    // In the order of creation: code 12 arrives as strategy 1, 13 as 2 and 14 as 3.
    const std::vector<std::pair<QString, int>> expected = {
        {"CLASSIC COLOR STRATEGY", 1}, {"OCTAVANE COLOR STRATEGY", 2}, {"DIGITAL COLOR STRATEGY", 3}};
    EXPECT_EQ(seen, expected);
}

// No FakeImporterKinds here on purpose: the file is recognised as code 5, but nothing is
// registered for it. The text differs from "UNKNOWN ARCHIVE", which is for content that was not
// recognised. A registration of code 5 left over from another test would make this one fail.
TEST(ImporterFactory, ImportableCodeWithoutInstalledImporterIsUnrecognised)
{
    auto batch = ImportBatch::create(nullptr);
    auto importer = batch->createImporterForArchive(testDataPath("press.icc"), false);
    ASSERT_TRUE(dynamic_cast<DummyImporter*>(importer.get()));
    EXPECT_EQ(importer->kindText(), "UNRECOGNISED ARCHIVE TYPE");
    EXPECT_EQ(importer->notImportableText(), "ITEM CANNOT BE IMPORTED");
    EXPECT_FALSE(importer->import(nullptr));
}

TEST(ImporterFactory, NamesTheImporterAndInitialisesItOnce)
{
    FakeImporterKinds kinds;
    auto batch = ImportBatch::create(nullptr);
    auto importer = batch->createImporterForArchive(archive(12), false);
    auto* fake = static_cast<FakeImporter*>(importer.get());
    EXPECT_EQ(importer->importName(), "archive-12.prc");
    // Exactly one entry: the factory sets the name once, and a second change, even to the same
    // text, would show up here if it were reported.
    EXPECT_EQ(fake->nameChanges, std::vector<QString>{"archive-12.prc"});
    EXPECT_EQ(fake->initializeCalls, 1);
}

TEST(ImporterFactory, SameArchiveTwiceGetsTwoNames)
{
    FakeImporterKinds kinds;
    auto batch = ImportBatch::create(nullptr);
    auto first = batch->createImporterForArchive(archive(4), false);
    auto second = batch->createImporterForArchive(archive(4), false);
    EXPECT_EQ(first->importName(), "archive-04.prc");
    // The number goes after the whole name, extension included, and counting starts at 2.
    EXPECT_EQ(second->importName(), "archive-04.prc 2");
}

TEST(ImporterFactory, SuggestedNameUndoesFileNameEscapes)
{
    FakeImporterKinds kinds;
    QTemporaryDir folder;
    // A slash cannot stand in a file name, so the name is escaped before the file is made. The
    // importer must then offer the unescaped name.
    const std::string escaped = encodeIllegalFileNameCharacters("A/B:C.prc");
    const QString path = folder.filePath(QString::fromStdString(escaped));
    ASSERT_TRUE(QFile::copy(archive(4), path));
    auto batch = ImportBatch::create(nullptr);
    auto importer = batch->createImporterForArchive(path, false);
    EXPECT_EQ(importer->importName(), "A/B:C.prc");
}

TEST(ImporterFactory, RechecksEarlierImportersAndRenamesTheRejected)
{
    FakeImporterKinds kinds;
    auto batch = ImportBatch::create(nullptr);
    auto first = batch->createImporterForArchive(archive(4), false);
    auto* fake = static_cast<FakeImporter*>(first.get());
    fake->validateAnswer = 1; // e.g. the database now holds an object of this name
    // Code 16 gives kind 4 and the first importer has kind 2, so the two cannot clash with each
    // other. The rename comes from adding an importer at all, which has the earlier ones validated
    // again.
    batch->createImporterForArchive(archive(16), false);
    EXPECT_EQ(first->importName(), "archive-04.prc 2");
    // An imported importer keeps its name.
    fake->validateAnswer = 0;
    ASSERT_TRUE(first->import(nullptr));
    fake->validateAnswer = 1;
    // The fake rejects its name again, as it did before the first rename; only its having been
    // imported keeps the name as it is.
    batch->createImporterForArchive(archive(16), false);
    EXPECT_EQ(first->importName(), "archive-04.prc 2");
}

TEST(ImportBatchNames, KindsDecideTheNameSpaces)
{
    FakeImporterKinds kinds;
    struct Case
    {
        int firstCode;
        int secondCode;
        bool shareNames;
    };
    // clang-format off
    const Case cases[] = {
        {12, 13, true},  // classic and extended-gamut strategies
        {12, 14, true},
        {4,  5,  false}, // profile and ICC profile
        {2,  16, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        auto batch = ImportBatch::create(nullptr);
        auto first = batch->createImporterForArchive(archive(c.firstCode), false);
        auto second = batch->createImporterForArchive(archive(c.secondCode), false);
        // Gives both importers the same name on purpose, so the answer below depends on their
        // kinds alone.
        second->setImportName(first->importName());
        EXPECT_EQ(batch->isNameTakenByOther(second.get(), second->kind(), first->importName()), c.shareNames)
            << c.firstCode << " " << c.secondCode;
        std::vector<QString> names;
        // Names are listed once per importer, not once per distinct name: two strategies both
        // called "archive-12.prc" give two entries.
        batch->namesOfKind(first->kind(), names);
        EXPECT_EQ(names.size(), c.shareNames ? 2u : 1u);
    }
}

TEST(ImportBatchNames, MergingImportersTakePartInNoNameRule)
{
    auto batch = ImportBatch::create(nullptr);
    auto merging = boost::make_shared<FakeImporter>(batch.get(), "/tmp/m.prc", 0);
    merging->merges = true;
    merging->setImportName("BOOK");
    // Only the factory adds importers; a merging one is reached through it.
    registerArchiveImporter(
        2, [&](ImportBatch*, const QString&, const ArchiveDescription&) { return AbstractImporterPtr(merging); });
    batch->createImporterForArchive(archive(2), false);
    unregisterArchiveImporter(2);
    // Set again because adding an importer gives it a name taken from its file, which would
    // replace "BOOK" and let the check below pass for the wrong reason.
    merging->setImportName("BOOK");
    // Never added to the batch: it only asks the question, so the merging importer is the one
    // candidate that could hold the name.
    auto other = boost::make_shared<FakeImporter>(batch.get(), "/tmp/o.prc", 0);
    EXPECT_FALSE(batch->isNameTakenByOther(other.get(), 0, "BOOK"));
    // The old entry shows that namesOfKind replaces the content of the list instead of appending
    // to it.
    std::vector<QString> names{"stale"};
    batch->namesOfKind(0, names);
    EXPECT_TRUE(names.empty());
}

TEST(ImportBatchList, RemovesAndNotifiesInListOrder)
{
    FakeImporterKinds kinds;
    auto batch = ImportBatch::create(nullptr);
    auto lone = batch->createImporterForArchive(archive(4), false);
    // The importer passed in is the one left out, so with a single importer in the batch nobody is
    // told.
    batch->notifyOtherImporters(lone.get());
    EXPECT_EQ(static_cast<FakeImporter*>(lone.get())->afterOtherImportCalls, 0);

    auto second = batch->createImporterForArchive(archive(5), false);
    auto third = batch->createImporterForArchive(archive(16), false);
    batch->notifyOtherImporters(second.get());
    EXPECT_EQ(static_cast<FakeImporter*>(lone.get())->afterOtherImportCalls, 1);
    EXPECT_EQ(static_cast<FakeImporter*>(second.get())->afterOtherImportCalls, 0);
    EXPECT_EQ(static_cast<FakeImporter*>(third.get())->afterOtherImportCalls, 1);

    EXPECT_TRUE(batch->removeImporter(second));
    // The second removal finds nothing and returns false; the local pointer still keeps the
    // importer itself alive.
    EXPECT_FALSE(batch->removeImporter(second));
    ASSERT_EQ(batch->importerCount(), 2u);
    EXPECT_EQ(batch->importerAt(0), lone);
    EXPECT_EQ(batch->importerAt(1), third);
}

TEST(ImportBatchBooks, CountsCreatedObjectsAndStrategyNames)
{
    auto batch = ImportBatch::create(nullptr);
    // One count for one key, traced through the steps: a release with nothing held gives -1 and
    // leaves no debt, since the next retain gives 1. Two retains then need two releases to reach
    // 0, and a further release gives -1 again. So 0 means the last hold has just gone, and -1 that
    // there was none.
    struct Step
    {
        bool retain;
        int expected;
    };
    // clang-format off
    const Step steps[] = {
        {false, -1}, {true, 1}, {true, 2}, {false, 1}, {false, 0}, {false, -1},
    };
    // clang-format on
    for (const Step& s : steps)
        EXPECT_EQ(s.retain ? batch->retainImportedObject(key("A")) : batch->releaseImportedObject(key("A")),
                  s.expected);

    // Each call of key("A") builds a new object, so the batch has to find keys by value.
    batch->setCreatedObject(key("A"), true);
    EXPECT_TRUE(batch->isCreatedObject(key("A")));
    EXPECT_FALSE(batch->isCreatedObject(key("B")));
    batch->setCreatedObject(key("A"), false);
    EXPECT_FALSE(batch->isCreatedObject(key("A")));

    batch->addImportedStrategyName("b");
    batch->addImportedStrategyName("A");
    // The names come back as a sorted set, so the order in which they were added does not matter.
    EXPECT_EQ(batch->importedStrategyNames(), (std::set<std::string>{"A", "b"}));
    EXPECT_TRUE(batch->removeImportedStrategyName("A"));
    EXPECT_FALSE(batch->removeImportedStrategyName("A"));
}
