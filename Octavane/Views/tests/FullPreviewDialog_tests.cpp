// The preview and compare dialog over the sections of a CMYKOGV profile:
// its controls, what each section lists (data sets, then processed
// results), the choice by the sections icon and the export of the chart
// as read.
#include "Octavane/Views/FullPreviewDialog.h"

#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Octavane/Views/OvMeasurementView.h"
#include "Octavane/Views/ShowProfileSectionsWidget.h"
#include "Octavane/Views/tests/OvSectionDataFixture.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ChartViewDetailsWidget.h"
#include "View/SaveFileNames.h"
#include "View/tests/ModalScript.h"

#include "AppServices/tests/WriteFailures.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QLabel>
#include <QStandardItemModel>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

// The wizard data, its CMYK section, addSet and the temporary folder come from the base fixture.
// What is added here is a way to fake a processed section and to read the dialog's list as plain
// names.
class PreviewDialog : public OctavaneViewsTest::SectionDataTest
{
protected:
    void TearDown() override
    {
        // The replacement save dialogs installed by the tests capture locals by reference, and
        // those locals are gone by now, so the function has to be cleared before anything can call
        // it again.
        setSaveFileDialogFunction({});
        SectionDataTest::TearDown();
    }

    // The section processed with an averaged result (and a smoothed and
    // synchronized one, which its record announces or not).
    void process(const OvnSectionPtr& section, bool smoothed, bool synchronized)
    {
        // Only the record differs with the two flags; the state and the stored results are the
        // same for all callers. The dialog's list therefore shows whether it goes by the record or
        // merely by which results exist.
        section->state = Processed;
        auto record = makeOctavaneProfileSectionRecord();
        record->smoothData = smoothed;
        record->useSynchronizedData = synchronized;
        section->setRecord(record);
        // Each result gets its own chart object and a temporary profile, so it stands as a
        // complete data set and not just as a name in the list.
        auto result = [&](const char* name) {
            auto set = boost::make_shared<OvnDatasetStruct>(
                -1, boost::make_shared<TCgats>(TCgats::FromText(OctavaneViewsTest::sectionChartText(50, 1))), name, "-",
                QDateTime(), "", true);
            EXPECT_TRUE(set->createTemporaryProfile());
            return set;
        };
        // All three results are stored even if the flags are false. With smoothed false, SMOOTH
        // exists in the data but must not be listed.
        data->setAveragedData(section, result("AVERAGE"));
        data->setSmoothedData(section, result("SMOOTH"));
        data->setSynchronizedData(section, result("SYNCHRONIZED"));
    }
    // Names in list order with duplicates kept, so a comparison checks the order and the count as
    // well as the contents.
    static std::vector<std::string> names(const FullPreviewDialog& dialog)
    {
        std::vector<std::string> out;
        for (const auto& set : dialog.shownList())
            out.push_back(set->name);
        return out;
    }
};

TEST_F(PreviewDialog, ListsTheGivenSectionFirstAndDisablesSectionsWithoutData)
{
    // Green and CMYK get one data set each while orange and violet stay empty, which gives the
    // selector two enabled and two disabled entries.
    const OvnSectionPtr green = data->section(SectionGreen);
    ASSERT_TRUE(green);
    const auto set = addSet(green, "green", 50, 0);
    addSet(cmyk, "cmyk", 50, 0);
    // Green is passed as the section to open on, so it must move to the top of the selector; the
    // other three follow as CMYK, ORANGE, VIOLET.
    FullPreviewDialog dialog(nullptr, data, green, set);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PREVIEW AND COMPARE MEASUREMENTS"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    // The label is looked up by its object name, as the layout test below does too; renaming it in
    // the dialog makes both lookups return null.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Explanation"))->text(),
              QStringLiteral("IN THIS VIEW YOU CAN INSPECT AND COMPARE MEASUREMENTS OF EACH SECTION AND DISCARD BAD "
                             "MEASUREMENTS.\nYOU CAN ALSO INSPECT PROCESSED MEASUREMENTS, COPMARING THE RESULT OF "
                             "EACH STEP."));
    QComboBox* selector = dialog.sectionSelector();
    ASSERT_EQ(selector, dialog.findChild<QComboBox*>(QStringLiteral("SELECT SECTION")));
    // Whether an entry is enabled is kept in the item and not in the combo box, so the item model
    // is needed. The loop below dereferences it, hence the assertion.
    auto* items = qobject_cast<QStandardItemModel*>(selector->model());
    ASSERT_NE(items, nullptr);
    // clang-format off
    const struct { const char* name; bool enabled; } expected[] = {
        {"GREEN", true}, {"CMYK", true}, {"ORANGE", false}, {"VIOLET", false},
    };
    // clang-format on
    ASSERT_EQ(selector->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(selector->itemText(i), QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(items->item(i)->isEnabled(), expected[i].enabled) << i;
    }
    EXPECT_EQ(dialog.currentSection(), green);
    EXPECT_EQ(names(dialog), std::vector<std::string>{"green"});
    EXPECT_EQ(dialog.selectedDataSet(), set);
    // The mask uses the same numbers as the icon's clicks: 4 is green here, and clicking region 4
    // in a later test chooses GREEN.
    EXPECT_EQ(dialog.sectionsIcon()->highlightMask(), 4);
}

TEST_F(PreviewDialog, ProcessedResultsFollowTheDataSetsOnlyWhenTheyMeanSomething)
{
    // clang-format off
    const struct {
        // The listed names and the selected index belong together. In the second case the list is
        // a, AVERAGE, SMOOTH and the dialog opens on the average, so index 1 is expected. In the
        // first case the same single data set is opened itself, and no result is listed although
        // both flags are set.
        const char* name; int dataSets; bool openOnAverage; bool smoothed; bool synchronized;
        std::vector<std::string> listed; int selected;
    } cases[] = {
        {"one data set, not the average", 1, false, true,  true,  {"a"}, 0},
        {"one data set, on the average",  1, true,  true,  false, {"a", "AVERAGE", "SMOOTH"}, 1},
        {"one data set, all results",     1, true,  true,  true,  {"a", "AVERAGE", "SMOOTH", "SYNCHRONIZED"}, 1},
        {"two data sets, no flags",       2, false, false, false, {"a", "b", "AVERAGE"}, 0},
        {"two data sets, synchronized",   2, false, false, true,  {"a", "b", "AVERAGE", "SYNCHRONIZED"}, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // One section serves all cases, so the data sets and the record of the previous case are
        // removed first; otherwise the names would pile up from case to case.
        data->clearSection(cmyk);
        cmyk->setRecord({});
        addSet(cmyk, "a", 50, 0);
        if (c.dataSets > 1)
            addSet(cmyk, "b", 50, 2);
        process(cmyk, c.smoothed, c.synchronized);
        // The average is fetched only after process has run, because each case stores a new result
        // object and an earlier pointer would no longer be the section's average.
        const OvnDatasetPtr open = c.openOnAverage ? data->averagedData(cmyk) : data->dataSets(cmyk).front();
        FullPreviewDialog dialog(nullptr, data, cmyk, open);
        EXPECT_EQ(names(dialog), c.listed) << c.name;
        // The pair holds the index of the shown data set and that of a second one to compare with;
        // -1 means there is no second.
        EXPECT_EQ(dialog.measurementView()->shownDataSets(), std::make_pair(c.selected, -1)) << c.name;
    }
}

TEST_F(PreviewDialog, ShowingASectionResamplesItsDataSets)
{
    const auto coarse = addSet(cmyk, "coarse", 50, 0);
    const auto fine = addSet(cmyk, "fine", 25, 0);
    // Constructing the dialog is enough to trigger the resampling; nothing else is called before
    // the checks.
    FullPreviewDialog dialog(nullptr, data, cmyk, fine);
    // The finer chart sets the size: the data set made with 50 must end up with as many patches as
    // the one made with 25.
    const int patches = int(OctavaneViewsTest::chartPatches(25).size());
    for (const auto& set : {coarse, fine}) {
        // The fine data set gets a repaired chart as well, although its patch count already
        // matches. The assertion guards the reading of the current chart below.
        ASSERT_TRUE(set->repairedCgats) << set->name;
        EXPECT_EQ(set->currentCgats()->GetNrSamples(0), patches) << set->name;
        EXPECT_TRUE(set->temporaryProfile) << set->name;
    }
    EXPECT_EQ(dialog.measurementView()->shownDataSets(), std::make_pair(1, -1));
    // The later of two entries of the same name is selected.
    const auto again = addSet(cmyk, "fine", 25, 3);
    // The list is now coarse, fine, fine. The call passes the data set at index 1, yet index 2 is
    // selected, so the match is made by name and not by object.
    dialog.showSection(fine);
    EXPECT_EQ(dialog.measurementView()->shownDataSets(), std::make_pair(2, -1));
}

TEST_F(PreviewDialog, TheSectionsIconChoosesASectionAndAnEmptyOneChangesNothing)
{
    addSet(cmyk, "cmyk", 50, 0);
    const OvnSectionPtr orange = data->section(SectionOrange);
    ASSERT_TRUE(orange);
    addSet(orange, "orange 1", 50, 0);
    addSet(orange, "orange 2", 50, 1);
    FullPreviewDialog dialog(nullptr, data, cmyk, data->dataSets(cmyk).front());

    // Region 2 is orange, the value the highlight mask must show afterwards. Two data sets in
    // orange make sure that the first of several is chosen.
    dialog.onSectionIconClicked(2);
    EXPECT_EQ(dialog.currentSection(), orange);
    EXPECT_EQ(names(dialog), (std::vector<std::string>{"orange 1", "orange 2"}));
    // Switching shows the first data set alone.
    EXPECT_EQ(dialog.measurementView()->shownDataSets(), std::make_pair(0, -1));
    EXPECT_EQ(dialog.sectionsIcon()->highlightMask(), 2);

    // Green has no data: its entry is chosen, but the view and icon stay.
    dialog.onSectionIconClicked(4);
    // From here the selector and the view differ on purpose: the selector reads GREEN while the
    // mask stays at 2 for orange.
    EXPECT_EQ(dialog.sectionSelector()->currentText(), QStringLiteral("GREEN"));
    EXPECT_EQ(dialog.measurementView()->shownDataSets(), std::make_pair(0, -1));
    EXPECT_EQ(dialog.sectionsIcon()->highlightMask(), 2);
    // A region of no section does nothing.
    dialog.onSectionIconClicked(16);
    EXPECT_EQ(dialog.sectionSelector()->currentText(), QStringLiteral("GREEN"));
}

TEST_F(PreviewDialog, ExportWritesTheChartAsReadAndRemembersTheFolder)
{
    const auto set = addSet(cmyk, "press run", 50, 0);
    // The finer second chart matters: opening the dialog resamples "press run" from 50 to 25, so
    // its current chart differs from the one read. With equal charts the export could not show
    // which of the two it writes.
    const auto other = addSet(cmyk, "other.it8", 25, 0);
    const std::filesystem::path out = m_dir / "exports";
    std::filesystem::create_directories(out);
    // The stored folder is where the save dialog must start, so the proposed path below is this
    // folder joined with the data set's name.
    GeneralPreferences::instance()->setSaveMeasurementsPath(out.string());
    FullPreviewDialog dialog(nullptr, data, cmyk, set);

    QString proposed;
    QString chosen = QString::fromStdString((out / "saved.txt").string());
    // Both strings are captured by reference: each export records its proposal in one, and
    // changing the other between exports changes the answer without installing a new function.
    setSaveFileDialogFunction([&](QWidget*, const QString& caption, const QString& path, const QString& filter,
                                  QString*, QFileDialog::Options) {
        EXPECT_EQ(caption, QStringLiteral("EXPORT MEASUREMENTS"));
        EXPECT_EQ(filter, QStringLiteral("CGATS FILES (*.txt *.it8 *.cgats)"));
        proposed = path;
        return chosen;
    });
    dialog.exportMeasurements();
    // The data set's name as it is.
    EXPECT_EQ(proposed, QString::fromStdString((out / "press run").string()));
    // The file is read back from the path the dialog function returned, not from the proposed one,
    // so the user's choice has to win over the proposal.
    std::ifstream in(out / "saved.txt");
    std::stringstream written;
    written << in.rdbuf();
    // The chart as read, not the resampled one.
    EXPECT_EQ(written.str(), set->originalCgats->GetText());
    EXPECT_NE(set->currentCgats()->GetText(), set->originalCgats->GetText());
    EXPECT_EQ(GeneralPreferences::instance()->saveMeasurementsPath(), out.string());

    // The view's SHOW choice decides which data set is exported.
    dialog.onDataSetShown(1, "other.it8");
    // The view reports an index and a name; both point to the second data set here, and the next
    // export must propose that name with its own extension kept.
    EXPECT_EQ(dialog.selectedDataSet(), other);
    dialog.exportMeasurements();
    EXPECT_EQ(proposed, QString::fromStdString((out / "other.it8").string()));

    // Cancelled: nothing written.
    chosen.clear();
    // An empty path is how a Qt file dialog reports that the user cancelled. No script is waiting
    // here, so a message box would block the test.
    dialog.exportMeasurements();

    // A file that cannot be written is reported.
    chosen = QString::fromStdString((m_dir / "missing" / "folder" / "x.txt").string());
    QString title;
    QString text;
    // The message box runs its own event loop inside the export call, so the script that answers
    // it has to be in place beforehand.
    ModalScript script({{[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                         [&](QWidget* w) {
                             auto* box = static_cast<QMessageBox*>(w);
                             title = box->windowTitle();
                             text = box->text();
                             EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
                             box->button(QMessageBox::Ok)->click();
                         }}});
    dialog.exportMeasurements();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(title, QStringLiteral("WARNING (LOWERCASE)"));
    // The file name and its folder are given separately, and the reason is the system's own text
    // for the error number, so the expected text is built with strerror and not written out.
    EXPECT_EQ(text,
              QStringLiteral("ERROR SAVING CGATS FILE. THE FILE x.txt COULD NOT BE WRITTEN IN THE FOLDER %1 (%2).")
                  .arg(QString::fromStdString((m_dir / "missing" / "folder").string()),
                       QString::fromLocal8Bit(std::strerror(ENOENT))));

    // Nothing selected: nothing asked.
    dialog.onDataSetShown(0, "no such data set");
    // Cleared first, because the dialog function writes a path here whenever it is asked; still
    // empty afterwards means it was not called.
    proposed.clear();
    dialog.exportMeasurements();
    EXPECT_TRUE(proposed.isEmpty());
}

// A folder that takes no file and a full disk: the box names the file, its
// folder and the reason, and the folder keeps the earlier file as it was
// and nothing else; with room the file is written.
TEST_F(PreviewDialog, AnExportThatCannotBeWrittenSaysWhichFileWhereAndWhyAndKeepsTheEarlierFile)
{
    const auto set = addSet(cmyk, "press run", 50, 0);
    FullPreviewDialog dialog(nullptr, data, cmyk, set);
    // The values also name the folders, target0 to target2, so that no case finds files of
    // another. Room is the control case in which the same steps must succeed.
    enum Fault {
        ReadOnly,
        Full,
        Room
    };
    for (const Fault fault : {ReadOnly, Full, Room}) {
        SCOPED_TRACE(int(fault));
        const std::filesystem::path folder = m_dir / ("target" + std::to_string(int(fault)));
        std::filesystem::create_directories(folder);
        // Declared outside the branch so that the full disk lasts through the export and the
        // checks, and ends with the loop pass.
        std::unique_ptr<FullDisk> disk;
        if (fault == Full) {
            // The disk is made before the earlier file is written but filled only afterwards; on a
            // full disk that file could not be stored.
            disk = std::make_unique<FullDisk>(folder.string());
            if (!disk->available()) {
                ADD_FAILURE() << "no full disk can be made here";
                continue;
            }
        }
        {
            // The unnamed stream closes at the end of the statement, so the earlier content is on
            // disk before the folder is locked or the disk filled.
            std::ofstream(folder / "saved.txt") << "earlier";
        }
        std::unique_ptr<ReadOnlyFolder> readOnly;
        int expected = 0;
        if (fault == ReadOnly) {
            readOnly = std::make_unique<ReadOnlyFolder>(folder.string());
            // Which error a locked folder gives is taken from the helper and not assumed; zero
            // would mean there is no reason to compare the message with.
            ASSERT_NE(readOnly->errorNumber, 0);
            expected = readOnly->errorNumber;
        } else if (fault == Full) {
            ASSERT_TRUE(disk->fill());
            expected = ENOSPC;
        }
        const QString chosen = QString::fromStdString((folder / "saved.txt").string());
        setSaveFileDialogFunction([&](QWidget*, const QString&, const QString&, const QString&, QString*,
                                      QFileDialog::Options) { return chosen; });
        QString text;
        QWidget* parent = nullptr;
        ModalScript script({{[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                             [&](QWidget* w) {
                                 text = static_cast<QMessageBox*>(w)->text();
                                 parent = w->parentWidget();
                                 static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
                             }}});
        dialog.exportMeasurements();
        std::set<std::string> left;
        // The filler that takes up the disk space is the test's own file and is skipped. Anything
        // else beside saved.txt, such as a half-written temporary file, would fail the comparison
        // below.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != FullDisk::kFiller)
                left.insert(entry.path().filename().string());
        std::ifstream in(folder / "saved.txt");
        std::stringstream written;
        written << in.rdbuf();
        EXPECT_EQ(left, std::set<std::string>{"saved.txt"});
        if (fault == Room) {
            // A script that is not done means no message box appeared, which is what a successful
            // export must look like.
            EXPECT_FALSE(script.done());
            EXPECT_EQ(written.str(), set->originalCgats->GetText());
            continue;
        }
        EXPECT_TRUE(script.done());
        // The box has to belong to the preview dialog, so that it opens over the window the user
        // is working in.
        EXPECT_EQ(parent, &dialog);
        EXPECT_EQ(text,
                  QStringLiteral("ERROR SAVING CGATS FILE. THE FILE saved.txt COULD NOT BE WRITTEN IN THE "
                                 "FOLDER %1 (%2).")
                      .arg(QString::fromStdString(folder.string()), QString::fromLocal8Bit(std::strerror(expected))));
        // The failed export must not have truncated the target: the content from before is still
        // there in full.
        EXPECT_EQ(written.str(), "earlier");
    }
}

TEST_F(PreviewDialog, TheRunnerNeedsAllItsArguments)
{
    const auto set = addSet(cmyk, "a", 50, 0);
    // Without a data set nothing opens (a dialog would wait for a user).
    runFullPreviewDialog(nullptr, data, cmyk, nullptr);
    // No script is installed for these two calls, so a dialog opened by mistake would hang the
    // test and not merely fail it.
    runFullPreviewDialog(nullptr, nullptr, cmyk, set);
    QString title;
    ModalScript script({{isModal<FullPreviewDialog>(), [&](QWidget* w) {
                             title = w->windowTitle();
                             // Rejecting ends the dialog's event loop; without it the runner would
                             // not return.
                             static_cast<QDialog*>(w)->reject();
                         }}});
    runFullPreviewDialog(nullptr, data, cmyk, set);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(title, QStringLiteral("PREVIEW AND COMPARE MEASUREMENTS"));
}

TEST_F(PreviewDialog, TheSectionsPagePreviewLinkOpensTheDialogOnTheSelectedSection)
{
    const auto inks = inkModelsOfInkSet(OctavaneViewsTest::kCmykogv);
    // This test builds a whole profile model because the page takes one, while the other tests
    // hand the fixture's wizard data straight to the dialog.
    const auto model = makeNewOctavaneProfileEditorModel(
        "Previewed", OctavaneViewsTest::kCmykogv, inks,
        recalculateDesiredCurves(static_cast<TCMS::InkSet>(OctavaneViewsTest::kCmykogv), inks, 3, "", nullptr), 3, "");
    ASSERT_TRUE(model);
    const OvWizardDataPtr work = model->workData();
    const OvnSectionPtr section = work->section(SectionCMYK);
    const auto set = boost::make_shared<OvnDatasetStruct>(
        -1, boost::make_shared<TCgats>(TCgats::FromText(OctavaneViewsTest::sectionChartText(50, 0))), "measured", "/m",
        QDateTime(), "", true);
    ASSERT_TRUE(work->addDataSet(section, set));
    // The page reaches the dialog through this registered runner, so it has to be set before the
    // link is activated.
    registerSectionFullPreviewRunner(&runFullPreviewDialog);
    {
        ShowProfileSectionsWidget widget(nullptr);
        widget.setModel(model);
        widget.refresh();
        std::vector<std::string> listed;
        QString shownSection;
        ModalScript script({{isModal<FullPreviewDialog>(), [&](QWidget* w) {
                                 auto* dialog = static_cast<FullPreviewDialog*>(w);
                                 // The list and the section name are copied out while the dialog
                                 // is open, since it may not be touched after the runner has
                                 // returned.
                                 listed = names(*dialog);
                                 shownSection = dialog->sectionSelector()->currentText();
                                 dialog->reject();
                             }}});
        widget.onFullPreviewLinkActivated();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(listed, std::vector<std::string>{"measured"});
        EXPECT_EQ(shownSection, QStringLiteral("CMYK"));
    }
    // The registration outlives the page, so it is emptied again to keep later tests from opening
    // a real dialog.
    registerSectionFullPreviewRunner({});
    // What the dialog did to the data set stays: the resampled chart and its profile.
    EXPECT_TRUE(set->repairedCgats);
    EXPECT_TRUE(set->temporaryProfile);
}

TEST_F(PreviewDialog, DataSetsThatCannotBeResampledAreShownAsTheyAre)
{
    const auto good = addSet(cmyk, "good", 50, 0);
    ASSERT_TRUE(good->createTemporaryProfile());
    // This chart has only cyan, magenta and yellow columns and just two patches, unlike the
    // section's regular charts, and that is enough to make the resampling fail.
    const auto odd = boost::make_shared<OvnDatasetStruct>(
        -1,
        boost::make_shared<TCgats>(TCgats::FromText(
            "CGATS.17\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMY_C CMY_M CMY_Y LAB_L LAB_A LAB_B\n"
            "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 0 95 0 0\n2 100 0 0 55 -30 0\nEND_DATA\n")),
        "odd", "/m", QDateTime(), "", true);
    ASSERT_TRUE(data->addDataSet(cmyk, odd));
    QString text;
    // The error appears while the dialog is being constructed, so the script must exist before the
    // next line.
    ModalScript script({answerMessageBox(QMessageBox::Ok, &text)});
    FullPreviewDialog dialog(nullptr, data, cmyk, good);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(text, QStringLiteral("ERROR RESAMPLING DATA SETS."));
    // One unsuitable data set stops the resampling for the whole section: the good one is left
    // without a repaired chart too.
    EXPECT_FALSE(good->repairedCgats);
    EXPECT_FALSE(odd->repairedCgats);
    EXPECT_EQ(names(dialog), (std::vector<std::string>{"good", "odd"}));
    EXPECT_EQ(dialog.measurementView()->shownDataSets(), std::make_pair(0, -1));
}

TEST_F(PreviewDialog, LaysOutTheSelectorIconViewAndDetails)
{
    const auto set = addSet(cmyk, "a", 50, 0);
    FullPreviewDialog dialog(nullptr, data, cmyk, set);
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    ASSERT_NE(grid, nullptr);
    // The selector and the explanation sit in a second grid nested in the top left cell of the
    // outer one, so positions are checked against two layouts.
    auto* inner = qobject_cast<QGridLayout*>(grid->itemAtPosition(0, 0)->layout());
    ASSERT_NE(inner, nullptr);
    // clang-format off
    const struct { QGridLayout* layout; QWidget* widget; int row; int column; int columnSpan; } cells[] = {
        {grid,  dialog.sectionsIcon(),                                  0, 1, 1},
        {grid,  dialog.measurementView(),                               1, 0, 1},
        {grid,  dialog.measurementView()->detailsWidget(),              1, 1, 1},
        {inner, dialog.findChild<QLabel*>(QStringLiteral("Explanation")), 0, 0, 3},
        {inner, dialog.findChild<QLabel*>(QStringLiteral("SECTION:")),    2, 0, 1},
        {inner, dialog.sectionSelector(),                               2, 1, 1},
    };
    // clang-format on
    for (const auto& cell : cells) {
        ASSERT_NE(cell.widget, nullptr);
        const int index = cell.layout->indexOf(cell.widget);
        // The index is -1 for a widget that is not directly in the given layout, so this also
        // proves which of the two grids holds it.
        ASSERT_GE(index, 0) << cell.row << "," << cell.column;
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        cell.layout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, cell.row);
        EXPECT_EQ(column, cell.column);
        EXPECT_EQ(columnSpan, cell.columnSpan);
    }
    // The stretch goes to the column right of the selector and the row below it, so extra space
    // does not pull the label and the selector apart.
    EXPECT_EQ(inner->columnStretch(2), 1);
    EXPECT_EQ(inner->rowStretch(3), 1);
    ASSERT_NE(inner->itemAtPosition(1, 0), nullptr);
    // Row 1 holds a widget that serves as a fixed gap of 15 pixels between the explanation and the
    // selector.
    EXPECT_EQ(inner->itemAtPosition(1, 0)->widget()->sizeHint().height(), 15);
    // The view offers export, not repair.
    EXPECT_TRUE(dialog.measurementView()->findChild<QPushButton*>(QStringLiteral("REPAIR SELECTED PATCH"))->isHidden());
}

} // namespace
