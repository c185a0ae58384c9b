/*
 * Checks the warning shown before objects with unfinished tasks are deleted, the items that fill
 * its list, and the choice of a valid file name for saving. The delete functions open a modal
 * dialog and return once it closes, so the tests arm a timer beforehand that reads the dialog and
 * answers it from inside its event loop. The tasks come from the process's record model, which is
 * set up on a scratch folder for the length of a test. The save dialog and its warning are
 * replaced by functions that follow a script.
 */
#include "View/DeleteWarnings.h"

#include "ColorObjectTestModels.h"

#include "View/ColorObjectErrorItems.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"

#include "IncompleteWork/IncompleteWorkModel.h"
#include "Keywords/tests/TestSupport.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace RowTest;

namespace {

// An unfinished task that refers to the objects it is given.
class TaskRecord : public IncompleteWorkRecord
{
public:
    TaskRecord(const std::string& title, const Keywords::DateTime& date, const ColorObjectModelList& uses)
        : IncompleteWorkRecord(0, 1, date, std::string()), m_title(title), m_uses(uses)
    {}
    int type() const override { return IncompleteWorkRecord::RefineInksRecord; }
    // Compares with isSameObject() and not by pointer, so another model of the same object counts
    // as a use as well.
    bool usesObject(const boost::shared_ptr<ColorObjectModel>& object) const override
    {
        for (const ColorObjectModelPtr& used : m_uses)
            if (used->isSameObject(*object))
                return true;
        return false;
    }
    std::string title() const override { return m_title; }

private:
    std::string m_title;
    ColorObjectModelList m_uses;
};

// The process's task-record model on a scratch folder, with the tests' tasks.
struct TaskRecords
{
    // The destructor's body runs before the members are destroyed, so the model is reset while its
    // folder still exists.
    KeywordsTest::ScratchFolder folder;
    TaskRecords()
    {
        std::filesystem::create_directories(folder.path() / "w");
        initIncompleteWorkModel(folder.path().string(), nullptr);
    }
    ~TaskRecords() { resetIncompleteWorkModel(); }
    void add(const std::string& title, const Keywords::DateTime& date, const ColorObjectModelList& uses)
    {
        const IncompleteWorkRecordPtr record(new TaskRecord(title, date, uses));
        // An empty old record means that there is nothing to replace and the new one is added. The
        // callback writes the record's file into the folder it is handed; a placeholder is enough
        // here.
        incompleteWorkModel()->replaceRecord(
            IncompleteWorkRecordPtr(), record,
            [](const IncompleteWorkRecordPtr&, const std::string& recordFolder, const std::string& file) {
                std::ofstream(recordFolder + "/" + file) << "<record/>\n";
            });
    }
};

// What the modal dialog showed, and the button the test pressed (by its
// text; empty closes the dialog without a click).
struct DialogAnswer
{
    QString press;
    QString title, message, errorHeader;
    QStringList buttons;
    std::vector<QString> itemTexts, errorTexts;
    std::vector<QPixmap> itemPixmaps;
    // Stays false if no such dialog was open when the timer fired, so the tests can tell a dialog
    // that was closed from one that never came.
    bool shown = false;

    // To be called before the function that opens the dialog. The timer fires once, in the
    // dialog's own event loop, and writes into this object, which must therefore outlive it. If no
    // dialog opens, the timer stays pending until events are processed.
    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto* dialog = dynamic_cast<MultipleErrorsDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            title = dialog->windowTitle();
            message = dialog->messageLabel()->text();
            errorHeader = dialog->errorColumn()->title();
            const auto model = dialog->view()->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                itemTexts.push_back(model->index(row, 0).data(Qt::DisplayRole).toString());
                // The pixmap is read from the item behind the row and not through a display role.
                // A row of another kind adds a null pixmap, which keeps the three lists the same
                // length.
                const auto error = boost::dynamic_pointer_cast<ErrorItem>(
                    model->index(row, 0).data(ItemModelRole).value<ItemModelPtr>());
                itemPixmaps.push_back(error ? error->itemPixmap() : QPixmap());
                errorTexts.push_back(model->index(row, 1).data(Qt::DisplayRole).toString());
            }
            QPushButton* target = nullptr;
            // The button texts are kept in the order in which the dialog holds them, and the tests
            // compare that order too.
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                buttons << b->text();
                if (b->text() == press)
                    target = b;
            }
            // Without a matching button the dialog is rejected, as when its window is closed. It
            // has to end in either case, or the call under test would never return.
            if (target)
                target->click();
            else
                dialog->reject();
        });
    }
};

// Builds the expected row with the same date formatter as the program, so the tests do not depend
// on how a date is written.
QString line(const char* title, const Keywords::DateTime& date)
{
    return QString(title) + " (" + formatRecordDateTime(date, true, 0) + ")";
}

// The last argument counts seconds from midnight: 9 * 3600 = 32400 is 09:00, and 14 * 3600 + 30 *
// 60 = 52200 is 14:30.
const Keywords::DateTime monday(2024, 3, 4, 9 * 3600), tuesday(2024, 3, 5, 14 * 3600 + 30 * 60);

} // namespace

// Error items

TEST(ColorObjectErrorItems, LevelIconsAndTexts)
{
    const QPixmap warning(":/WarningIcon.png"), failed(":/status-nok-16h.png");
    // An icon that did not load would be a null pixmap, and a comparison with it would say nothing
    // about the level.
    ASSERT_FALSE(warning.isNull());
    ASSERT_FALSE(failed.isNull());
    // Level 0 has the warning icon and level 1 the failure icon. Level 2 has none, and neither has
    // the 7 used below, which the item still reports as its kind.
    EXPECT_TRUE(sameImage(StandardErrorItem(0).errorPixmap(), warning));
    EXPECT_TRUE(sameImage(StandardErrorItem(1).errorPixmap(), failed));
    EXPECT_TRUE(StandardErrorItem(2).errorPixmap().isNull());
    EXPECT_TRUE(StandardErrorItem(0).itemText().isEmpty());
    EXPECT_TRUE(StandardErrorItem(0).itemPixmap().isNull());

    const auto missing = object("Gone", IccProfile, ColorObjectModel::Missing);
    const auto item = createColorObjectErrorItem(7, missing, "NOT FOUND");
    EXPECT_EQ(item->kind(), 7);
    EXPECT_TRUE(item->errorPixmap().isNull()) << "no level icon, still the message";
    EXPECT_EQ(item->errorText(), QString("NOT FOUND"));
    EXPECT_EQ(item->itemText(), QString("Gone"));
    EXPECT_TRUE(sameImage(item->itemPixmap(), QPixmap(":/SmallMissingIcon.png")));

    QPixmap icon(4, 4);
    icon.fill(Qt::green);
    const auto other = createNonColorObjectErrorItem(1, icon, "TASK", "LINKED");
    // Copies of a QPixmap share their cache key until one is changed, so equal keys mean that the
    // very icon passed in is used.
    EXPECT_EQ(other->itemPixmap().cacheKey(), icon.cacheKey());
    EXPECT_EQ(other->itemText(), QString("TASK"));
    EXPECT_EQ(other->errorText(), QString("LINKED"));
    EXPECT_TRUE(sameImage(other->errorPixmap(), failed));
}

// Delete warnings

TEST(DeleteWarnings, ObjectsWithoutTasksAskNothing)
{
    ColorObjectModelList objects{object("A"), object("B")};
    DialogAnswer answer;
    // One timer covers all the calls below. If any of them opened a dialog, its event loop would
    // fire the timer, which would close the dialog and set shown.
    answer.arm();
    // No task-record model at all.
    EXPECT_EQ(confirmDeleteColorObjects(nullptr, objects, true), 0);
    TaskRecords tasks;
    // A record model with a task for another object must be as silent as no model at all.
    tasks.add("OTHER TASK", monday, {object("Z")});
    EXPECT_EQ(confirmDeleteColorObjects(nullptr, objects, true), 0);
    EXPECT_EQ(confirmDeleteColorObject(nullptr, objects[0]), 0);
    ColorObjectModelList none;
    EXPECT_EQ(confirmDeleteColorObjects(nullptr, none, false), 0);
    EXPECT_EQ(objects.size(), 2u);
    // Fires the timer that is still pending, while the answer it writes to exists.
    QApplication::processEvents();
    // The result 0 alone would not prove this, because closing the dialog also gives 0.
    EXPECT_FALSE(answer.shown) << "no dialog";
}

TEST(DeleteWarnings, OneLinkedObjectListsItsTasks)
{
    TaskRecords tasks;
    // The percent sign must come through unchanged in both places where the message repeats the
    // name.
    const auto strategy = object("Proof 50%");
    tasks.add("UNFINISHED REFINE INKS TASK.", monday, {strategy});
    tasks.add("SECOND TASK", tuesday, {strategy});

    struct Case
    {
        const char* press;
        int result;
    };
    // YES gives 2, NO gives 3, and closing the dialog without a button gives 0.
    const Case cases[] = {{"YES", 2}, {"NO", 3}, {"", 0}};
    for (const Case& c : cases) {
        // A fresh answer for each round, since the timer fires once and the lists would go on
        // growing.
        DialogAnswer answer;
        answer.press = c.press;
        answer.arm();
        EXPECT_EQ(confirmDeleteColorObject(nullptr, strategy), c.result) << c.press;
        ASSERT_TRUE(answer.shown);
        EXPECT_EQ(answer.title, QString("CHROMAPLAN"));
        EXPECT_EQ(answer.message,
                  QString("'Proof 50%' HAS LINKS TO THE FOLLOWING UNFINISHED TASKS. THESE TASKS WILL "
                          "BE INVALIDATED IF 'Proof 50%' IS DELETED.\n\nDO YOU STILL WANT TO DELETE IT?"));
        EXPECT_EQ(answer.errorHeader, QString("WARNING"));
        EXPECT_EQ(answer.buttons, (QStringList{"YES", "NO"}));
        ASSERT_EQ(answer.itemTexts.size(), 2u);
        EXPECT_EQ(answer.itemTexts[0], line("UNFINISHED REFINE INKS TASK.", monday));
        EXPECT_EQ(answer.itemTexts[1], line("SECOND TASK", tuesday));
        EXPECT_EQ(answer.errorTexts[0], QString("HAS LINKS TO THE ITEM"));
        EXPECT_TRUE(sameImage(answer.itemPixmaps[0], QPixmap(":/HeaderUnfinishedTaskIcon.png")));
    }
}

TEST(DeleteWarnings, OneObjectInTheListIsClearedOnNo)
{
    TaskRecords tasks;
    const auto strategy = object("S");
    tasks.add("TASK", monday, {strategy});
    ColorObjectModelList objects{strategy};
    DialogAnswer answer;
    answer.press = "NO";
    answer.arm();
    // The list is passed by reference and loses its linked objects on NO, so the caller can delete
    // what is left. Here nothing is.
    EXPECT_EQ(confirmDeleteColorObjects(nullptr, objects, true), 3);
    EXPECT_TRUE(objects.empty());
}

TEST(DeleteWarnings, SeveralObjectsOneRowPerLinkedObject)
{
    TaskRecords tasks;
    // Of the three objects only B has tasks, and it has two. The dialog must show one row for B,
    // with both tasks joined by a comma.
    const auto a = object("A"), b = object("B"), c = object("C");
    tasks.add("FIRST", monday, {b});
    tasks.add("SECOND", tuesday, {b});

    struct Case
    {
        const char* press;
        bool offerCancel;
        int result;
        ColorObjectModelList left;
    };
    // YES keeps all three objects and NO drops the linked B, leaving A and C. CANCEL gives 1 and
    // empties the list. Closing the window depends on the offer: with a CANCEL button it gives 0
    // and leaves the list alone, without one it counts as a cancel, with 1 and an empty list.
    const Case cases[] = {
        {"YES", true, 2, {a, b, c}}, {"NO", true, 3, {a, c}}, {"CANCEL", true, 1, {}},
        {"", true, 0, {a, b, c}},    {"", false, 1, {}},      {"NO", false, 3, {a, c}},
    };
    for (const Case& c2 : cases) {
        ColorObjectModelList objects{a, b, c};
        DialogAnswer answer;
        answer.press = c2.press;
        answer.arm();
        EXPECT_EQ(confirmDeleteColorObjects(nullptr, objects, c2.offerCancel), c2.result)
            << c2.press << " " << c2.offerCancel;
        EXPECT_EQ(objects, c2.left) << c2.press << " " << c2.offerCancel;
        ASSERT_TRUE(answer.shown);
        EXPECT_EQ(answer.title, QString("CHROMAPLAN"));
        EXPECT_EQ(answer.message,
                  QString("THE FOLLOWING ITEMS HAVE LINKS TO UNFINISHED TASKS. THE TASKS WILL BE "
                          "INVALIDATED IF THE ITEMS ARE DELETED.\n\nDO YOU STILL WANT TO DELETE THEM?"));
        EXPECT_EQ(answer.errorHeader, QString("WARNING"));
        const QStringList buttons = c2.offerCancel ? QStringList{"YES", "NO", "CANCEL"} : QStringList{"YES", "NO"};
        EXPECT_EQ(answer.buttons, buttons);
        ASSERT_EQ(answer.itemTexts.size(), 1u);
        EXPECT_EQ(answer.itemTexts[0], QString("B"));
        EXPECT_EQ(answer.errorTexts[0], line("FIRST", monday) + ", " + line("SECOND", tuesday));
    }
}

// Save-file names

namespace {

// Answers the dialog with the given paths in turn and records what it was
// offered and what was warned about.
struct ScriptedSaveDialog
{
    // Taken from the front, one for each time the dialog opens. When none is left the dialog
    // answers with an empty path, as a cancelled one does.
    QStringList answers;
    QStringList offered;
    int warnings = 0;
    QString warningTitle, warningText;

    // Both functions are global and hold this object's address. The destructor takes them back, so
    // one such object may exist at a time.
    ScriptedSaveDialog()
    {
        setSaveFileDialogFunction([this](QWidget*, const QString& caption, const QString& path, const QString& filter,
                                         QString*, QFileDialog::Options) {
            // Checked on each opening, so a dialog that reopens after a warning must keep its
            // caption and filter.
            EXPECT_EQ(caption, QString("EXPORT"));
            EXPECT_EQ(filter, QString("ICC (*.icc)"));
            offered << path;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        setSaveNameWarningFunction([this](QWidget*, const QString& title, const QString& text) {
            ++warnings;
            warningTitle = title;
            warningText = text;
        });
    }
    ~ScriptedSaveDialog()
    {
        setSaveFileDialogFunction(nullptr);
        setSaveNameWarningFunction(nullptr);
    }
    QString run() { return getSaveFileNameWithValidName(nullptr, "EXPORT", "/out/Proof.icc", "ICC (*.icc)", nullptr); }
};

} // namespace

// A percent sign followed by two digits is legal, as in Proof%41, and so is a space inside the
// name. The dialog opens once, with the path it was given.
TEST(SaveFileNames, LegalNamesAreTakenAtOnce)
{
    for (const char* name : {"/data/Proof.icc", "/data/Proof%41.icc", "/data/a b.icc"}) {
        ScriptedSaveDialog dialog;
        dialog.answers << name;
        EXPECT_EQ(dialog.run(), QString(name));
        EXPECT_EQ(dialog.warnings, 0) << name;
        EXPECT_EQ(dialog.offered, QStringList{"/out/Proof.icc"});
    }
}

// Refused are a percent sign with a single digit, a colon, a question mark, a dot at the end and a
// space at the start. After /data/a:b.icc the next offer is /data/Proof.icc: the folder comes from
// the refused answer, the file name from the first suggestion.
TEST(SaveFileNames, IllegalNamesAreWarnedAboutAndTheDialogReopensInTheirFolder)
{
    for (const char* name :
         {"/data/Proof%4.icc", "/data/a:b.icc", "/data/Proof.", "/data/ Proof.icc", "/data/a?.icc"}) {
        ScriptedSaveDialog dialog;
        dialog.answers << name << "/data/Good.icc";
        EXPECT_EQ(dialog.run(), QString("/data/Good.icc")) << name;
        EXPECT_EQ(dialog.warnings, 1) << name;
        EXPECT_EQ(dialog.warningTitle, QString("MESSAGE"));
        EXPECT_EQ(dialog.warningText, QString("TRY USING A NAME WITH FEWER PUNCTUATION MARKS."));
        EXPECT_EQ(dialog.offered, (QStringList{"/out/Proof.icc", "/data/Proof.icc"})) << name;
    }
}

TEST(SaveFileNames, CancelGivesAnEmptyPath)
{
    ScriptedSaveDialog dialog;
    EXPECT_TRUE(dialog.run().isEmpty());
    // One refused name and then no answer: the first opening warns, the second is cancelled, so
    // the count ends at 1.
    dialog.answers << "/data/a|b.icc";
    EXPECT_TRUE(dialog.run().isEmpty()) << "cancelled after a warning";
    EXPECT_EQ(dialog.warnings, 1);
}

// A file dialog opens in a folder that exists: a folder that does not gives
// way to the documents folder, else the home folder.
TEST(SaveFileNames, ADialogOpensInAFolderThatExists)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A machine may have no documents folder, so the expected folder is worked out by the same
    // rule.
    const QString user = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    const QString existing = QDir::tempPath();
    const QString file = QDir(existing).filePath("save-file-names-not-a-folder.txt");
    {
        // Opening for writing creates the file, and the end of the block closes it. A path that
        // exists but is not a folder must give way too.
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::WriteOnly));
    }
    // clang-format off
    const struct { QString folder; QString opens; } cases[] = {
        {existing,                                        QDir(existing).absolutePath()},
        {QDir(existing).filePath("."),                    QDir(existing).absolutePath()},
        {QDir::homePath() + "/no-such-folder/Desktop",    user},
        {"",                                              user},
        {file,                                            user},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(existingUserFolder(c.folder), c.opens) << c.folder.toStdString();
    QFile::remove(file);
}
