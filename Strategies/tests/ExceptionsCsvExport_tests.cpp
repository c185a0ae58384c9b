/*
 * Checks the CSV text built from the exceptions list and its way into a file. The text tests split
 * the output into lines, four of header and then one for each exception, and compare cells with
 * the strategy text they opened. The file tests replace the save dialog by a function that returns
 * a prepared path, then look at the message, the remembered folder and what is left on disk. The
 * dialog function and the folder preference are shared by the whole process, so the fixture puts
 * both back after a test.
 */
#include "Strategies/ExceptionsCsvExport.h"

#include "AppServices/tests/WriteFailures.h"
#include "Strategies/ExceptionsWidget.h"
#include "Strategies/SEConvertSpotColorsSection.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/tests/SectionEditorFixture.h"

#include "Preferences/GeneralPreferences.h"
#include "View/SaveFileNames.h"

#include <QAction>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

const char* const kExceptions = "exception.0=4|Spot|Sky Blue|100 50.5 0 0|\n"
                                "exception.1=10|Spot|Deep Red|150 0 0 0|50 10 10\n"
                                "exception.2=8|Spot|Nowhere Ink|0 0 0 0|\n";

// Splits at CRLF and keeps whatever follows the last one, even if it is empty. A text of n line
// breaks gives n + 1 lines, so a break at the very end would show up as one line too many.
std::vector<std::string> linesOf(const std::string& csv)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = csv.find("\r\n"); end != std::string::npos; end = csv.find("\r\n", start)) {
        // The end of the match is exclusive, so the line is stored without its CRLF; the next one
        // starts two characters further on.
        lines.push_back(csv.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(csv.substr(start));
    return lines;
}

class ExceptionsCsvTest : public StrategiesTest::SectionEditorTest
{
protected:
    void SetUp() override
    {
        SectionEditorTest::SetUp();
        // Kept for TearDown, because an export to a chosen file changes this preference.
        m_savedFolder = GeneralPreferences::instance()->csvFolderPath();
    }
    void TearDown() override
    {
        // The installed functions capture local variables of the test by reference, which are gone
        // by now. An empty function takes them out before anything can call them.
        setSaveFileDialogFunction({});
        GeneralPreferences::instance()->setCsvFolderPath(m_savedFolder);
        SectionEditorTest::TearDown();
    }
    ExceptionsWidget* open(const std::string& text, bool editing = true)
    {
        openEditor("Offset CMYK", text, editing, 4);
        auto* section = static_cast<SEConvertSpotColorsSection*>(m_editor->sections()[4]);
        section->tabWidget()->setCurrentIndex(1);
        return section->exceptions();
    }

    std::string m_savedFolder;
};

TEST_F(ExceptionsCsvTest, QuotesFieldsAndDoublesTheirQuotes)
{
    // clang-format off
    const struct { const char* text; const char* quoted; } cases[] = {
        {"", "\"\""},
        {"Sky Blue", "\"Sky Blue\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a,b", "\"a,b\""},
        {"\"", "\"\"\"\""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(quoteCsvField(c.text), c.quoted) << c.text;
}

TEST_F(ExceptionsCsvTest, WritesHeaderAndOneLinePerExceptionInListOrder)
{
    ExceptionsWidget* widget = open(kExceptions);
    const std::string csv = widget->exceptionsCsv();
    // CRLF separates the lines and does not end the last one.
    EXPECT_NE(csv.substr(csv.size() - 2), "\r\n");
    const std::vector<std::string> lines = linesOf(csv);
    // Four header lines and three exceptions; the list's row for adding an ink gives no line.
    ASSERT_EQ(lines.size(), 7u) << csv;
    EXPECT_EQ(lines[0], "\"COLOR STRATEGY: \",\"" + m_editor->model()->strategy()->strategyName() + "\"");
    EXPECT_EQ(lines[1].rfind("\"DELTA E (NO SYMBOL) FORMULA: \",\"", 0), 0u) << lines[1];
    // The blank between the closing quote and the comma belongs to the expected output, unlike in
    // the two lines before.
    EXPECT_EQ(lines[2].rfind("\"OUTPUT PROFILE:\" ,\"", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("\"INK BOOK NAME\",\"INK NAME\",\"USE\",\"LAB L\",\"LAB a\",\"LAB b\","
                             "\"DELTA E (NO SYMBOL)\",\"SEPARATIONS USED\",\"%",
                             0),
              0u)
        << lines[3];
    for (const char* ink : {"Sky Blue", "Deep Red", "Nowhere Ink"})
        EXPECT_NE(csv.find(std::string(",\"") + ink + "\","), std::string::npos) << ink;
    // Compares positions in the whole text, so the order of the lines has to follow the list.
    EXPECT_LT(csv.find("Sky Blue"), csv.find("Deep Red"));
    EXPECT_LT(csv.find("Deep Red"), csv.find("Nowhere Ink"));
    // Sky Blue's custom values 100 % and 50.5 % in percent.
    EXPECT_NE(lines[4].find(",\"2\",\"100\",\"50.5\",\"0\",\"0\""), std::string::npos) << lines[4];
    // Measured Lab, five significant digits, a count of the used inks and
    // the values in percent; a spot match has empty cells after its Lab.
    EXPECT_EQ(lines[5], "\"Spot Colours\",\"Deep Red\",\"REFINED VALUES\",\"50\",\"10\",\"10\",\"59.9\",\"1\","
                        "\"150\",\"0\",\"0\",\"0\"");
    EXPECT_EQ(lines[6].rfind("\"Spot\",\"Nowhere Ink\",\"SPOT MATCH\",\"95\",", 0), 0u) << lines[6];
    // Lab b, an empty delta E, then one separator per value and one more.
    EXPECT_EQ(lines[6].substr(lines[6].size() - 8), "\",,,,,,,") << lines[6];
}

TEST_F(ExceptionsCsvTest, AColourDifferenceThatCannotBeComputedLeavesItsCellEmpty)
{
    // Values for more inks than the output profile has: no Lab to compare.
    ExceptionsWidget* widget = open("exception.0=10|Spot|Deep Red|100 0 0 0 50|\n");
    // One exception and the row for adding an ink. The five values are accepted although the
    // profile has four inks.
    ASSERT_EQ(widget->listModel()->rowCount(), 2);
    ASSERT_TRUE(widget->listModel()->itemAt(0));
    // The list holds this number when no difference could be computed. It must not reach the file
    // as if it were a measured one, so the cell stays empty there.
    EXPECT_DOUBLE_EQ(widget->listModel()->itemAt(0)->deltaE(), 999.9);
    const std::vector<std::string> lines = linesOf(widget->exceptionsCsv());
    ASSERT_EQ(lines.size(), 5u);
    // Lab b, the empty delta-E cell, then the count of used inks and the
    // values of the profile's inks.
    EXPECT_EQ(lines[4], "\"Spot Colours\",\"Deep Red\",\"REFINED VALUES\",\"55\",\"-37\",\"-50\",,\"1\","
                        "\"100\",\"0\",\"0\",\"0\"");
}

TEST_F(ExceptionsCsvTest, AStrategyWithoutExceptionsGivesOnlyTheHeaderLines)
{
    ExceptionsWidget* widget = open("");
    EXPECT_EQ(linesOf(widget->exceptionsCsv()).size(), 4u);
    widget->menus().updateActions();
    // With no exceptions there is nothing to export, although the text itself could still be built
    // from its header lines.
    EXPECT_FALSE(widget->menus().exportToCsvAction()->isEnabled());
}

TEST_F(ExceptionsCsvTest, ExportsToTheChosenFileAndRemembersItsFolder)
{
    ExceptionsWidget* widget = open(kExceptions, false);
    widget->menus().updateActions();
    // Exporting changes nothing, so it stays available on a read-only strategy.
    EXPECT_TRUE(widget->menus().exportToCsvAction()->isEnabled());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points the remembered folder to the temporary one, so that the path offered by the dialog is
    // known and the user's own folder is not touched.
    GeneralPreferences::instance()->setCsvFolderPath(dir.path().toStdString());
    QString offered;
    QString answer;
    // Both variables are captured by reference: one function serves both passes, with answer
    // changed in between and offered read after each trigger.
    setSaveFileDialogFunction(
        [&](QWidget*, const QString&, const QString& path, const QString&, QString*, QFileDialog::Options) {
            offered = path;
            return answer;
        });
    const QString target = dir.filePath(QStringLiteral("sub/out.csv"));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // clang-format off
    const struct { bool cancel; const char* folderAfter; bool written; } cases[] = {
        {true, "", false},
        {false, "sub", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // An empty answer stands for a cancelled dialog. This case has to come first, since the
        // successful export changes the remembered folder, while both passes expect the offered
        // path to lie in the starting folder.
        answer = c.cancel ? QString() : target;
        widget->menus().exportToCsvAction()->trigger();
        EXPECT_EQ(offered, QDir(dir.path())
                               .filePath(QString::fromStdString(m_editor->model()->strategy()->strategyName())
                                         + QStringLiteral(".csv")));
        // After a cancel the preference still names the starting folder; after the export it names
        // sub, the folder of the chosen file.
        const QString expectedFolder = c.cancel ? dir.path() : dir.filePath(QString::fromLatin1(c.folderAfter));
        EXPECT_EQ(QString::fromStdString(GeneralPreferences::instance()->csvFolderPath()), expectedFolder);
        EXPECT_EQ(QFile::exists(target), c.written);
    }
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must hold the same bytes as the text. It is opened without text mode, so the CRLF
    // breaks are compared unchanged.
    EXPECT_EQ(file.readAll().toStdString(), widget->exceptionsCsv());
    EXPECT_FALSE(m_editor->model()->isModified());
}

TEST_F(ExceptionsCsvTest, AFileThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    ExceptionsWidget* widget = open(kExceptions);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder missing is not created, so opening the file for writing has to fail.
    const QString target = dir.filePath(QStringLiteral("missing/out.csv"));
    setSaveFileDialogFunction([&](QWidget*, const QString&, const QString&, const QString&, QString*,
                                  QFileDialog::Options) { return target; });
    ::StrategiesTest::SeenBox box;
    ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
    widget->exportToCsv();
    EXPECT_TRUE(box.shown);
    EXPECT_TRUE(
        box.text.startsWith("THE FILE out.csv COULD NOT BE WRITTEN IN THE FOLDER " + dir.filePath("missing") + " ("))
        << box.text.toStdString();
    EXPECT_FALSE(QFile::exists(target));
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
    // found.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Into a folder that takes no file and onto a full disk: the message names
// the chosen file, its folder and the reason, and the file the user had
// there keeps its bytes, with nothing left beside it.
TEST_F(ExceptionsCsvTest, AFailedExportNamesTheFileAndKeepsTheEarlierOne)
{
    ExceptionsWidget* widget = open(kExceptions);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "read-only folder");
        const QString folder = dir.filePath(full ? "full" : "read-only");
        ASSERT_TRUE(QDir().mkpath(folder));
        FullDisk disk(full ? folder.toStdString() : std::string("/nonexistent/folder"));
        // A full disk cannot be set up everywhere; where it is not available this pass is skipped.
        if (full && !disk.available())
            continue;
        const QString target = QDir(folder).filePath("out.csv");
        {
            // The inner block closes the file before the export starts, so its bytes are on disk
            // and no handle is open on it.
            QFile earlier(target);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier export");
        }
        setSaveFileDialogFunction([&](QWidget*, const QString&, const QString&, const QString&, QString*,
                                      QFileDialog::Options) { return target; });
        ::StrategiesTest::SeenBox box;
        int error = 0;
        if (full) {
            // Filled after the earlier export has been written, as there would be no room for it
            // otherwise.
            ASSERT_TRUE(disk.fill());
            error = disk.errorNumber;
            ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
            widget->exportToCsv();
        } else {
            // The object must live until the export has returned, so both stand in the same block.
            // Its destructor runs before the checks below read the folder.
            const ReadOnlyFolder readOnly(folder.toStdString());
            error = readOnly.errorNumber;
            // Without an error number there is no failure to expect, so this pass ends here,
            // before a message box is armed that would not come.
            if (error == 0)
                continue;
            ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
            widget->exportToCsv();
        }
        EXPECT_TRUE(box.shown);
        // The reason in brackets is the system's text for the error number noted above, so the
        // message has to name the real cause of this pass.
        EXPECT_EQ(box.text, "THE FILE out.csv COULD NOT BE WRITTEN IN THE FOLDER " + folder + " ("
                                + QString::fromLocal8Bit(std::strerror(error)) + ").");
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("earlier export"));
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // The filler was put there by the test to use up the space. It is taken out of the list,
        // so that out.csv is the one file expected to be left.
        left.removeAll(QString::fromLatin1(FullDisk::kFiller));
        EXPECT_EQ(left, QStringList{"out.csv"});
    }
}

} // namespace
