#include "Transport/ICCProfileImporter.h"

#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/ProfileFileCheck.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Transport/ColorObjectExporters.h"
#include "Transport/ImportBatch.h"
#include "Transport/ModuleInitialisers.h"
#include "Transport/ProfileImporter.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListView.h"

#include <QLabel>

#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <iterator>
#include <map>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using zq_test_scratch::FileText;

std::vector<std::string> filesBelow(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            names.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

class ICCProfileImporterTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport());
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        m_batch = ImportBatch::create(nullptr);
        std::string error;
        const AbstractExporterPtr exporter = createColorObjectExporter(findProfile("Offset CMYK"), error);
        ASSERT_TRUE(exporter) << error;
        m_icc = m_dir / "exported.icc";
        ASSERT_TRUE(exporter->exportTo(QString::fromStdString(m_icc.string()), nullptr));
        m_before = filesBelow(m_dir / "cms");
    }

    boost::shared_ptr<ICCProfileImporter> importerFor(const fs::path& path)
    {
        return boost::dynamic_pointer_cast<ICCProfileImporter>(
            m_batch->createImporterForArchive(QString::fromStdString(path.string()), false));
    }

    // The process inks in channel order, as the user would assign them.
    void assignProcessInks(ICCProfileImporter& importer)
    {
        const char* names[] = {"cyan", "magenta", "yellow", "black"};
        for (unsigned i = 0; i < 4; ++i) {
            const InkModelPtr ink = findInk("process", names[i]);
            ASSERT_TRUE(ink) << names[i];
            importer.setChannelInk(i, ink);
        }
    }

    boost::shared_ptr<ImportBatch> m_batch;
    fs::path m_icc;
    std::vector<std::string> m_before;
};

TEST_F(ICCProfileImporterTest, ExportedFileIsACopyAndImportsWithAssignedInks)
{
    EXPECT_EQ(FileText(m_icc), FileText(m_dir / "cms" / "profiles" / "Offset CMYK.icc"));
    const auto importer = importerFor(m_icc);
    ASSERT_TRUE(importer);
    EXPECT_EQ(importer->importName(), "exported.icc");
    EXPECT_EQ(importer->kind(), 3);
    ASSERT_TRUE(importer->profile());
    EXPECT_EQ(importer->inks().size(), 4u);
    // The channels print the process solids: their inks are found at once.
    EXPECT_EQ(importer->inkState(), 0);
    EXPECT_EQ(importer->inks()[0]->inkName(), "cyan");
    assignProcessInks(*importer);
    ASSERT_EQ(importer->inkState(), 0);
    EXPECT_TRUE(importer->isImportable());
    importer->setImportName("Exported CMYK.icc");
    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    const ProfileModelPtr imported = findProfile("Exported CMYK.icc");
    ASSERT_TRUE(imported);
    EXPECT_FALSE(findProfile("exported.icc"));
    // The name keeps its extension; its file carries it once.
    EXPECT_EQ(FileText(m_dir / "cms" / "profiles" / "Exported CMYK.icc"), FileText(m_icc));
    std::vector<std::string> added;
    const std::vector<std::string> after = filesBelow(m_dir / "cms");
    std::set_difference(after.begin(), after.end(), m_before.begin(), m_before.end(), std::back_inserter(added));
    EXPECT_EQ(added, (std::vector<std::string>{"profiles/Exported CMYK.icc", "profiles/Exported CMYK.icc.ini"}));
    const auto& profiles = colorObjectDatabaseModel()->profiles();
    ASSERT_TRUE(profiles);
    int listed = 0;
    for (int i = 0; i < profiles->numProfiles(); ++i)
        listed += profiles->profile(i) && profiles->profile(i)->profileName() == "Exported CMYK.icc" ? 1 : 0;
    EXPECT_EQ(listed, 1);
    const auto inks = imported->inks();
    ASSERT_EQ(inks.size(), 4u);
    EXPECT_EQ(inks[0]->inkName(), "cyan");
    EXPECT_EQ(inks[3]->bookName(), "process");
    EXPECT_TRUE(m_batch->isCreatedObject(imported->key()));
    // The new profile is no lost one: the import names it before the
    // collection lists it.
    for (const std::string& line : m_errors)
        EXPECT_EQ(line.find("Failed to find profile which exists"), std::string::npos) << line;

    ASSERT_TRUE(importer->unimport(nullptr));
    EXPECT_FALSE(findProfile("Exported CMYK.icc"));
    EXPECT_EQ(filesBelow(m_dir / "cms"), m_before);
}

TEST_F(ICCProfileImporterTest, TheProfileFactoryExportsAnIccProfileAsAnIccFile)
{
    std::string error;
    const AbstractExporterPtr exporter = createProfileExporter(findProfile("Offset CMYK"), &error);
    ASSERT_TRUE(exporter) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(exporter->fileExtensions(), QStringList({".icc", ".icm"}));
    const fs::path copy = m_dir / "factory.icc";
    ASSERT_TRUE(exporter->exportTo(QString::fromStdString(copy.string()), nullptr));
    EXPECT_EQ(FileText(copy), FileText(m_icc));

    EXPECT_FALSE(createProfileExporter(nullptr, &error));
    EXPECT_EQ(error, translateToQString("COLOR OBJECT CANNOT BE EXPORTED").toStdString());
    // Without a place for the reason, the refusal is the empty exporter alone.
    EXPECT_FALSE(createProfileExporter(nullptr, nullptr));
}

TEST_F(ICCProfileImporterTest, SuggestedNamesFollowTheFileName)
{
    // clang-format off
    const struct { const char* file; const char* expected; } cases[] = {
        {"Proof.ICM", "Proof.icm"},
        {"Proof.icc", "Proof.icc"},
        {"Proof",     "Proof.icc"},
        {"Proof.txt", "Proof.icc"},
        {"a:b.icc",   "a_b.icc"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const fs::path copy = m_dir / c.file;
        fs::copy_file(m_icc, copy, fs::copy_options::overwrite_existing);
        const auto importer = importerFor(copy);
        ASSERT_TRUE(importer) << c.file;
        EXPECT_EQ(importer->importName().toStdString(), c.expected) << c.file;
        m_batch->removeImporter(importer);
    }
    // Every temporary profile went with its item.
    EXPECT_EQ(filesBelow(m_dir / "cms"), m_before);
}

TEST_F(ICCProfileImporterTest, ClashesStepThroughNumberedNames)
{
    fs::copy_file(m_icc, m_dir / "Proof.icc");
    const auto first = importerFor(m_dir / "Proof.icc");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->importName(), "Proof.icc");
    // The first item's temporary profile now holds the name.
    const auto second = importerFor(m_dir / "Proof.icc");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->importName(), "Proof_(2).icc");
    // "Offset CMYK" exported and brought back: the profile's own name holds
    // the file "Offset CMYK.icc" would have.
    fs::copy_file(m_icc, m_dir / "Offset CMYK.icc");
    const auto back = importerFor(m_dir / "Offset CMYK.icc");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->importName().toStdString(), "Offset CMYK_(2).icc");
    EXPECT_TRUE(back->profile());
    EXPECT_TRUE(fs::is_regular_file(m_dir / "cms" / "profiles" / "Offset CMYK_(2).icc"));
    // Typed over, that name is refused as one a profile has.
    EXPECT_EQ(back->checkImportName("Offset CMYK.icc", nullptr), 2);
    EXPECT_EQ(back->checkImportName("offset cmyk.ICC", nullptr), 2);
    EXPECT_EQ(back->checkImportName("Offset CMYK_(3).icc", nullptr), 0);
}

// The library keeps each profile's file in its one profiles folder, for
// reading and writing alike; the file is found through the library's record.
TEST_F(ICCProfileImporterTest, AProfilesFileIsTheOneTheLibraryRecords)
{
    const std::string stored = (m_dir / "cms" / "profiles" / "Offset CMYK.icc").string();
    ASSERT_TRUE(fs::exists(stored));
    for (const bool writeFolderOnly : {false, true}) {
        EXPECT_EQ(iccProfileFilePath("Offset CMYK", writeFolderOnly), stored) << writeFolderOnly;
        EXPECT_EQ(iccProfileFilePath("No Such Profile", writeFolderOnly), "") << writeFolderOnly;
    }
}

TEST_F(ICCProfileImporterTest, ClosingWithoutImportLeavesNoProfile)
{
    {
        const auto importer = importerFor(m_icc);
        ASSERT_TRUE(importer && importer->profile());
        EXPECT_FALSE(iccProfileFilePath("exported.icc", true).empty());
        m_batch->removeImporter(importer);
    }
    m_batch.reset();
    EXPECT_EQ(filesBelow(m_dir / "cms"), m_before);
}

TEST_F(ICCProfileImporterTest, TemporaryProfileLeftByACrashIsSweptAtStart)
{
    {
        const auto importer = importerFor(m_icc);
        ASSERT_TRUE(importer && importer->profile());
        // As if the program ended here: the next start of the library
        // finds the profile still marked.
        const TCMSLibraryPtr restarted =
            TCMS_Init((m_dir / "cms").c_str(), (m_dir / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(restarted);
        EXPECT_EQ(filesBelow(m_dir / "cms"), m_before);
        m_batch->removeImporter(importer);
    }
}

TEST_F(ICCProfileImporterTest, UnreadableProfileCannotBeImported)
{
    // An ICC header signature over bytes no profile has.
    std::string bytes(200, 'x');
    bytes.replace(36, 4, "acsp");
    const fs::path broken = m_dir / "Broken.icc";
    std::ofstream(broken, std::ios::binary) << bytes;
    ASSERT_EQ(TCMSDB_GetArchiveType(broken.c_str()), TCMS::ArchiveIccProfile);
    const auto importer = importerFor(broken);
    ASSERT_TRUE(importer);
    EXPECT_EQ(importer->inkState(), 4);
    EXPECT_FALSE(importer->isImportable());
    // Its header's size is the text's four bytes, not the file's.
    const QString reason =
        translateToQString("THE FILE HOLDS %1 BYTES, BUT ITS HEADER GIVES %2: IT IS CUT SHORT OR DAMAGED.")
            .arg(200)
            .arg(0x78787878u);
    EXPECT_EQ(importer->notImportableText(),
              translateToQString("CANNOT IMPORT (ERROR LOADING PROFILE)") + " " + reason);
    EXPECT_EQ(importer->archiveNotImportableText(),
              translateToQString("IT WAS NOT POSSIBLE TO LOAD THE ICC PROFILE. IT CANNOT BE IMPORTED.") + " " + reason);
    EXPECT_EQ(filesBelow(m_dir / "cms"), m_before);
    ASSERT_TRUE(importer->load(nullptr));
    std::unique_ptr<QWidget> pane(importer->createPreviewPane());
    const auto* label = pane->findChild<QLabel*>("ICC PROFILE IMPORT WARNING");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(),
              translateToQString("IT WAS NOT POSSIBLE TO LOAD THE ICC PROFILE. IT CANNOT BE IMPORTED.") + " " + reason);
}

// A profile file cut short or damaged, which the colour engine would open
// with the tags it cannot reach dropped: refused with its reason, and the
// library stays byte for byte as it was. Bytes after the size the header
// gives are padding: such a file is a whole profile and is taken.
TEST_F(ICCProfileImporterTest, AProfileFileThatIsNotWholeIsRefusedWithItsReason)
{
    const std::string whole = FileText(m_icc);
    ASSERT_GT(whole.size(), 20000u);
    const auto bigEndian = [](const std::string& bytes, std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const auto withWord = [](std::string bytes, std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (24 - 8 * i)) & 0xff);
        return bytes;
    };
    ASSERT_EQ(bigEndian(whole, 0), whole.size());
    // The first tag whose data ends past the given size.
    const auto tagPast = [&](const std::string& bytes, std::uint32_t size) {
        for (std::uint32_t i = 0; i < bigEndian(bytes, 128); ++i) {
            const std::size_t entry = 132 + 12 * i;
            if (bigEndian(bytes, entry + 4) + bigEndian(bytes, entry + 8) > size)
                return bytes.substr(entry, 4);
        }
        return std::string();
    };
    // Cut at 20,000 bytes with the header mended to say so: the first tag
    // that now lies past the end.
    const std::string cut = withWord(whole.substr(0, 20000), 0, 20000);
    const std::string outsideTag = tagPast(cut, 20000);
    ASSERT_FALSE(outsideTag.empty());
    // Whole, but its header gives 20,000 bytes: the same tag lies past them.
    const std::string headerShort = withWord(whole, 0, 20000);
    ASSERT_EQ(tagPast(headerShort, 20000), outsideTag);
    // Every entry of a table of 101 tags names the first tag's data, which
    // lies inside the file: only the colour library's own bound refuses it.
    std::string manyTags = withWord(whole, 128, 101);
    for (std::size_t i = 0; i < 101; ++i)
        manyTags.replace(132 + 12 * i, 12, whole.substr(132, 12));
    const QString ofSize = "THE FILE HOLDS %1 BYTES, BUT ITS HEADER GIVES %2: IT IS CUT SHORT OR DAMAGED.";
    const QString pastHeader = "THE TAG '%1' LIES OUTSIDE THE %2 BYTES ITS HEADER GIVES: IT IS DAMAGED.";
    const struct
    {
        const char* what;
        std::string bytes;
        QString reason; // empty: a whole profile, taken
    } cases[] = {
        {"the first 20,000 bytes", whole.substr(0, 20000),
         translateToQString(ofSize.toUtf8().constData()).arg(20000).arg(qulonglong(whole.size()))},
        {"one byte short", whole.substr(0, whole.size() - 1),
         translateToQString(ofSize.toUtf8().constData())
             .arg(qulonglong(whole.size() - 1))
             .arg(qulonglong(whole.size()))},
        {"cut, its header mended", cut,
         translateToQString("THE TAG '%1' LIES OUTSIDE THE FILE: IT IS DAMAGED.")
             .arg(QString::fromStdString(outsideTag))},
        {"whole, its header giving less", headerShort,
         translateToQString(pastHeader.toUtf8().constData()).arg(QString::fromStdString(outsideTag)).arg(20000)},
        {"padded, a tag in the padding", withWord(withWord(whole + std::string(64, '\0'), 136, whole.size()), 140, 64),
         translateToQString(pastHeader.toUtf8().constData())
             .arg(QString::fromStdString(whole.substr(132, 4)))
             .arg(qulonglong(whole.size()))},
        {"a tag count past the end", withWord(whole, 128, 0x00ffffff),
         translateToQString("THE TAG TABLE OF THE FILE RUNS PAST ITS END: IT IS DAMAGED.")},
        {"a header giving less than its tag table", withWord(whole, 0, 131),
         translateToQString("THE TAG TABLE OF THE FILE RUNS PAST THE %1 BYTES ITS HEADER GIVES: IT IS DAMAGED.")
             .arg(131)},
        {"a header only", whole.substr(0, 100),
         translateToQString("THE FILE HOLDS ONLY %1 BYTES, TOO FEW FOR AN ICC PROFILE.").arg(100)},
        {"more tags than the colour library takes", manyTags,
         translateToQString("THE COLOR LIBRARY CANNOT OPEN THE FILE AS AN ICC PROFILE.")},
        {"whole", whole, QString()},
        {"4 bytes after its end", whole + std::string("\0\0\0\0", 4), QString()},
        {"4,096 bytes of anything after its end", whole + std::string(4096, 'x'), QString()},
        {"padded and its header giving the padded size", withWord(whole + std::string(4, '\0'), 0, whole.size() + 4),
         QString()},
    };
    const fs::path damaged = m_dir / "Damaged.icc";
    std::map<std::string, std::string> library;
    for (const std::string& name : m_before)
        library[name] = FileText(m_dir / "cms" / name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << c.bytes;
        {
            const auto importer = importerFor(damaged);
            ASSERT_TRUE(importer);
            EXPECT_EQ(importer->loadProblem(), c.reason);
            if (c.reason.isEmpty()) {
                ASSERT_TRUE(importer->profile());
                EXPECT_EQ(importer->inks().size(), 4u);
                assignProcessInks(*importer);
                EXPECT_TRUE(importer->isImportable());
            } else {
                EXPECT_FALSE(importer->profile());
                EXPECT_EQ(importer->inkState(), 4);
                EXPECT_FALSE(importer->isImportable());
                EXPECT_EQ(importer->notImportableText(),
                          translateToQString("CANNOT IMPORT (ERROR LOADING PROFILE)") + " " + c.reason);
                EXPECT_FALSE(importer->import(nullptr));
                ASSERT_EQ(filesBelow(m_dir / "cms"), m_before);
            }
            m_batch->removeImporter(importer);
        }
        // Closed without an import, the library is as it was.
        EXPECT_FALSE(findProfile("Damaged.icc"));
        ASSERT_EQ(filesBelow(m_dir / "cms"), m_before);
        for (const auto& [name, bytes] : library)
            EXPECT_EQ(FileText(m_dir / "cms" / name), bytes) << name;
    }

    // A padded profile is imported as the user gave it.
    const std::string padded = whole + std::string("\0\0\0\0", 4);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << padded;
    const auto importer = importerFor(damaged);
    ASSERT_TRUE(importer && importer->profile());
    assignProcessInks(*importer);
    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    ASSERT_TRUE(findProfile("Damaged.icc"));
    // Stored as the library saves a profile with its inks: whole.
    const huecore::IccFileDamage stored = huecore::iccFileDamage(FileText(m_dir / "cms" / "profiles" / "Damaged.icc"));
    EXPECT_EQ(stored.kind, huecore::IccFileDamage::None) << huecore::iccFileDamageText(stored);
}

TEST_F(ICCProfileImporterTest, PaneAssignsInksAndTurnsReadOnlyAfterImport)
{
    const auto importer = importerFor(m_icc);
    ASSERT_TRUE(importer && importer->profile());
    ASSERT_TRUE(importer->load(nullptr));
    std::unique_ptr<QWidget> widget(importer->createPreviewPane());
    auto* pane = dynamic_cast<ICCProfileImportPane*>(widget.get());
    ASSERT_TRUE(pane);
    EXPECT_FALSE(pane->inksWidget()->isReadOnly());
    EXPECT_EQ(pane->inksWidget()->listView()->objectName(), "ICC PROFILE IMPORT INKS LIST VIEW");
    EXPECT_EQ(pane->inksWidget()->assignedInks().size(), 4u);

    // The user picks an ink of another set for the first channel: the
    // importer follows, and a cancelled choice changes nothing.
    const InkModelPtr orange = findInk("process", "orange");
    ASSERT_TRUE(orange);
    ProfileAssignInksWidget::inkChooser() = [&orange](QWidget*, const QString&, const ColorObjectItemFilter&,
                                                      const boost::shared_ptr<ColorObjectsSelectorContext>&) {
        return orange;
    };
    ASSERT_FALSE(pane->inksWidget()->isLocked());
    {
        pane->inksWidget()->chooseInkForRow(0);
        EXPECT_EQ(importer->inks()[0], orange);
        EXPECT_EQ(pane->inksWidget()->assignedInks()[0], orange);
        ProfileAssignInksWidget::inkChooser() = [](QWidget*, const QString&, const ColorObjectItemFilter&,
                                                   const boost::shared_ptr<ColorObjectsSelectorContext>&) {
            return InkModelPtr();
        };
        pane->inksWidget()->chooseInkForRow(1);
        EXPECT_NE(pane->inksWidget()->assignedInks()[1], orange);
    }
    ProfileAssignInksWidget::inkChooser() = nullptr;

    // A channel of another ink set: the item must be corrected first.
    EXPECT_EQ(importer->inkState(), 3);
    EXPECT_FALSE(importer->isImportable());
    EXPECT_EQ(importer->notImportableText(), translateToQString("PLEASE CORRECT INK SET"));
    assignProcessInks(*importer);
    ASSERT_EQ(importer->inkState(), 0);
    ASSERT_TRUE(importer->import(nullptr));
    std::unique_ptr<QWidget> summaryWidget(importer->createImportPane());
    auto* summary = dynamic_cast<ICCProfileImportPane*>(summaryWidget.get());
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->inksWidget()->isReadOnly());
    EXPECT_EQ(summary->findChild<QLabel*>("ICC PROFILE IMPORT WARNING")->text(),
              translateToQString("THE PROFILE WAS IMPORTED SUCCESSFULLY"));
}

// The channels of an ICC file whose data carries the extended-gamut tag
// (as the library writes it: 'text', four reserved bytes, the identifier)
// cannot be reassigned; the same file without it can. Neither names an
// extended-gamut identifier of the database.
TEST_F(ICCProfileImporterTest, AnIccFileCarryingTheExtendedGamutTagListsItsChannelsLocked)
{
    for (const bool tagged : {false, true}) {
        const fs::path file = m_dir / (tagged ? "tagged.icc" : "plain.icc");
        cmsHPROFILE h = cmsOpenProfileFromFile(m_icc.c_str(), "r");
        ASSERT_TRUE(h);
        const std::string tag("text\0\0\0\0OCT-9\0", 14);
        if (tagged)
            ASSERT_TRUE(cmsWriteRawTag(h, cmsTagSignature(0x78676d74), tag.data(), cmsUInt32Number(tag.size())));
        ASSERT_TRUE(cmsSaveProfileToFile(h, file.c_str()));
        cmsCloseProfile(h);
        const auto importer = importerFor(file);
        ASSERT_TRUE(importer && importer->profile()) << file;
        EXPECT_FALSE(importer->profile()->isOctavaneProfile()) << file;
        ASSERT_TRUE(importer->load(nullptr));
        std::unique_ptr<QWidget> widget(importer->createPreviewPane());
        auto* pane = dynamic_cast<ICCProfileImportPane*>(widget.get());
        ASSERT_TRUE(pane);
        EXPECT_EQ(pane->inksWidget()->isLocked(), tagged) << file;
        EXPECT_EQ(pane->inksWidget()->listView()->isPointingCursorEnabled(), !tagged) << file;
    }
}

TEST(ICCInkAssignmentState, NoProfileIsALoadError) { EXPECT_EQ(iccInkAssignmentState(nullptr, {}, -1), 4); }

} // namespace
