/*
 * Drives the export dialog, its button row and its error report through their widgets, using
 * exporters that write small files or fail on demand. Clicking the export button blocks until the
 * run is over, so answers to message boxes and reports are set up beforehand with timers that fire
 * in the nested event loops. After a run the tests compare the folder's files, the dialog's result
 * and the paths the exporters were given. The later tests ask for the application's exit or send
 * input to another window from inside an export. The dialog fixture sends settings and files to
 * temporary folders.
 */
#include "Transport/ExportDialog.h"

#include "AppServices/tests/WriteFailures.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/PostToGuiThread.h"
#include "Imported/KestrixShared/Kestrix.h"
#include "AppServices/Progress.h"
#include "Preferences/GeneralPreferences.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QApplication>
#include <QDialogButtonBox>
#include <QAbstractItemView>
#include <QDir>
#include <QFrame>
#include <QPixmap>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Touches no file: it ignores the path and answers with the outcome and message it was built with,
// which is all that the error report needs.
class NamedExporter : public AbstractExporter
{
public:
    NamedExporter(QString name, bool fail, QString message) : m_name(name), m_fail(fail), m_message(message) {}

protected:
    QString doName() const override { return m_name; }
    QPixmap doIcon() const override { return QPixmap(); }
    QString doKindText() const override { return "PROFILE"; }
    bool doExport(const QString&, Progress*, QString& message) override
    {
        // Set in both outcomes, so whether a message appears in the report depends on how the
        // report reads the result.
        message = m_message;
        return !m_fail;
    }

private:
    QString m_name;
    bool m_fail;
    QString m_message;
};

// An English catalogue in a folder of the test's own, for the scope's life.
class TestCatalogue : public Kestrix::Packages::Package
{
public:
    explicit TestCatalogue(std::u16string folder) : m_folder(std::move(folder)) {}
    // The localization looks for its files below this folder, so answering with the test's own
    // folder is what makes the catalogue visible.
    Kestrix::FileSpec GetFolder() const override { return Kestrix::FileSpec(m_folder); }

private:
    std::u16string m_folder;
};

// Puts a translation in place for its lifetime. The constructor writes the file, sets the locale,
// adds the package and reloads; the destructor takes package and locale back and reloads again, so
// that later tests see untranslated texts. Environment and package list belong to the whole
// process, so two of these must not overlap.
class EnglishCatalogue
{
public:
    explicit EnglishCatalogue(const std::string& lines)
    {
        // Opening a file for writing does not create missing folders, so the path has to exist
        // first.
        QDir(m_dir.path()).mkpath("Localization/en");
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before the reload reads it.
        std::ofstream(QDir(m_dir.path()).filePath("Localization/en/Chromaplan.strings").toStdString()) << lines;
        const char* locale = std::getenv("LC_ALL");
        // Unset and set to an empty text are different states. The flag remembers which it was, so
        // that the destructor can restore either.
        m_hadLocale = locale != nullptr;
        // Copied, because the pointer from getenv may no longer be valid once the variable is
        // changed.
        m_locale = locale ? locale : "";
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        Kestrix::Packages::GetInstance().PushPackage(new TestCatalogue(m_dir.path().toStdU16String()));
        // Comes after locale, file and package are in place; a reload before that would not find
        // the new texts.
        Kestrix::Localization::Reload();
    }
    ~EnglishCatalogue()
    {
        // Empties the whole package list, not just the entry added here. The test using this class
        // therefore first asserts that the list was empty.
        Kestrix::Packages::GetInstance().Clear();
        if (m_hadLocale)
            ::setenv("LC_ALL", m_locale.c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        // Reloads once the locale is back, so that the texts match the restored state.
        Kestrix::Localization::Reload();
    }

private:
    // Members go after the destructor's body has run, so the folder is removed when the package
    // that points to it is already out of the list.
    QTemporaryDir m_dir;
    bool m_hadLocale = false;
    std::string m_locale;
};

} // namespace

// The report's title is the same text in every language; its label is not.
TEST(ExportErrorReport, TitleStaysUntranslated)
{
    ASSERT_EQ(Kestrix::Packages::GetInstance().Count(), 0u);
    // The catalogue has an entry for the title as well. Without it an unchanged title would prove
    // nothing, as a text with no translation stays as it is.
    EnglishCatalogue english("EXPORT ERRORS\tExport errors\n"
                             "THE FOLLOWING ITEMS FAILED TO EXPORT CORRECTLY:\tThese items failed to export:\n");
    ReportExportErrorsDialog report(nullptr, {});
    EXPECT_EQ(report.windowTitle(), "EXPORT ERRORS");
    const auto labels = report.findChildren<QLabel*>();
    // Exactly one label, so front is certain to be the one that is meant.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), "These items failed to export:");
}

TEST(ExportErrorReport, ListsTheFailedExportersInTheGivenOrder)
{
    auto failed = boost::make_shared<NamedExporter>("B", true, "NO SPACE");
    auto silent = boost::make_shared<NamedExporter>("A", true, "");
    auto neverRun = boost::make_shared<NamedExporter>("C", true, "x");
    auto succeeded = boost::make_shared<NamedExporter>("D", false, "");
    // Leaves out neverRun on purpose, so that one exporter reaches the report without a result of
    // its own. The path does not matter to these exporters.
    for (auto& exporter : {failed, silent, succeeded})
        exporter->exportTo("/dev/null", nullptr);

    // The order is neither alphabetical nor grouped by outcome, so a report that sorted its rows
    // would fail below.
    ReportExportErrorsDialog report(nullptr, {failed, silent, neverRun, succeeded});
    EXPECT_EQ(report.windowTitle(), "EXPORT ERRORS");
    ASSERT_TRUE(report.findChild<QLabel*>());
    EXPECT_EQ(report.findChild<QLabel*>()->text(), "THE FOLLOWING ITEMS FAILED TO EXPORT CORRECTLY:");
    auto model = report.model();
    ASSERT_EQ(model->rowCount(), 4);

    // The expected name and error of a row. An exporter that ran and failed shows its message even
    // if that is empty, as A does; one that never ran or that succeeded shows the text for an
    // unknown error.
    struct Row
    {
        const char* name;
        const char* error;
    };
    // clang-format off
    const Row rows[] = {
        {"B", "NO SPACE"},
        {"A", ""},
        {"C", "UNKNOWN ERROR"},
        {"D", "UNKNOWN ERROR"},
    };
    // clang-format on
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(model->data(model->index(row, 0)).toString(), rows[row].name);
        EXPECT_EQ(model->data(model->index(row, 1)).toString(), "PROFILE");
        EXPECT_FALSE(model->data(model->index(row, 1), Qt::ToolTipRole).isValid());
        EXPECT_EQ(model->data(model->index(row, 2)).toString(), rows[row].error);
    }

    // clang-format off
    const std::pair<const char*, int> columns[] = {{"NAME", 200}, {"KIND", 200}, {"ERROR", 300}};
    // clang-format on
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(model->columns().at(column)->title(), columns[column].first);
        EXPECT_EQ(model->columns().at(column)->width(), columns[column].second);
    }
    // frameStyle combines shape and shadow, so the mask is needed to compare the shape alone.
    EXPECT_EQ(report.view()->frameStyle() & QFrame::Shape_Mask, QFrame::Box);
}

TEST(ExportErrorReport, EmptyListGivesHeaderWithoutRowsAndOkAccepts)
{
    ReportExportErrorsDialog report(nullptr, {});
    EXPECT_EQ(report.model()->rowCount(), 0);
    EXPECT_EQ(report.model()->columnCount(), 3);
    auto* buttons = report.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    ASSERT_EQ(buttons->buttons().size(), 1);
    EXPECT_EQ(buttons->buttons().front()->text(), "OK");
    // The dialog was not shown. The click still runs the button's handler, and the result can be
    // read directly.
    buttons->buttons().front()->click();
    EXPECT_EQ(report.result(), QDialog::Accepted);
}

TEST(ExportButtonRow, HoldsRemoveLeftAndExportCancelInTheBox)
{
    QWidget host;
    buttonWidget row(&host);
    // The role tells where a button lives: Qt answers InvalidRole for a button that is not in the
    // box, which is what is expected of the remove button.
    struct Case
    {
        QPushButton* button;
        const char* objectName;
        const char* text;
        QDialogButtonBox::ButtonRole role;
    };
    // clang-format off
    const Case cases[] = {
        {row.exportButton, "EXPORTBUTTON", "EXPORT", QDialogButtonBox::AcceptRole},
        {row.cancelButton, "CANCELBUTTON", "CANCEL", QDialogButtonBox::RejectRole},
        {row.removeButton, "REMOVEBUTTON", "REMOVE", QDialogButtonBox::InvalidRole},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->objectName(), c.objectName);
        EXPECT_EQ(c.button->text(), c.text);
        EXPECT_EQ(row.buttonBox->buttonRole(c.button), c.role) << c.objectName;
    }
    EXPECT_EQ(row.removeButton->parentWidget(), &row);
    EXPECT_EQ(row.buttonBox->parentWidget(), &row); // the layout took it
    EXPECT_EQ(row.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    // Index 0 is the first place in the layout, ahead of the box with the other two buttons.
    EXPECT_EQ(row.layout()->indexOf(row.removeButton), 0);
}

namespace {

// Writes the text new to the path it is given and can then fail. Since the failure comes after the
// write, a file is left at that path, and a test can see whether the dialog lets it replace the
// user's older file.
class WritingExporter : public AbstractExporter
{
public:
    WritingExporter(QString name, bool fail = false) : m_name(std::move(name)), m_fail(fail) {}
    // The paths in the order of the calls. It stays empty if the export was never started, which
    // several tests use as proof.
    std::vector<QString> writtenTo;

protected:
    QString doName() const override { return m_name; }
    QPixmap doIcon() const override { return QPixmap(); }
    QString doKindText() const override { return "INK BOOK"; }
    bool doExport(const QString& path, Progress* progress, QString& message) override
    {
        // Noted before the file is opened, so an attempt that cannot write counts as started too.
        writtenTo.push_back(path);
        QFile file(path);
        // Fails without a message here, so a text about the file that appears in the report has to
        // come from the caller.
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("new");
        if (m_fail) {
            message = "BROKEN OBJECT";
            return false;
        }
        if (progress)
            progress->setValue(100);
        return true;
    }

private:
    QString m_name;
    bool m_fail;
};

// A file that cannot be opened gives a marker text, which keeps it apart from a file that is there
// but empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces what the file held before. A failed ASSERT leaves only this helper; the calling test
// goes on with the failure recorded.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Answers the modal boxes and dialogs that come up, in order, and notes
// the class and the text of each.
struct ModalAnswers
{
    std::vector<std::function<void(QWidget*)>> answers;
    std::vector<QString> seen;
    // Index of the next answer to give. When it reaches the number of answers, the polling stops.
    std::size_t next = 0;

    // Looks for a modal window every 20 milliseconds until the answers are used up. It must be
    // called before the click that opens the first box, because that click does not return while
    // the box is up. The timer holds this object's address, so the object has to stay until the
    // last answer has been given.
    void arm()
    {
        QTimer::singleShot(20, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The progress window of a running export is modal too and is passed over, or it would
            // use up an answer meant for a box.
            if (modal && !modal->inherits("QProgressDialog") && next < answers.size()) {
                // The index moves on before the answer runs, so an answer is not given twice even
                // if its click starts further event handling.
                answers[next++](modal);
            }
            // Sets the timer again whether or not a window was found this time, since the next box
            // may come up much later.
            if (next < answers.size())
                arm();
        });
    }
};

struct ExportDialogFixture : ::testing::Test
{
    ExportDialogFixture()
    {
        // Sends the settings to a temporary folder, so that an export folder saved by a test does
        // not reach the user's own settings. The member folders are already built when this body
        // runs.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        QSettings::setDefaultFormat(QSettings::NativeFormat);
    }

    QString pathIn(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir settingsFolder;
    QTemporaryDir folder;
};

} // namespace

TEST_F(ExportDialogFixture, OffersEscapedFileNamesWithTheExtension)
{
    // The two names cover both ways to a file name: one has characters that a file name may not
    // hold, the other contains a dot.
    ExportDialog dialog(
        nullptr, folder.path().toStdString(),
        {boost::make_shared<WritingExporter>("Cyan/Red: A"), boost::make_shared<WritingExporter>("v1.2")});
    EXPECT_EQ(ExportDialog::currentInstance(), &dialog);
    auto model = dialog.exportModel();
    ASSERT_EQ(model->rowCount(), 2);
    const QString offered = model->data(model->index(0, 2)).toString();
    EXPECT_FALSE(offered.contains('/'));
    EXPECT_FALSE(offered.contains(':'));
    EXPECT_TRUE(offered.endsWith(".prc"));
    // Decoding gives back the original name with the extension, so the escaping loses nothing and
    // two different names do not become one.
    EXPECT_EQ(QString::fromStdString(decodeIllegalFileNameCharacters(offered.toStdString())), "Cyan/Red: A.prc");
    EXPECT_EQ(model->data(model->index(1, 2)).toString(), "v1.2"); // a dot keeps the name as it is

    // Typed names: empty refused, a dot kept, no dot completed.
    EXPECT_FALSE(model->setData(model->index(0, 2), QString(), Qt::EditRole));
    // The refused edit left the earlier name in place.
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), offered);
    EXPECT_TRUE(model->setData(model->index(0, 2), QString("plain.bin"), Qt::EditRole));
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "plain.bin");
    EXPECT_TRUE(model->setData(model->index(0, 2), QString("plain"), Qt::EditRole));
    // Without a dot the extension is added, so plain becomes plain.prc, while plain.bin above was
    // kept.
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "plain.prc");

    // Added to a dialog that already exists; the model fetched earlier shows the new row, so there
    // is no need to fetch it again.
    dialog.addExporters({boost::make_shared<WritingExporter>("third")});
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(ExportDialogFixture, ListsNameKindAndFileColumnsAtTheirWidthsInABoxedList)
{
    ExportDialog dialog(nullptr, folder.path().toStdString(), {boost::make_shared<WritingExporter>("Book")});
    auto model = dialog.exportModel();
    // clang-format off
    const std::pair<const char*, int> columns[] = {{"NAME", 230}, {"KIND", 200}, {"EXPORT AS", 300}};
    // clang-format on
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(model->columns().at(column)->title(), columns[column].first);
        EXPECT_EQ(model->columns().at(column)->width(), columns[column].second);
    }
    // The header's picture has a fixed size and margin, on which the alignment of the header text
    // with the cells depends.
    EXPECT_EQ(model->columns().at(0)->headerPixmap().size(), QSize(16, 16));
    EXPECT_EQ(model->columns().at(0)->headerPixmapMargin(), 7);
    EXPECT_EQ(model->columns().at(2)->headerPixmapMargin(), 7);
    // A row without an icon or a warning keeps its text where the others have it.
    EXPECT_FALSE(model->data(model->index(0, 2), Qt::DecorationRole).value<QIcon>().isNull());
    ExportList* list = dialog.exportList();
    EXPECT_TRUE(list->alternatingRowColors());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->frameStyle() & QFrame::Shape_Mask, QFrame::Box);
}

TEST_F(ExportDialogFixture, CurrentInstanceEndsWithTheDialog)
{
    {
        // The inner block ends the dialog's life before the last check, which then sees the
        // pointer cleared and not left on a dead dialog.
        ExportDialog dialog(nullptr, folder.path().toStdString(), {});
        EXPECT_EQ(ExportDialog::currentInstance(), &dialog);
    }
    EXPECT_EQ(ExportDialog::currentInstance(), nullptr);
}

TEST_F(ExportDialogFixture, RemoveNeedsExactlyOneSelectedRow)
{
    ExportDialog dialog(nullptr, folder.path().toStdString(),
                        {boost::make_shared<WritingExporter>("a"), boost::make_shared<WritingExporter>("b"),
                         boost::make_shared<WritingExporter>("c")});
    auto* remove = dialog.findChild<QPushButton*>("REMOVEBUTTON");
    ASSERT_TRUE(remove);
    // Nothing is selected at the start, so there is nothing to remove.
    EXPECT_FALSE(remove->isEnabled());
    auto* list = dialog.exportList();
    // The button must stay disabled after this as well; what enables it is one selected row.
    list->selectAll();
    EXPECT_FALSE(remove->isEnabled());
    list->clearSelection();
    // Rows count from zero, so this is b. After the removal a keeps row 0 and c moves up to row 1.
    list->selectRow(1);
    ASSERT_TRUE(remove->isEnabled());
    remove->click();
    auto model = dialog.exportModel();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "a");
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), "c");
}

TEST_F(ExportDialogFixture, BrowseChangesFolderSettingAndExistenceMarks)
{
    QTemporaryDir other;
    // The file exists in the other folder only, so the mark on the row has to change when the
    // folder does.
    writeFile(QDir(other.path()).filePath("a.prc"), "old");
    ExportDialog dialog(nullptr, folder.path().toStdString(), {boost::make_shared<WritingExporter>("a")});
    auto model = dialog.exportModel();
    EXPECT_FALSE(model->data(model->index(0, 2), Qt::ToolTipRole).isValid());

    // An empty path is what a cancelled folder dialog returns. The dialog must keep its folder
    // then.
    ExportDialog::setFolderChooser([](QWidget*, const QString&, const QString&) { return QString(); });
    dialog.findChild<QPushButton*>("BROWSE...")->click();
    EXPECT_EQ(dialog.folder(), folder.path().toStdString());

    QString caption;
    ExportDialog::setFolderChooser([&](QWidget*, const QString& c, const QString&) {
        caption = c;
        return other.path();
    });
    dialog.findChild<QPushButton*>("BROWSE...")->click();
    // The chooser is static and holds references to this test's locals, so it is taken out as soon
    // as it has been used.
    ExportDialog::setFolderChooser(nullptr);
    EXPECT_EQ(caption, "SELECT THE PATH YOU WANT TO EXPORT TO");
    EXPECT_EQ(dialog.folder(), other.path().toStdString());
    EXPECT_EQ(dialog.findChild<QLabel*>("PATH TO EXPORT TO")->text(), other.path());
    // The choice is also stored as the export folder in the preferences, not just in this dialog.
    EXPECT_EQ(GeneralPreferences::instance()->exportFolderPath(), other.path().toStdString());
    // The mark was worked out again for the new folder: the same row had no tooltip before.
    EXPECT_EQ(model->data(model->index(0, 2), Qt::ToolTipRole).toString(), "A FILE WITH THIS NAME ALREADY EXISTS");
}

TEST_F(ExportDialogFixture, AnsweringNoToReplaceExportsNothing)
{
    writeFile(pathIn("a.prc"), "old");
    auto exporter = boost::make_shared<WritingExporter>("a");
    ExportDialog dialog(nullptr, folder.path().toStdString(), {exporter});
    ModalAnswers modal;
    // The answer runs while the click on the export button is still waiting, and it notes the text
    // before it closes the box.
    modal.answers.push_back([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        modal.seen.push_back(box->text());
        box->button(QMessageBox::No)->click();
    });
    modal.arm();
    dialog.findChild<QPushButton*>("EXPORTBUTTON")->click();
    EXPECT_EQ(modal.seen, std::vector<QString>{
                              "SOME OF THE FILES ALREADY EXIST. DO YOU WANT TO CONTINUE AND REPLACE THESE FILES?"});
    EXPECT_TRUE(exporter->writtenTo.empty());
    EXPECT_EQ(contentOf(pathIn("a.prc")), "old");
    // Answering No does not accept the dialog, so the user can still change names or folder.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// A folder of the file's name counts as there, as the dialog's question
// before the export counts it: the row is marked exactly when the export
// will ask.
TEST_F(ExportDialogFixture, AFolderOfTheFilesNameIsMarkedAsTheExportWillAsk)
{
    // A folder, not a file: a check that asked for plain files would miss it and the row would
    // stay unmarked.
    ASSERT_TRUE(QDir(folder.path()).mkdir("a.prc"));
    auto exporter = boost::make_shared<WritingExporter>("a");
    ExportDialog dialog(nullptr, folder.path().toStdString(), {exporter});
    auto model = dialog.exportModel();
    EXPECT_EQ(model->data(model->index(0, 2), Qt::ToolTipRole).toString(), "A FILE WITH THIS NAME ALREADY EXISTS");
    ModalAnswers modal;
    modal.answers.push_back([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        modal.seen.push_back(box->text());
        box->button(QMessageBox::No)->click();
    });
    modal.arm();
    dialog.findChild<QPushButton*>("EXPORTBUTTON")->click();
    EXPECT_EQ(modal.seen, std::vector<QString>{
                              "SOME OF THE FILES ALREADY EXIST. DO YOU WANT TO CONTINUE AND REPLACE THESE FILES?"});
    EXPECT_TRUE(exporter->writtenTo.empty());
}

// The NAME column answers its transparent pixmap as the decoration of a row
// without exporter only; other roles of its cells stay empty, as Qt's views
// read them: a pixmap for the check state drew a check box in every cell.
TEST_F(ExportDialogFixture, TheNameColumnAnswersAPixmapOnlyAsDecoration)
{
    // initStyleOption is protected in Qt. The using declaration makes it public, so that the test
    // can see what the delegate would draw.
    struct Probe : QStyledItemDelegate
    {
        using QStyledItemDelegate::initStyleOption;
    };
    ExportDialog dialog(nullptr, folder.path().toStdString(), {boost::make_shared<WritingExporter>("a")});
    auto model = dialog.exportModel();
    const QModelIndex name = model->index(0, 0);
    for (const int role : {int(Qt::CheckStateRole), int(Qt::ToolTipRole), int(Qt::FontRole), int(Qt::SizeHintRole),
                           int(Qt::ForegroundRole), int(Qt::BackgroundRole)})
        EXPECT_FALSE(model->data(name, role).isValid()) << role;
    Probe probe;
    QStyleOptionViewItem option;
    // The delegate asks the model for the check state here and sets the check box feature if the
    // answer is valid, even if it is not a check state at all.
    probe.initStyleOption(&option, name);
    EXPECT_FALSE(option.features & QStyleOptionViewItem::HasCheckIndicator);
}

TEST_F(ExportDialogFixture, OneFailureOfThreeIsReportedAndKeepsTheOldFile)
{
    // The old file brings up the question about replacing before the export starts, so the answers
    // below are first the question and then the report.
    writeFile(pathIn("b.prc"), "old");
    auto a = boost::make_shared<WritingExporter>("a");
    // This one writes its new content and then fails, which is the case where the old file could
    // be lost.
    auto b = boost::make_shared<WritingExporter>("b", true);
    auto c = boost::make_shared<WritingExporter>("c");
    ExportDialog dialog(nullptr, folder.path().toStdString(), {a, b, c});
    ModalAnswers modal;
    int reportRows = -1;
    QString reportError;
    modal.answers.push_back([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
    modal.answers.push_back([&](QWidget* w) {
        auto* report = dynamic_cast<ReportExportErrorsDialog*>(w);
        ASSERT_TRUE(report);
        reportRows = report->model()->rowCount();
        reportError = report->model()->data(report->model()->index(0, 2)).toString();
        report->accept();
    });
    modal.arm();
    dialog.findChild<QPushButton*>("EXPORTBUTTON")->click();
    // A failure in one export does not keep the dialog open: once the report is closed, the run
    // counts as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The report gets just the failed exporter, not the three that were run.
    EXPECT_EQ(reportRows, 1);
    EXPECT_EQ(reportError, "BROKEN OBJECT");
    EXPECT_EQ(contentOf(pathIn("a.prc")), "new");
    EXPECT_EQ(contentOf(pathIn("b.prc")), "old"); // the failed run replaced nothing
    EXPECT_EQ(contentOf(pathIn("c.prc")), "new");
    // One file for each of the names a, b and c.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
}

// Into a folder that takes no file, each row of the report names the file
// the user chose, its folder and the reason; nothing else is in the folder.
TEST_F(ExportDialogFixture, AReadOnlyFolderIsReportedByTheChosenFilesAndTheReason)
{
    // Has to be written before the folder is locked. It also brings up the question that the first
    // answer deals with.
    writeFile(pathIn("b.prc"), "old");
    auto a = boost::make_shared<WritingExporter>("a");
    auto b = boost::make_shared<WritingExporter>("b");
    ExportDialog dialog(nullptr, folder.path().toStdString(), {a, b});
    ModalAnswers modal;
    QStringList errors;
    modal.answers.push_back([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
    modal.answers.push_back([&](QWidget* w) {
        auto* report = dynamic_cast<ReportExportErrorsDialog*>(w);
        ASSERT_TRUE(report);
        for (int row = 0; row < report->model()->rowCount(); ++row)
            errors << report->model()->data(report->model()->index(row, 2)).toString();
        report->accept();
    });
    int error = 0;
    {
        // The inner block limits the lock to the run, so the folder can be written to again when
        // it is checked and later removed.
        const ReadOnlyFolder readOnly(folder.path().toStdString());
        error = readOnly.errorNumber;
        // With no refusal to be had there is nothing to test. This stands before the timer is
        // armed, so that leaving here leaves no timer behind that points to a dead object.
        if (error == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        modal.arm();
        dialog.findChild<QPushButton*>("EXPORTBUTTON")->click();
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    // Both rows must name the file the user chose. A private name used during the export would
    // show up in this comparison.
    EXPECT_EQ(
        errors,
        (QStringList{"THE FILE a.prc COULD NOT BE WRITTEN IN THE FOLDER " + folder.path() + " (" + reason + ").",
                     "THE FILE b.prc COULD NOT BE WRITTEN IN THE FOLDER " + folder.path() + " (" + reason + ")."}));
    EXPECT_EQ(contentOf(pathIn("b.prc")), "old");
    // Hidden files are listed too, so a leftover whose name starts with a dot would be noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"b.prc"});
}

TEST_F(ExportDialogFixture, SuccessfulAndEmptyRunsCloseWithoutReport)
{
    // The empty round comes second and finds x.prc and y.prc from the first. With no rows there is
    // no question about replacing them either.
    for (bool empty : {false, true}) {
        std::vector<AbstractExporterPtr> exporters;
        if (!empty)
            exporters = {boost::make_shared<WritingExporter>("x"), boost::make_shared<WritingExporter>("y")};
        ExportDialog dialog(nullptr, folder.path().toStdString(), exporters);
        bool sawModal = false;
        QTimer guard;
        // Looks every 10 milliseconds for a modal window other than the progress. One that comes
        // up is noted and closed, so a wrong report makes the test fail and does not leave it
        // waiting.
        QObject::connect(&guard, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !modal->inherits("QProgressDialog")) {
                sawModal = true;
                modal->close();
            }
        });
        guard.start(10);
        dialog.findChild<QPushButton*>("EXPORTBUTTON")->click();
        guard.stop();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(sawModal);
        if (!empty)
            EXPECT_EQ(contentOf(pathIn("y.prc")), "new");
    }
}

namespace {

// Asks the application's exit from inside its export, then writes its file.
class ExitingExporter : public WritingExporter
{
public:
    using WritingExporter::WritingExporter;

protected:
    // Holds the export open until the exit has really been asked, and then writes the file through
    // the base class. The file's content is therefore written after the request, which is the
    // moment the test is about.
    bool doExport(const QString& path, Progress* progress, QString& message) override
    {
        // Atomic, as it is set on the GUI thread while the export polls it.
        std::atomic<bool> exited{false};
        runOnGuiThread(
            [&] {
                QCoreApplication::exit(8);
                exited = true;
            },
            false);
        // Gives up after 60000 rounds of at least a millisecond, about a minute, so a request that
        // is not carried out does not hang the test.
        for (int i = 0; i < 60000 && !exited; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return WritingExporter::doExport(path, progress, message);
    }
};

} // namespace

// The application's exit asked while the first of two exports writes: the
// wait ends once that export has ended, its file whole under its own name
// and no private file left, and the second export never starts.
TEST_F(ExportDialogFixture, AnExitAskedDuringAnExportEndsTheWaitOnceItsFileIsWholeAndStartsNoOther)
{
    auto a = boost::make_shared<ExitingExporter>("a");
    auto b = boost::make_shared<WritingExporter>("b");
    // The dialog is opened from inside the event loop, because exit works on a loop that is
    // running; called before exec it would have no effect.
    QTimer::singleShot(0, qApp, [&] {
        ExportDialog dialog(nullptr, folder.path().toStdString(), {a, b});
        dialog.findChild<QPushButton*>("EXPORTBUTTON")->click();
    });
    // The code handed to exit comes back here, so the dialog's own nested loops have not swallowed
    // the request.
    EXPECT_EQ(QCoreApplication::exec(), 8);
    EXPECT_EQ(contentOf(pathIn("a.prc")), "new");
    EXPECT_TRUE(b->writtenTo.empty()) << "the second export was started";
    // Lists hidden files as well, so that a private file left over from the first export would be
    // seen.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.prc"});
}

namespace {

// Gives input to the window behind from inside its export, on the GUI
// thread, as the window system gives it.
class InputGivingExporter : public WritingExporter
{
public:
    InputGivingExporter(QString name, std::function<void()> give)
        : WritingExporter(std::move(name)), m_give(std::move(give))
    {}

protected:
    bool doExport(const QString& path, Progress* progress, QString& message) override
    {
        // The input is given before the file is written, so the export is certain to be unfinished
        // when it arrives.
        runOnGuiThread(m_give, true);
        return WritingExporter::doExport(path, progress, message);
    }

private:
    std::function<void()> m_give;
};

} // namespace

// While an export runs, a click on the window behind, an Escape and a key
// press given to it by the window system run none of its handlers, during
// the export or after it: the export's modal progress window blocks it, and
// the toolkit drops such input.
TEST_F(ExportDialogFixture, InputToTheWindowBehindDuringAnExportRunsNothingThenOrAfter)
{
    // A kind of input and the way to give it. The same function is used without and with an export
    // running, so the two outcomes can be compared.
    struct Case
    {
        const char* what;
        std::function<void(QWidget&, QPushButton&)> give;
    };
    const std::vector<Case> cases{
        {"click",
         [](QWidget& behind, QPushButton& button) {
             // Sent to the window handle and not to the button, so that it takes the way of real
             // input, on which Qt holds back what goes to a blocked window. The button lies
             // directly in the window, so its geometry is already in window coordinates: 10, 10
             // with size 100 by 30 gives the centre 59, 24.
             QTest::mouseClick(behind.windowHandle(), Qt::LeftButton, {}, button.geometry().center());
         }},
        {"Escape", [](QWidget& behind, QPushButton&) { QTest::keyClick(behind.windowHandle(), Qt::Key_Escape); }},
        {"Space on its button",
         [](QWidget& behind, QPushButton&) { QTest::keyClick(behind.windowHandle(), Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget behind;
        behind.resize(200, 100);
        auto* button = new QPushButton("Behind", &behind);
        button->setGeometry(10, 10, 100, 30);
        // ranDuring starts at -1, a count that cannot occur. If the export never gave its input,
        // the check for 0 below would fail.
        int ran = 0, ranDuring = -1;
        QObject::connect(button, &QPushButton::clicked, [&] { ++ran; });
        // Gives the Escape key a handler to run in this window; it adds to the same counter as the
        // button.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &behind);
        QObject::connect(escape, &QShortcut::activated, [&] { ++ran; });
        behind.show();
        QApplication::setActiveWindow(&behind);
        // The Space key goes to the widget with the focus, so the button needs it for that case.
        button->setFocus();
        // A window that is not shown yet may not receive input, so this waits before the first
        // try.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));
        // Without the export, the same input runs its handler.
        c.give(behind, *button);
        ASSERT_EQ(ran, 1) << "the input does not reach the window at all";
        // Back to zero, so that from here on the counter stands for input given during the export
        // or after it.
        ran = 0;
        auto giving = boost::make_shared<InputGivingExporter>("a", [&] {
            c.give(behind, *button);
            // Taken inside the export, while the count read at the end also covers input that was
            // held back and delivered late.
            ranDuring = ran;
        });
        // Built on the stack with the outer window as parent. It is declared later and so
        // destroyed first, and the parent does not delete it a second time.
        ExportDialog dialog(&behind, folder.path().toStdString(), {giving});
        dialog.findChild<QPushButton*>("EXPORTBUTTON")->click();
        EXPECT_EQ(ranDuring, 0);
        // Ten rounds of the events after it: what was dropped stays so.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(ran, 0);
        // The export itself went through, so the input was dropped without disturbing it.
        EXPECT_EQ(contentOf(pathIn("a.prc")), "new");
        // Otherwise the next round would find the file and ask about replacing it, and nothing
        // here answers that box.
        QFile::remove(pathIn("a.prc"));
    }
}
