#include "InkBooks/CompareInksSessionFile.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "AppServices/tests/WriteFailures.h"
#include "View/tests/ModalScript.h"

#include <QFileDialog>
#include <QWidget>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class SessionFileTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        file = (m_dir / "session.cis").string();
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool loggedPart(const std::string& part) const
    {
        for (const auto& l : m_errors)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    void write(const std::string& text) const { std::ofstream(file) << text; }
    // A measured ink of 36 spectral values k / 4.
    InkModelPtr measuredInk() const
    {
        double values[36];
        for (int k = 0; k < 36; ++k)
            values[k] = k / 4.0;
        TInk* handle = TIDB_GetColorInk(m_library, "spec", values, 0.0, nullptr, nullptr);
        return inkModelFromHandle(handle, "Sample 1");
    }
    std::string file;
};

// A book ink, a measured ink with a custom name, an empty slot.
const char* const kGolden = "#TCMSCACHE 1\n"
                            "[InkPair_0]\n"
                            "Ink_0=s:Leaf\n"
                            "Book_0=s:Spot Colours\n"
                            "Definition_0=s:lab\n"
                            "NrValues_0=i:3\n"
                            "Value_0_0=s:60 -45 40\n"
                            "IsMeasured_0=i:0\n"
                            "Ink_1=s:My Sample\n"
                            "Book_1=s:<UNREGISTERED>\n"
                            "Definition_1=s:spec\n"
                            "NrValues_1=i:36\n"
                            "Value_1_0=s:0 0.25 0.5 0.75 1 1.25 1.5 1.75 2 2.25\n"
                            "Value_1_1=s:2.5 2.75 3 3.25 3.5 3.75 4 4.25 4.5 4.75\n"
                            "Value_1_2=s:5 5.25 5.5 5.75 6 6.25 6.5 6.75 7 7.25\n"
                            "Value_1_3=s:7.5 7.75 8 8.25 8.5 8.75\n"
                            "IsMeasured_1=i:1\n"
                            "[InkPair_1]\n"
                            "Ink_0=s:Deep Red\n"
                            "Book_0=s:Spot Colours\n"
                            "Definition_0=s:lab\n"
                            "NrValues_0=i:3\n"
                            "Value_0_0=s:40 62 38\n"
                            "IsMeasured_0=i:0\n"
                            "Ink_1=s:\n"
                            "Book_1=s:\n"
                            "Definition_1=s:\n"
                            "NrValues_1=i:0\n"
                            "IsMeasured_1=i:0\n";

TEST_F(SessionFileTest, WritesPairsSlotsAndValueKeysExactly)
{
    const InksComparePairEntries entries = {
        {{findInk("Spot", "Leaf"), false, "Leaf", false}, {measuredInk(), true, "My Sample", true}},
        {{findInk("Spot", "Deep Red"), false, "Deep Red", false}, {}},
    };
    ASSERT_TRUE(saveCompareInksSession(entries, file));
    EXPECT_EQ(read(file), kGolden);
    // Nothing else is left in the folder by the write.
    for (const auto& e : std::filesystem::directory_iterator(m_dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(SessionFileTest, ReadsBackDatabaseInksAndRebuildsTheOthers)
{
    write(kGolden);
    const InksComparePairEntries entries = loadCompareInksSession(file);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first.ink, findInk("Spot", "Leaf"));
    EXPECT_FALSE(entries[0].first.measured);
    const InkModelPtr rebuilt = entries[0].second.ink;
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->inkName(), "My Sample");
    EXPECT_TRUE(entries[0].second.measured);
    double values[36];
    char definition[256];
    ASSERT_EQ(TInk_GetSrcValue(rebuilt->tinkHandle(), values, definition), 0);
    EXPECT_STREQ(definition, "spec");
    EXPECT_EQ(values[35], 8.75);
    EXPECT_EQ(entries[1].first.ink, findInk("Spot", "Deep Red"));
    EXPECT_FALSE(entries[1].second.ink);

    // Saving what was read gives the same file again.
    const std::string again = (m_dir / "again.cis").string();
    InksComparePairEntries named = entries;
    named[0].second.hasName = true;
    named[0].second.name = "My Sample";
    ASSERT_TRUE(saveCompareInksSession(named, again));
    EXPECT_EQ(read(again), kGolden);
}

TEST_F(SessionFileTest, ReadingStopsAtTheFirstMissingTopic)
{
    auto pair = [](int n, const char* ink) {
        return "[InkPair_" + std::to_string(n) + "]\nInk_0=s:" + ink + "\nBook_0=s:Spot Colours\nInk_1=s:\nBook_1=s:\n";
    };
    write("#TCMSCACHE 1\n" + pair(0, "Leaf") + pair(1, "Sky Blue") + pair(3, "Deep Red"));
    const InksComparePairEntries entries = loadCompareInksSession(file);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].first.ink, findInk("Spot", "Sky Blue"));

    // A pair whose second slot lacks its name key ends the file but counts.
    write("#TCMSCACHE 1\n[InkPair_0]\nInk_0=s:Leaf\nBook_0=s:Spot Colours\n" + pair(1, "Sky Blue"));
    const InksComparePairEntries cut = loadCompareInksSession(file);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].first.ink, findInk("Spot", "Leaf"));
}

TEST_F(SessionFileTest, UnsaveableOrMissingBooksAreRebuiltUnderTheStoredName)
{
    // clang-format off
    const struct { const char* book; const char* ink; bool fromDatabase; } cases[] = {
        {"nonsaveable",   "Leaf",      false}, // never looked up
        {"Nonsaveable",   "Leaf",      false}, // no such book: rebuilt
        {"Gone Book",     "Old Ink",   false},
        {"Spot Colours",  "Leaf",      true},
        {"Spot Colours",  "Renamed",   false}, // custom name: not in the book
    };
    // clang-format on
    for (const auto& c : cases) {
        write(std::string("#TCMSCACHE 1\n[InkPair_0]\nInk_0=s:") + c.ink + "\nBook_0=s:" + c.book
              + "\nDefinition_0=s:lab\nNrValues_0=i:3\nValue_0_0=s:10 20 30\nIsMeasured_0=i:0\n");
        const InksComparePairEntries entries = loadCompareInksSession(file);
        ASSERT_EQ(entries.size(), 1u) << c.book;
        const InkModelPtr ink = entries[0].first.ink;
        ASSERT_TRUE(ink) << c.book;
        EXPECT_EQ(ink->inkName(), c.ink);
        EXPECT_EQ(ink == findInk("Spot", "Leaf"), c.fromDatabase) << c.book;
        if (!c.fromDatabase)
            EXPECT_EQ(ink->lab()[1], 20) << c.book;
    }
}

TEST_F(SessionFileTest, UntrustedCountsAndValuesLeaveTheSlotEmpty)
{
    // clang-format off
    const struct { const char* what; const char* keys; } cases[] = {
        {"count above the definition", "NrValues_0=i:40\nValue_0_0=s:1 2 3\n"},
        {"count below",                "NrValues_0=i:2\nValue_0_0=s:1 2\n"},
        {"negative count",             "NrValues_0=i:-3\n"},
        {"missing value key",          "NrValues_0=i:3\n"},
        {"too few values",             "NrValues_0=i:3\nValue_0_0=s:1 2\n"},
        {"not numbers",                "NrValues_0=i:3\nValue_0_0=s:1 x 3\n"},
        {"count as text",              "NrValues_0=s:3\nValue_0_0=s:1 2 3\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        write(std::string("#TCMSCACHE 1\n[InkPair_0]\nInk_0=s:A\nBook_0=s:nonsaveable\nDefinition_0=s:lab\n") + c.keys
              + "Ink_1=s:Leaf\nBook_1=s:Spot Colours\n");
        const InksComparePairEntries entries = loadCompareInksSession(file);
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_FALSE(entries[0].first.ink) << c.what;
        EXPECT_EQ(entries[0].second.ink, findInk("Spot", "Leaf")) << c.what;
        EXPECT_TRUE(loggedPart("Compare session: ")) << c.what;
        m_errors.clear();
    }
}

TEST_F(SessionFileTest, BadFilesReadAsNoPairs)
{
    const std::filesystem::path bad = std::filesystem::path(ZQ_TEST_DATA_DIR) / "bad";
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(bad)) {
        ++files;
        EXPECT_TRUE(loadCompareInksSession(e.path().string()).empty()) << e.path();
    }
    EXPECT_GE(files, 3);
    EXPECT_TRUE(loadCompareInksSession((m_dir / "missing.cis").string()).empty());
}

TEST_F(SessionFileTest, FailedSaveKeepsTheOldFile)
{
    write(kGolden);
    // The folder of the target is gone: nothing can be written there.
    EXPECT_FALSE(saveCompareInksSession({}, (m_dir / "no folder" / "x.cis").string()));
    EXPECT_TRUE(loggedPart("Could not save compare session"));
    // A target that is a folder is not replaced.
    std::filesystem::create_directories(m_dir / "taken.cis" / "inside");
    EXPECT_FALSE(saveCompareInksSession({}, (m_dir / "taken.cis").string()));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "taken.cis" / "inside"));
    EXPECT_EQ(read(file), kGolden);
}

// SAVE... into a folder that takes no file, or onto a full disk: the
// warning on the compare window names the file, its folder and the reason,
// and the earlier session stays whole; with room the session is saved.
TEST_F(SessionFileTest, AFailedSaveIsToldWithFileFolderAndReasonOnTheWindow)
{
    namespace fs = std::filesystem;
    QWidget window;
    window.show();
    enum Case {
        ReadOnly,
        Full,
        Room
    };
    for (const Case c : {ReadOnly, Full, Room}) {
        SCOPED_TRACE(int(c));
        const fs::path folder = m_dir / ("case" + std::to_string(int(c)));
        fs::create_directories(folder);
        FullDisk disk(c == Full ? folder.string() : std::string("/nonexistent/folder"));
        if (c == Full && !disk.available())
            continue;
        const fs::path target = folder / "pairs.cis";
        std::ofstream(target) << "earlier session";
        std::unique_ptr<ReadOnlyFolder> readOnly;
        int error = 0;
        if (c == Full) {
            ASSERT_TRUE(disk.fill());
            error = disk.errorNumber;
        } else if (c == ReadOnly) {
            readOnly = std::make_unique<ReadOnlyFolder>(folder.string());
            error = readOnly->errorNumber;
            if (error == 0)
                continue;
        }
        QString text;
        QWidget* shownOn = nullptr;
        std::vector<ModalScript::Step> steps{{isModal<QFileDialog>(),
                                              [&](QWidget* w) {
                                                  auto* dialog = static_cast<QFileDialog*>(w);
                                                  dialog->selectFile(QString::fromStdString(target.string()));
                                                  static_cast<QDialog*>(dialog)->accept();
                                              }},
                                             // The file dialog asks whether to replace the earlier session.
                                             answerMessageBox(QMessageBox::Yes)};
        if (c != Room)
            steps.push_back(answerMessageBox(QMessageBox::Ok, &text, &shownOn));
        ModalScript script(std::move(steps), 60000);
        std::string name;
        const bool saved = saveCompareInksSessionFile(&window, "pairs", {}, &name);
        EXPECT_TRUE(script.done());
        readOnly.reset();
        if (c == Room) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(name, "pairs.cis");
            EXPECT_EQ(read(target.string()).rfind("#TCMSCACHE 1", 0), 0u);
            continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(shownOn, &window);
        EXPECT_EQ(text.toStdString(), "COULD NOT SAVE THE SESSION TO '" + target.string()
                                          + "'. THE FILE pairs.cis COULD NOT BE WRITTEN IN THE FOLDER "
                                          + folder.string() + " (" + std::strerror(error) + ").");
        EXPECT_EQ(read(target.string()), "earlier session");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != FullDisk::kFiller)
                names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"pairs.cis"});
    }
}

} // namespace
