// Every kind of export into a folder that takes no file and onto a disk that
// fills up: the user is told the file they chose, its folder and why, and
// nothing of the export is left while what was there stays.
#include "Transport/ColorObjectExporters.h"
#include "Transport/ExportDialog.h"
#include "Transport/ModuleInitialisers.h"
#include "Transport/ProfileImporter.h"

#include "AppServices/tests/WriteFailures.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/LayoutModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/TranslatedTexts.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// This process's start, in clock ticks after boot (field 22 of its stat).
qulonglong ownStartTicks()
{
    std::ifstream in("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            return std::stoull(field);
    return 0;
}

struct ExportKind
{
    const char* kind;
    AbstractExporterPtr exporter;
    std::string fileName;
    QString heading; // the exporter's own words before the file's
};

class ExportFailuresTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        fs::create_directories(m_dir / "layouts");
        huemeasure::setLayoutFolder((m_dir / "layouts").string());
        const TCgats chart((std::string(ZQ_TEST_DATA_DIR) + "/chart.it8").c_str());
        ASSERT_EQ(TCMS_LayoutAddFromCgats("Chart A", chart, "Meter One", {}, false), 0);
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        ASSERT_TRUE(ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport());
    }
    void TearDown() override
    {
        huemeasure::setLayoutFolder(std::string());
        ColourSettingsTest::TearDown();
    }

    // One exporter of every kind the program exports.
    std::vector<ExportKind> kinds()
    {
        const auto make = [](const ColorObjectModelPtr& object) {
            std::string error;
            const AbstractExporterPtr exporter = createColorObjectExporter(object, error);
            EXPECT_TRUE(exporter) << error;
            return exporter;
        };
        return {
            {"ICC profile", make(findProfile("Offset CMYK")), "Offset CMYK.icc",
             translateToQString("FAILED TO COPY ICC PROFILE")},
            {"profile", make(findProfile("Proof Paper")), "Proof Paper.fp", QString()},
            {"ink book", make(findInkBook("Spot")), "Spot.prc", QString()},
            {"overprint chart", make(findOrCreateLayoutModel("Chart A")), "Chart A.prc",
             translateToQString("ERROR EXPORTING OVERPRINT CHART.")},
            {"colour strategy", make(findStrategyByName("Offset to Proof")), "Offset to Proof.fp", QString()},
        };
    }

    static QString expectedMessage(const ExportKind& kind, const fs::path& folder, int error)
    {
        const QString sentence =
            translateToQString("THE FILE %1 COULD NOT BE WRITTEN IN THE FOLDER %2 (%3).")
                .arg(QString::fromStdString(kind.fileName), QString::fromStdString(folder.string()),
                     QString::fromLocal8Bit(std::strerror(error)));
        return kind.heading.isEmpty() ? sentence : kind.heading + ' ' + sentence;
    }

    // Every file of the folder with its bytes.
    static std::map<std::string, std::string> contents(const fs::path& folder)
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }
    static void write(const fs::path& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
};

TEST_F(ExportFailuresTest, IntoAReadOnlyFolderEveryKindNamesTheChosenFileAndTheReason)
{
    for (const ExportKind& kind : kinds()) {
        SCOPED_TRACE(kind.kind);
        ASSERT_TRUE(kind.exporter);
        const fs::path folder = m_dir / ("read-only " + std::string(kind.kind));
        fs::create_directories(folder);
        // The user's earlier export of the same name.
        write(folder / kind.fileName, "earlier export");
        const std::map<std::string, std::string> before = contents(folder);
        ExporterTaskResultPtr result;
        int error = 0;
        {
            const ReadOnlyFolder readOnly(folder.string());
            error = readOnly.errorNumber;
            if (error == 0)
                GTEST_SKIP() << "no folder can be made read-only here";
            result =
                exportReplacingFile(kind.exporter, QString::fromStdString((folder / kind.fileName).string()), nullptr);
        }
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->finished);
        EXPECT_FALSE(result->success);
        EXPECT_EQ(result->systemError, error);
        EXPECT_EQ(result->message, expectedMessage(kind, folder, error));
        EXPECT_FALSE(result->message.contains("exporting")) << result->message.toStdString();
        EXPECT_EQ(exportFailureText(*kind.exporter), result->message);
        EXPECT_EQ(contents(folder), before);
    }
}

TEST_F(ExportFailuresTest, OntoAFullDiskEveryKindNamesTheChosenFileAndLeavesWhatWasThere)
{
    for (const ExportKind& kind : kinds()) {
        SCOPED_TRACE(kind.kind);
        ASSERT_TRUE(kind.exporter);
        const fs::path folder = m_dir / ("full " + std::string(kind.kind));
        fs::create_directories(folder);
        FullDisk disk(folder.string());
        if (!disk.available())
            GTEST_SKIP() << "no small file system can be mounted here";
        write(folder / kind.fileName, "earlier export");
        // A file of the user's that has the name the export would write first.
        write(folder / ("." + kind.fileName + ".exporting"), "the user's own");
        ASSERT_TRUE(disk.fill());
        std::map<std::string, std::string> before = contents(folder);
        const ExporterTaskResultPtr result =
            exportReplacingFile(kind.exporter, QString::fromStdString((folder / kind.fileName).string()), nullptr);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->success);
        EXPECT_EQ(result->systemError, disk.errorNumber);
        EXPECT_EQ(result->message, expectedMessage(kind, folder, disk.errorNumber));
        EXPECT_EQ(contents(folder), before);
    }
}

TEST_F(ExportFailuresTest, WithRoomEveryKindReplacesTheFileAndKeepsTheUsersOwn)
{
    for (const ExportKind& kind : kinds()) {
        SCOPED_TRACE(kind.kind);
        ASSERT_TRUE(kind.exporter);
        const fs::path folder = m_dir / ("room " + std::string(kind.kind));
        fs::create_directories(folder);
        write(folder / kind.fileName, "earlier export");
        write(folder / ("." + kind.fileName + ".exporting"), "the user's own");
        const ExporterTaskResultPtr result =
            exportReplacingFile(kind.exporter, QString::fromStdString((folder / kind.fileName).string()), nullptr);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->success) << result->message.toStdString();
        EXPECT_EQ(result->systemError, 0);
        std::map<std::string, std::string> after = contents(folder);
        EXPECT_EQ(after.size(), 2u);
        EXPECT_EQ(after["." + kind.fileName + ".exporting"], "the user's own");
        EXPECT_NE(after[kind.fileName], "earlier export");
        EXPECT_GT(after[kind.fileName].size(), 64u);
    }
}

// Files under every private name the export would try, of a writer that
// still runs (this one): it writes over none of them and says why it could
// not write; with one of those names free again, it writes through that one.
TEST_F(ExportFailuresTest, PrivateNamesThatAreAllTakenAreNeitherReplacedNorRemoved)
{
    const ExportKind kind = kinds().front();
    ASSERT_TRUE(kind.exporter);
    const fs::path folder = m_dir / "crowded";
    fs::create_directories(folder);
    write(folder / kind.fileName, "earlier export");
    const QString target = QString::fromStdString((folder / kind.fileName).string());
    const qulonglong started = ownStartTicks();
    ASSERT_NE(started, 0u);
    for (int n = 1; n <= 1000; ++n)
        write(exportPrivateFileName(target, ::getpid(), started, n).toStdString(), "the user's own");
    const std::map<std::string, std::string> before = contents(folder);
    ExporterTaskResultPtr result = exportReplacingFile(kind.exporter, target, nullptr);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->message, expectedMessage(kind, folder, EEXIST));
    EXPECT_EQ(contents(folder), before);

    fs::remove(exportPrivateFileName(target, ::getpid(), started, 1000).toStdString());
    result = exportReplacingFile(kind.exporter, target, nullptr);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success) << result->message.toStdString();
    std::map<std::string, std::string> after = contents(folder);
    EXPECT_EQ(after.size(), before.size() - 1);
    EXPECT_NE(after[kind.fileName], "earlier export");
    after.erase(kind.fileName);
    for (const auto& [name, bytes] : after)
        EXPECT_EQ(bytes, "the user's own") << name;
}

// What exports that were killed left beside their targets goes at the next
// export into that folder, whatever it exports; the private files of a
// writer that still runs stay, and so does every file the user made, also
// of a name like theirs. A thousand such leftovers no longer keep the name
// from being exported to.
TEST_F(ExportFailuresTest, PrivateFilesOfKilledExportsGoAtTheNextExportThereAndTheUsersStay)
{
    const ExportKind kind = kinds().front();
    ASSERT_TRUE(kind.exporter);
    const fs::path folder = m_dir / "after kills";
    fs::create_directories(folder);
    const QString target = QString::fromStdString((folder / kind.fileName).string());
    const QString other = QString::fromStdString((folder / "Other.fp").string());
    const qulonglong started = ownStartTicks();
    ASSERT_NE(started, 0u);
    // Writers that are gone: a process id no system hands out, and this
    // process's id with a start time that is not its own (an id used again).
    std::vector<std::string> leftovers;
    for (int n = 1; n <= 1000; ++n)
        leftovers.push_back(exportPrivateFileName(target, ::getpid(), started + 1, n).toStdString());
    leftovers.push_back(exportPrivateFileName(target, 99999999, started, 1).toStdString());
    leftovers.push_back(exportPrivateFileName(other, 99999999, 12345, 3).toStdString());
    for (const std::string& leftover : leftovers)
        write(leftover, "half an export");
    const std::string running = exportPrivateFileName(other, ::getpid(), started, 7).toStdString();
    write(running, "an export under way");
    const std::string dot = "." + kind.fileName;
    const std::vector<std::string> users = {
        dot + ".exporting",           dot + ".exporting-2",
        dot + ".exporting-99999999",  dot + ".exporting-99999999-1.bak",
        dot + ".exporting-x-1",       kind.fileName + ".exporting-99999999-1",
        dot + ".exported-99999999-1",
    };
    for (const std::string& name : users)
        write(folder / name, "the user's own");
    // A folder and a link under a private name are not an export's.
    const std::string folderName = dot + ".exporting-99999999-2";
    const std::string linkName = dot + ".exporting-99999999-3";
    fs::create_directory(folder / folderName);
    fs::create_symlink(folder / users.front(), folder / linkName);

    const ExporterTaskResultPtr result = exportReplacingFile(kind.exporter, target, nullptr);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success) << result->message.toStdString();
    for (const std::string& leftover : {leftovers.front(), leftovers[999], leftovers[1000], leftovers[1001]})
        EXPECT_FALSE(fs::exists(fs::symlink_status(leftover))) << leftover;
    EXPECT_TRUE(fs::exists(running));
    for (const std::string& name : users)
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / folderName));
    EXPECT_TRUE(fs::is_symlink(folder / linkName));
    // Nothing else: the leftovers are gone, the target is in place and no
    // private file of this export is left.
    fs::remove(folder / folderName);
    fs::remove(folder / linkName);
    const std::map<std::string, std::string> after = contents(folder);
    EXPECT_EQ(after.size(), users.size() + 2);
    EXPECT_GT(after.at(kind.fileName).size(), 64u);
}

} // namespace
