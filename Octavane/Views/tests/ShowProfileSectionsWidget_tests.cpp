/*
 * Exercises the profile sections page by driving its lists, buttons and slots against a real
 * profile model, then checking both the widgets and the work data behind them. Charts are
 * generated as CGATS text and either written to files for the importer or put straight into the
 * work data, after which the page needs a refresh to show them. File dialogs are replaced by
 * functions that read fixture fields, modal windows are answered by scripts set up before the
 * blocking call, and the wizard, measuring and preview windows are replaced by registered runners.
 * The last test runs the data-set actions against a small recording host in place of the page.
 */
#include "Octavane/Views/ShowProfileSectionsWidget.h"

#include "AppServices/InkSetNames.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/OctavaneWorkDataRecords.h"
#include "Octavane/OvInks.h"
#include "Octavane/Views/NewOctavaneProfileDialog.h"
#include "Octavane/Views/OctavaneInkSetComboBox.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Octavane/Views/OvAssignDataToSectionDialog.h"
#include "Octavane/Views/OvnDatasetLayouts.h"
#include "Octavane/Views/SectionDataSetActions.h"
#include "Octavane/Views/SectionDataSetImporter.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LayoutsModel.h"
#include "Octavane/Views/SectionProcessing.h"
#include "Octavane/Views/SectionWizardRunners.h"
#include "Octavane/Views/SectionsContextMenus.h"
#include "Octavane/Views/SectionsInkSetPanel.h"
#include "Octavane/Views/SectionsLists.h"
#include "Octavane/Views/SectionsPageHost.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ModalScript.h"
#include "Widgets/Labels.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/WarningWidget.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using OctavaneViewsTest::kCmykogv;
namespace fs = std::filesystem;

// A four-ink chart of the inks (INK_NAMES), two patches, L of paper 95 + shift.
std::string chartText(const std::string& inks, double shift, int patches = 2, const std::string& condition = "")
{
    // The first patch is paper with no ink and L 95 + shift; every later patch is 100 of the first
    // ink with L 55 + shift. So shift 9 gives L 104 and 64, and patches = 3 gives one paper row
    // and two equal solids.
    std::ostringstream text;
    text << "CGATS.17\nINK_NAMES \"" << inks << "\"\n";
    // Without a condition the keyword is left out entirely, so such a chart states no measurement
    // condition rather than an empty one.
    if (!condition.empty())
        text << "MEASUREMENT_CONDITION \"" << condition << "\"\n";
    // The count of 8 has to match the names that follow: SAMPLE_ID, four ink columns and three Lab
    // columns. Change both together.
    text << "NUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID 4CLR_1 4CLR_2 4CLR_3 4CLR_4 LAB_L LAB_A LAB_B\n"
            "END_DATA_FORMAT\nNUMBER_OF_SETS "
         << patches << "\nBEGIN_DATA\n";
    // Sample IDs count from 1 while p counts from 0; p == 0 alone picks the paper values.
    for (int p = 0; p < patches; ++p)
        text << p + 1 << ' ' << (p == 0 ? 0 : 100) << " 0 0 0 " << (p == 0 ? 95 : 55) + shift << " 0 0\n";
    text << "END_DATA\n";
    return text.str();
}

// The position of a name decides its 4CLR column, so the 100 in a chart's solid patches is cyan
// with kCmyk and orange with kOmyk.
const char* const kCmyk = "cyan,magenta,yellow,black";
const char* const kOmyk = "orange,magenta,yellow,black";

// Gives each test a fresh model and a page already showing it. Tests change the answers of the
// file dialogs by setting the fields at the end, and reach the work data through data() and
// section() to compare it with what the page lists.
class SectionsWidgetTest : public OctavaneViewsTest::ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        fs::create_directories(m_dir / "files");
        const auto inks = inkModelsOfInkSet(kCmykogv);
        // No synchronisation: every section is ready as soon as it has data.
        model = makeNewOctavaneProfileEditorModel(
            "Sections", kCmykogv, inks,
            recalculateDesiredCurves(static_cast<TCMS::InkSet>(kCmykogv), inks, 3, "", nullptr), 3, "");
        widget = std::make_unique<ShowProfileSectionsWidget>(nullptr);
        SectionsFileDialogs dialogs;
        // The functions capture the fixture and read its fields when they are called, not now. A
        // test can therefore set chosenFiles, savePath or chosenFolder at any point before the
        // action that opens the dialog.
        dialogs.openFiles = [this](QWidget*, const QString&, const QString&, const QString&) { return chosenFiles; };
        // Keeps the path the page proposes, so that a test can check the proposal apart from the
        // path it answers with.
        dialogs.saveFile = [this](QWidget*, const QString&, const QString& proposed, const QString&) {
            proposedPath = proposed;
            return savePath;
        };
        dialogs.folder = [this](QWidget*, const QString&) { return chosenFolder; };
        widget->setFileDialogs(dialogs);
        // The model comes last, once the dialog functions are in place; it also fills the lists,
        // so a test starts with the sections already shown.
        widget->setModel(model);
    }
    // The page goes before the model it shows. The runners are registered outside the fixture and
    // several capture local variables of a test by reference, so they are replaced with empty
    // ones; otherwise a later test could call into variables that no longer exist.
    void TearDown() override
    {
        widget.reset();
        model.reset();
        registerSectionProcessingRunner({});
        registerSectionMeasuringRunner({});
        registerSectionFullPreviewRunner({});
        ViewsTest::TearDown();
    }

    // The name may contain subfolders, which are created first. The stream is a temporary that
    // ends with its statement, so the text is flushed and the file closed before the path is
    // returned to be read.
    std::string writeFile(const std::string& name, const std::string& text)
    {
        const fs::path path = m_dir / "files" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }
    OvWizardDataPtr data() const { return model->workData(); }
    OvnSectionPtr section(SectionID kind) const { return data()->section(kind); }
    // Finds the row by searching the list, so the tests don't depend on a fixed section order.
    // Returns -1 when the kind is not listed, and expects every row to hold a ProfileSectionItem.
    int rowOfKind(SectionID kind) const
    {
        for (int row = 0; row < widget->lists()->sectionsModel()->size(); ++row)
            if (boost::dynamic_pointer_cast<ProfileSectionItem>(widget->lists()->sectionsModel()->itemAt(row))
                    ->section()
                    ->kind
                == kind)
                return row;
        return -1;
    }
    void selectSection(SectionID kind) { selectRows(widget->lists()->sectionsView(), {rowOfKind(kind)}); }
    // Takes rows of the source model and maps them through the proxy, because the view's selection
    // is in proxy indexes. All rows go into one select() call that replaces the old selection, so
    // the page sees one change instead of one per row. An empty list clears the selection.
    static void selectRows(ListView* view, const std::vector<int>& rows)
    {
        QItemSelection selection;
        for (int row : rows) {
            const QModelIndex index = view->proxy()->mapFromSource(view->model()->index(row, 0));
            selection.select(index, index);
        }
        view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Reads the names as the page lists them, in source-model order. The row type is checked
    // before the data set is used, so a row for the processed result appears as "<processed>".
    std::vector<std::string> listedNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < widget->lists()->dataSetModel()->size(); ++row) {
            const auto item =
                boost::dynamic_pointer_cast<SectionDataItem>(widget->lists()->dataSetModel()->itemAt(row));
            names.push_back(item->rowKind == SectionDataItem::ProcessedRow ? "<processed>" : item->dataSet->name);
        }
        return names;
    }
    // The same for lists that don't belong to the fixture's page. It reads a data set from each
    // row without looking at the row type, so it suits only sections that have no processed row.
    static std::vector<std::string> listedNames(const SectionsLists& lists)
    {
        std::vector<std::string> names;
        for (int row = 0; row < lists.dataSetModel()->size(); ++row)
            names.push_back(
                boost::dynamic_pointer_cast<SectionDataItem>(lists.dataSetModel()->itemAt(row))->dataSet->name);
        return names;
    }
    // Reads the work data and not the list. Comparing it with listedNames() shows whether the page
    // and the data agree.
    std::vector<std::string> namesIn(SectionID kind) const
    {
        std::vector<std::string> names;
        for (const auto& dataSet : data()->dataSets(section(kind)))
            names.push_back(dataSet->name);
        return names;
    }
    // Adds straight to the work data, past the importer and its dialogs, so the page doesn't list
    // the data set until refresh() or a new selection. ASSERT_TRUE leaves only this helper on
    // failure, not the calling test, and is the reason the helper returns void.
    void addDataSet(SectionID kind, const std::string& name, const std::string& text)
    {
        auto cgats = boost::make_shared<TCgats>(TCgats::FromText(text));
        const OvnSectionPtr s = section(kind);
        ASSERT_TRUE(
            data()->addDataSet(s, boost::make_shared<OvnDatasetStruct>(int(sectionExtraChannel(s)), cgats, name,
                                                                       "/data", QDateTime(), std::string(), true)));
    }
    // Marks the section as having unfinished work on the smoothing page.
    void giveUnfinishedWork(SectionID kind)
    {
        // The record becomes the section's work only when it is set on the section; the page it
        // stands on is what separates it from a finished one, whose page is
        // OvnSectionRecord::Finished.
        auto record = createSectionRecord(*data(), section(kind));
        record->page = OvnSectionRecord::Smooth;
        section(kind)->setRecord(record);
    }

    // Shared with the page, so a change made here through data() is seen by the page the next time
    // it refreshes.
    OctavaneProfileEditorModelPtr model;
    std::unique_ptr<ShowProfileSectionsWidget> widget;
    // Answer of the open dialog. The order matters to the import test, which gives the files out
    // of name order.
    QStringList chosenFiles;
    QString savePath;
    // Written by the save dialog's replacement; the other three fields are answers that the tests
    // fill in.
    QString proposedPath;
    QString chosenFolder;
};

// No refresh() is needed here, as SetUp has given the page its model. With no data sets yet,
// importing is offered but removing and previewing are not.
TEST_F(SectionsWidgetTest, RefreshListsTheSectionsAndSelectsTheFirst)
{
    ASSERT_EQ(widget->lists()->sectionsModel()->size(), 4);
    const SectionID kinds[] = {SectionCMYK, SectionOrange, SectionGreen, SectionViolet};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(boost::dynamic_pointer_cast<ProfileSectionItem>(widget->lists()->sectionsModel()->itemAt(row))
                      ->section()
                      ->kind,
                  kinds[row]);
    EXPECT_EQ(widget->dataSetHeading()->text(), translateToQString("MEASUREMENTS FOR SECTION '%1':").arg("CMYK"));
    EXPECT_EQ(widget->inkSetPanel()->inkSetValue()->text(), QString::fromStdString(inkSetName(kCmykogv, 1)));
    EXPECT_EQ(widget->inkSetPanel()->synchronizationValue()->text(), translateToQString("None"));
    EXPECT_TRUE(widget->importButton()->isEnabled());
    EXPECT_FALSE(widget->removeButton()->isEnabled());
    EXPECT_FALSE(widget->details()->previewLink()->isEnabled());
    EXPECT_EQ(widget->details()->previewText()->text(), translateToQString("NO MEASUREMENTS AVAILABLE FOR PREVIEW."));
    // 1 is the CMYK region, the same number that selects the CMYK section when the icon is clicked
    // there.
    EXPECT_EQ(widget->sectionsIcon()->highlightMask(), 1);
    // There is one remembered selection per section from the start, including sections that have
    // no data sets.
    EXPECT_EQ(widget->lists()->rememberedSelections().size(), 4u);
}

// At the page's own size every title and every status text, the longest
// included, ends inside the list.
TEST_F(SectionsWidgetTest, EveryTitleAndStatusShowsWholeAtThePagesSize)
{
    // One imported data set gives the lower list a row, so its texts are measured too and not just
    // its titles.
    const std::string file = writeFile("cmyk.txt", chartText(kCmyk, 0.0));
    chosenFiles = {QString::fromStdString(file)};
    selectSection(SectionCMYK);
    widget->onImportMeasurementsClicked();
    ASSERT_GT(widget->lists()->dataSetModel()->size(), 0);
    const struct
    {
        OvnSectionState state;
        const char* name;
    } states[] = {
        {NoData, "no data"}, {WaitingForCmyk, "waiting for CMYK"}, {ReadyToProcess, "ready"}, {Processed, "processed"}};
    for (const auto& [state, name] : states) {
        // The states are written directly, for all sections at once, which reaches combinations
        // that the normal flow would not produce together. The page shows them only after
        // updateSectionState().
        for (const OvnSectionPtr& each : data()->sections())
            each->state = state;
        widget->updateSectionState(false);
        // The size hint is asked for again in each round, so the page is measured at the size it
        // wants while showing that state.
        widget->resize(widget->sizeHint());
        widget->show();
        // Layout and column widths settle while events are handled; the positions read below would
        // be stale without this.
        QApplication::processEvents();
        for (ListView* view : {widget->lists()->sectionsView(), widget->lists()->dataSetView()}) {
            const QHeaderView* header = view->horizontalHeader();
            const int visible = view->viewport()->width();
            // The header draws its title with this margin on both sides, hence the 2 * margin
            // added to the title's width below.
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                const int left = view->columnViewportPosition(column);
                const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
                EXPECT_LE(left + header->fontMetrics().horizontalAdvance(title) + 2 * margin, visible)
                    << name << ": " << view->objectName().toStdString() << " " << title.toStdString();
                for (int row = 0; row < view->model()->rowCount(); ++row) {
                    const QModelIndex index = view->model()->index(row, column);
                    const QString text = index.data(Qt::DisplayRole).toString();
                    if (text.isEmpty())
                        continue;
                    // Checks that the text ends inside the visible part of the list. A text at
                    // left 300 that is 80 wide needs a viewport of at least 380.
                    EXPECT_LE(left + view->fontMetrics().horizontalAdvance(text), visible)
                        << name << ": " << view->objectName().toStdString() << " " << text.toStdString();
                    // The first check alone would pass for a text that fits the list but is cut
                    // short by a narrow column, so the column's own width is compared as well.
                    EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(text))
                        << name << ": " << text.toStdString();
                }
            }
        }
    }
    widget->hide();
}

// The room the page has beside the library on the smallest screen: the
// step buttons stay on the page, the lists scroll their columns instead, and
// the sections list keeps its four rows in sight above its scroll bar.
TEST_F(SectionsWidgetTest, OnANarrowScreenTheStepButtonsStayOnThePage)
{
    constexpr int kNarrowPage = 809;
    widget->show();
    QApplication::processEvents();
    // Has to hold before the resize means anything: a page whose minimum is wider could not really
    // be laid out at this width.
    EXPECT_LE(widget->minimumSizeHint().width(), kNarrowPage);
    // The height is derived from the width, because the texts on the page may wrap when it gets
    // narrower.
    widget->resize(kNarrowPage, widget->heightForWidth(kNarrowPage));
    QApplication::processEvents();
    for (QPushButton* button :
         {widget->measureButton(), widget->importButton(), widget->processButton(), widget->removeButton()}) {
        // The button's position is mapped to the page, since its own geometry is relative to its
        // parent. QRect::right() is the last pixel inside, so the limit is 808: a button at x 700
        // that is 109 wide ends exactly there.
        const QRect placed(button->mapTo(widget.get(), QPoint(0, 0)), button->size());
        EXPECT_LE(placed.right(), kNarrowPage - 1) << button->text().toStdString();
        // Staying on the page is not enough if the buttons are squeezed to get there, so each must
        // keep the width its text asks for.
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    ListView* sections = widget->lists()->sectionsView();
    for (ListView* view : {sections, widget->lists()->dataSetView()}) {
        // The columns together are wider than the viewport, which is what makes the scroll bar in
        // the next check necessary.
        EXPECT_LT(view->viewport()->width(), view->horizontalHeader()->length()) << view->objectName().toStdString();
        EXPECT_TRUE(view->horizontalScrollBar()->isVisible()) << view->objectName().toStdString();
    }
    const QModelIndex last = sections->model()->index(sections->model()->rowCount() - 1, 0);
    // bottom() is inclusive like right(), hence the - 1. The horizontal scroll bar takes height
    // from the viewport, so the last row is checked against what remains.
    EXPECT_LE(sections->visualRect(last).bottom(), sections->viewport()->height() - 1);
    EXPECT_FALSE(sections->verticalScrollBar()->isVisible());
    widget->hide();
}

TEST_F(SectionsWidgetTest, SynchronizationShowsTheWorkflow)
{
    // clang-format off
    const struct { int workflow; const char* curveSet; QString shown; } table[] = {
        {0, "",    QStringLiteral("G7")},
        {3, "",    translateToQString("None")},
    };
    // clang-format on
    for (const auto& row : table) {
        // Workflow 3 is also the one SetUp uses. The change is made in the work data, so the page
        // shows it only after refresh().
        data()->setDesiredCurveWorkflow(row.workflow, row.curveSet, false);
        widget->refresh();
        EXPECT_EQ(widget->inkSetPanel()->synchronizationValue()->text(), row.shown) << row.workflow;
    }
}

// The function shortens the vector it is given and returns whether anything is left. The extension
// is compared without regard to case, so "a.TXT" stays with its spelling unchanged, while a file
// without an extension is dropped.
TEST_F(SectionsWidgetTest, KeepsOnlyTextAndIt8Files)
{
    // clang-format off
    const struct { std::vector<std::string> in; std::vector<std::string> kept; bool any; } table[] = {
        {{"/d/a.TXT", "/d/b.pdf"}, {"/d/a.TXT"},             true},
        {{"/d/b.pdf"},             {},                       false},
        {{"/d/c.it8", "/d/d.txt"}, {"/d/c.it8", "/d/d.txt"}, true},
        {{"/d/noextension"},       {},                       false},
    };
    // clang-format on
    for (const auto& row : table) {
        std::vector<std::string> paths = row.in;
        EXPECT_EQ(SectionDataSetImporter::keepMeasurementFiles(paths), row.any);
        EXPECT_EQ(paths, row.kept);
    }
}

// One usable file among the dragged ones is enough: a.TXT with b.pdf is accepted, b.pdf alone is
// not.
TEST_F(SectionsWidgetTest, DragsAreAcceptedOnlyWithMeasurementFiles)
{
    // clang-format off
    const struct { QStringList files; bool accepted; } table[] = {
        {{"/tmp/a.TXT", "/tmp/b.pdf"}, true},
        {{"/tmp/b.pdf"},               false},
    };
    // clang-format on
    for (const auto& row : table) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& file : row.files)
            urls << QUrl::fromLocalFile(file);
        mime.setUrls(urls);
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The event starts out refused, so being accepted afterwards can only come from the page's
        // own handling. sendEvent() delivers it at once, which lets the result be read on the next
        // line.
        event.setAccepted(false);
        QApplication::sendEvent(widget.get(), &event);
        EXPECT_EQ(event.isAccepted(), row.accepted) << row.files.join(',').toStdString();
    }
}

TEST_F(SectionsWidgetTest, ImportsFilesInNameOrderAtTheTopAndSelectsThem)
{
    // Given as b before a, so the expected order shows that the import sorts by name. The charts
    // differ in lightness and are not copies of each other.
    chosenFiles = {QString::fromStdString(writeFile("b.txt", chartText(kCmyk, 0))),
                   QString::fromStdString(writeFile("a.txt", chartText(kCmyk, 1)))};
    widget->onImportMeasurementsClicked();
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(widget->selectedDataSetRows(), (std::vector<int>{0, 1}));
    // The data sets have the same order in the work data as in the list.
    EXPECT_EQ(namesIn(SectionCMYK), (std::vector<std::string>{"a.txt", "b.txt"}));
    // The fixture's workflow has no synchronisation, so data alone makes the section ready.
    EXPECT_EQ(section(SectionCMYK)->state, ReadyToProcess);
    for (const auto& dataSet : data()->dataSets(section(SectionCMYK)))
        EXPECT_TRUE(dataSet->used);
    // The folder of the imported files is stored in both preferences, the one for measurements and
    // the general import folder.
    EXPECT_EQ(GeneralPreferences::instance()->octavaneImportMeasurementsPath(), (m_dir / "files").string());
    EXPECT_EQ(GeneralPreferences::instance()->importFolderPath(), (m_dir / "files").string());
    EXPECT_TRUE(model->isModified());
}

TEST_F(SectionsWidgetTest, RejectedFilesTellWhy)
{
    // Three ink columns with valid Lab values: only the number of inks is wrong here, so the
    // refusal can't be mistaken for one about missing measurements.
    const std::string three = "CGATS.17\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\nSAMPLE_ID 3CLR_1 3CLR_2 3CLR_3 LAB_L "
                              "LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 0 0 0 95 0 0\nEND_DATA\n";
    // The opposite case: four inks are present but there is no Lab column at all.
    const std::string noMeasurements = "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M "
                                       "CMYK_Y CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 0 0 0 "
                                       "0\nEND_DATA\n";
    // clang-format off
    const struct { const char* name; std::string text; const char* key; } table[] = {
        {"three.txt",  three,          "THE FOLLOWING CGATS FILE CONTAINS LESS THAN 4 INK SEPARATIONS AND CANNOT BE IMPORTED: \n %1"},
        {"nolab.txt",  noMeasurements, "THE FOLLOWING CGATS FILE DOES NOT CONTAIN MEASUREMENT DATA: \n %1"},
        {"junk.txt",   "not cgats",    "THE FOLLOWING FILE WAS NOT RECOGNIZED AS A CGATS FILE: \n %1"},
    };
    // clang-format on
    for (const auto& row : table) {
        const std::string path = writeFile(row.name, row.text);
        QString shown;
        // The message box blocks inside addMeasurementFiles(), so the script that answers it has
        // to exist before the call. It also stores the text, which is compared afterwards together
        // with the path.
        ModalScript script({answerMessageBox(QMessageBox::Ok, &shown)});
        widget->addMeasurementFiles({path});
        EXPECT_EQ(shown, translateToQString(row.key).arg(QString::fromStdString(path))) << row.name;
    }
    EXPECT_TRUE(data()->dataSets(section(SectionCMYK)).empty());

    // A file already added is refused the second time.
    const std::string path = writeFile("once.txt", chartText(kCmyk, 0));
    // No script is needed for this call: the inks match the selected CMYK section, so the file is
    // added without a question.
    widget->addMeasurementFiles({path});
    QString shown;
    ModalScript script({answerMessageBox(QMessageBox::Ok, &shown)});
    widget->addMeasurementFiles({path});
    EXPECT_EQ(shown, translateToQString("THE FOLLOWING CGATS FILE WAS ALREADY ADDED TO A SECTION: \n %1")
                         .arg(QString::fromStdString(path)));
    EXPECT_EQ(namesIn(SectionCMYK).size(), 1u);
}

TEST_F(SectionsWidgetTest, AFileOfAnotherSectionGoesThroughTheAssignDialog)
{
    // The orange section is selected while the file holds CMYK inks; this mismatch is what brings
    // up the dialog.
    selectSection(SectionOrange);
    const std::string path = writeFile("cmyk.txt", chartText(kCmyk, 0));
    std::map<std::string, OvnSectionPtr> proposed;
    ModalScript script({{isModal<OvAssignDataToSectionDialog>(), [&](QWidget* w) {
                             auto* dialog = static_cast<OvAssignDataToSectionDialog*>(w);
                             // The assignments are copied before accept(), as the dialog may not
                             // outlive the call that opened it.
                             proposed = dialog->assignments();
                             dialog->accept();
                         }}});
    widget->addMeasurementFiles({path});
    // Checked first because proposed[...] would insert an empty entry for a missing name and so
    // change the map it reads.
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed["cmyk.txt"], section(SectionCMYK));
    EXPECT_EQ(namesIn(SectionCMYK), (std::vector<std::string>{"cmyk.txt"}));
    EXPECT_TRUE(listedNames().empty()) << "the orange section stays selected and empty";

    // Cancelling the dialog adds nothing.
    const std::string other = writeFile("cmyk2.txt", chartText(kCmyk, 0));
    ModalScript cancel(
        {{isModal<OvAssignDataToSectionDialog>(), [](QWidget* w) { static_cast<QDialog*>(w)->reject(); }}});
    widget->addMeasurementFiles({other});
    EXPECT_EQ(namesIn(SectionCMYK).size(), 1u);
}

TEST_F(SectionsWidgetTest, AMultiSectionFileBecomesOneDataSetPerSection)
{
    // Seven ink columns and five patches: the paper, then one solid each for columns 1, 5, 6 and
    // 7. Every section thus has a patch of its own to take, and the paper is common to them.
    const std::string text =
        "CGATS.17\nINK_SET 18\nINK_SET_NUMBERING 2\nNUMBER_OF_FIELDS 11\nBEGIN_DATA_FORMAT\n"
        "SAMPLE_ID 7CLR_1 7CLR_2 7CLR_3 7CLR_4 7CLR_5 7CLR_6 7CLR_7 LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
        "NUMBER_OF_SETS 5\nBEGIN_DATA\n1 0 0 0 0 0 0 0 95 0 -2\n2 100 0 0 0 0 0 0 55 -37 -50\n"
        "3 0 0 0 0 100 0 0 65 55 70\n4 0 0 0 0 0 100 0 55 -70 20\n5 0 0 0 0 0 0 100 30 40 -60\nEND_DATA\n";
    const std::string path = writeFile("seven.txt", text);
    QStringList messages;
    int dialogs = 0;
    // This file brings up a message as well as the assign dialog, so the script answers both. The
    // dialog is counted to show that one confirmation covers all four sections.
    ModalScript script(
        {answerMessageBox(QMessageBox::Ok, nullptr), {isModal<OvAssignDataToSectionDialog>(), [&](QWidget* w) {
                                                          ++dialogs;
                                                          static_cast<QDialog*>(w)->accept();
                                                      }}});
    widget->addMeasurementFiles({path});
    EXPECT_EQ(dialogs, 1);
    // clang-format off
    const struct { SectionID kind; const char* name; } table[] = {
        {SectionCMYK,   "seven.txt (CMYK)"},
        {SectionOrange, "seven.txt (ORANGE)"},
        {SectionGreen,  "seven.txt (GREEN)"},
        {SectionViolet, "seven.txt (VIOLET)"},
    };
    // clang-format on
    for (const auto& row : table) {
        // Each section gets exactly one data set, named after the file with the section's name
        // added in brackets.
        EXPECT_EQ(namesIn(row.kind), (std::vector<std::string>{row.name})) << row.name;
        const auto dataSets = data()->dataSets(section(row.kind));
        // front() needs an element. An empty list has already been reported by the check above, so
        // the loop goes on to the other sections.
        if (!dataSets.empty())
            EXPECT_EQ(dataSets.front()->cgatsInkIds, section(row.kind)->channels) << row.name;
    }
    QString shown;
    ModalScript again({answerMessageBox(QMessageBox::Ok, &shown)});
    // The data sets are now named like "seven.txt (CMYK)" and not like the file, yet the file must
    // still be recognised as already added.
    widget->addMeasurementFiles({path});
    EXPECT_EQ(shown, translateToQString("THE FOLLOWING CGATS FILE WAS ALREADY ADDED TO A SECTION: \n %1")
                         .arg(QString::fromStdString(path)));
}

// An empty text means that the inks agree. The second row has the same four inks in another order
// and counts as equal; the last lacks one ink, so a part of the section's inks is not enough.
TEST_F(SectionsWidgetTest, InkMismatchTextsCompareInksAsSets)
{
    using Inks = std::vector<TCMS::InkSetInk>;
    const auto inks = [](std::initializer_list<int> values) {
        Inks out;
        for (int v : values)
            out.push_back(static_cast<TCMS::InkSetInk>(v));
        return out;
    };
    // clang-format off
    const struct { Inks dataSet; Inks section; bool same; } table[] = {
        {inks({0, 1, 2, 3}), inks({0, 1, 2, 3}), true},
        {inks({1, 5, 2, 3}), inks({5, 1, 2, 3}), true},   // other order, same inks
        {inks({0, 1, 2, 3}), inks({5, 1, 2, 3}), false},
        {inks({0, 1, 2}),    inks({0, 1, 2, 3}), false},
    };
    // clang-format on
    for (const auto& row : table) {
        const std::string text = SectionDataSetImporter::inkMismatchText(row.dataSet, row.section);
        EXPECT_EQ(text.empty(), row.same);
        // The message names the data set's inks first and the section's second, so swapping the
        // arguments would turn its meaning around.
        if (!row.same)
            EXPECT_EQ(text, localizeReplace2("%1 INSTEAD OF %2.",
                                             {"%1", SectionDataSetImporter::inkAbbreviations(row.dataSet)},
                                             {"%2", SectionDataSetImporter::inkAbbreviations(row.section)}, ""));
    }
    EXPECT_EQ(SectionDataSetImporter::inkAbbreviations({}), "");
}

TEST_F(SectionsWidgetTest, ChecksWriteSectionAndDataSetWarnings)
{
    // "first" fits the section. "second" has three patches instead of two and the first two inks
    // swapped, which gives warnings on the section. "wrong" has cyan in place of orange, which
    // gives a warning on that data set itself.
    addDataSet(SectionOrange, "first", chartText(kOmyk, 0, 2, "M1"));
    addDataSet(SectionOrange, "second", chartText("magenta,orange,yellow,black", 0, 3, "m1"));
    addDataSet(SectionOrange, "wrong", chartText(kCmyk, 0));
    widget->checkSectionDataSets(section(SectionOrange));
    // Several findings are collected in this one text, so the checks search for each line in it
    // instead of comparing the whole.
    const std::string warning = section(SectionOrange)->warningText;
    // clang-format off
    const char* const expectedLines[] = {
        "THE DATA SETS HAVE A DIFFERENT NUMBER OF PATCHES, THE SECTION WILL USE THE HIGHEST NUMBER OF PATCHES PRESENT.",
        "THE DATA SETS WERE MEASURED USING DIFFERENT MEASUREMENT CONDITIONS",
    };
    // clang-format on
    for (const char* line : expectedLines)
        EXPECT_NE(warning.find(localizeKey(line)), std::string::npos) << line;
    EXPECT_NE(
        warning.find(localizeReplace2(
            "THE INK ORDERS OF THE DATA SETS ARE DIFFERENT: %1 INSTEAD OF %2.",
            {"%1", SectionDataSetImporter::inkAbbreviations(data()->dataSets(section(SectionOrange))[1]->cgatsInkIds)},
            {"%2", SectionDataSetImporter::inkAbbreviations(section(SectionOrange)->channels)}, "")),
        std::string::npos);
    // The work data keeps the order of adding, so index 0 is "first", 1 is "second" and 2 is
    // "wrong".
    const auto dataSets = data()->dataSets(section(SectionOrange));
    // With nothing put in for %1 only the fixed beginning of the message remains, and rfind(...,
    // 0) == 0 tests that the warning starts with it. The list of inks after it is left open.
    EXPECT_EQ(dataSets[2]->warningText.rfind(
                  localizeReplace1("THE DATASET HAS THE WRONG INKS FOR THIS SECTION: %1", {"%1", ""}, ""), 0),
              0u);
    EXPECT_EQ(dataSets[2]->shortWarningText.rfind(localizeReplace1("WRONG INKS: %1", {"%1", ""}, ""), 0), 0u);
    EXPECT_TRUE(dataSets[0]->warningText.empty());
    EXPECT_TRUE(dataSets[0]->shortWarningText.empty());

    // A section without data sets has no warning.
    widget->checkSectionDataSets(section(SectionGreen));
    EXPECT_TRUE(section(SectionGreen)->warningText.empty());
}

// The papers 95, 95 and 104 average 98 and the solids 55, 55 and 64 average 58. LAB_A and LAB_B
// are 0 throughout, so the difference lies in L alone. The values are whole numbers, which lets
// the test hit the limit of 3 exactly.
TEST_F(SectionsWidgetTest, OnlyDeviationsAboveThreeDeltaEWarn)
{
    // Paper and solid 95/55, 95/55 and 104/64: the average is 3 above the
    // first two and 6 below the last.
    addDataSet(SectionCMYK, "one", chartText(kCmyk, 0));
    addDataSet(SectionCMYK, "two", chartText(kCmyk, 0));
    addDataSet(SectionCMYK, "three", chartText(kCmyk, 9));
    widget->checkSectionDataSets(section(SectionCMYK));
    const auto dataSets = data()->dataSets(section(SectionCMYK));
    EXPECT_TRUE(dataSets[0]->warningText.empty()) << "exactly 3.0 gives no warning";
    EXPECT_TRUE(dataSets[1]->warningText.empty());
    // The deviation is written with two decimals, so a difference of 6 must read "6.00".
    EXPECT_EQ(dataSets[2]->warningText,
              localizeReplace1("DATASET HAS A HIGH DEVIATION FROM AVERAGE: %1 DELTA E", {"%1", "6.00"}, ""));
    EXPECT_EQ(dataSets[2]->shortWarningText, localizeReplace1("HIGH DEVIATION: %1 DELTA E", {"%1", "6.00"}, ""));
    EXPECT_TRUE(dataSets[1]->shortWarningText.empty());
    // A deviation is reported on the data set concerned and leaves the section without a warning.
    EXPECT_TRUE(section(SectionCMYK)->warningText.empty());
}

// Selects rows 0 and 2 in CMYK, goes to the green section and returns. The removal in between
// happens in the work data while another section is shown, so the remembered rows are out of date
// on return and only row 0 can be restored.
TEST_F(SectionsWidgetTest, SectionsRememberTheirDataSetSelection)
{
    addDataSet(SectionCMYK, "c1", chartText(kCmyk, 0));
    addDataSet(SectionCMYK, "c2", chartText(kCmyk, 0));
    addDataSet(SectionCMYK, "c3", chartText(kCmyk, 0));
    addDataSet(SectionGreen, "g1", chartText("cyan,green,yellow,black", 0));
    widget->refresh();
    selectRows(widget->lists()->dataSetView(), {0, 2});
    EXPECT_EQ(widget->details()->previewText()->text(),
              translateToQString("CLICK ON A SINGLE FILE TO PREVIEW THE MEASUREMENTS."));
    EXPECT_TRUE(widget->removeButton()->isEnabled());
    selectSection(SectionGreen);
    // The green section has its own remembered selection, still empty; the rows chosen for CMYK
    // must not carry over to its single data set.
    EXPECT_TRUE(widget->selectedDataSetRows().empty());
    // A removed data set leaves a remembered row beyond the list: skipped.
    data()->removeDataSet(section(SectionCMYK), data()->dataSets(section(SectionCMYK))[2]);
    selectSection(SectionCMYK);
    EXPECT_EQ(widget->selectedDataSetRows(), (std::vector<int>{0}));
}

TEST_F(SectionsWidgetTest, SingleSelectionFillsTheDetails)
{
    addDataSet(SectionCMYK, "cmyk_run1", chartText(kCmyk, 0, 2, "M2"));
    widget->refresh();
    selectRows(widget->lists()->dataSetView(), {0});
    // With a single data set selected, the heading names it and the labels below hold its values:
    // "/data" is the path that addDataSet() gives, and "2" is the number of patches in the chart.
    EXPECT_EQ(widget->details()->heading()->text(), translateToQString("DETAILS FOR '%1':").arg("cmyk_run1"));
    // clang-format off
    const struct { int label; QString text; } table[] = {
        {0, QStringLiteral("cmyk_run1")},
        {1, QStringLiteral("M2")},
        {3, QStringLiteral("/data")},
        {4, QStringLiteral("2")},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(widget->details()->label(row.label)->text(), row.text) << row.label;
    // The preview is not drawn at once. Selecting starts a timer and shows this text until it runs
    // out.
    EXPECT_EQ(widget->details()->previewText()->text(), translateToQString("UPDATING PREVIEW..."));
    EXPECT_TRUE(widget->details()->previewTimer()->isActive());
    // Called directly in place of waiting for the timer. It switches the stack from the text to
    // the preview and also stops the timer, so the preview is not built a second time.
    widget->onPreviewTimeout();
    EXPECT_EQ(widget->details()->previewStack()->currentIndex(), 1);
    EXPECT_FALSE(widget->details()->previewTimer()->isActive());
}

// The larger preview opens on the single selected data set, else on the
// section's first; a section without data sets opens nothing. Its link
// follows the selection.
TEST_F(SectionsWidgetTest, TheLargerPreviewOpensOnTheSelectedDataSetElseTheFirst)
{
    addDataSet(SectionCMYK, "c1", chartText(kCmyk, 0));
    addDataSet(SectionCMYK, "c2", chartText(kCmyk, 1));
    std::vector<std::string> opened;
    // The runner stands in for the preview window and records which section and data set it would
    // open on.
    registerSectionFullPreviewRunner(
        [&opened](QWidget*, const OvWizardDataPtr&, const OvnSectionPtr& s, const OvnDatasetPtr& dataSet) {
            opened.push_back(sectionKindName(s) + " " + dataSet->name);
        });
    widget->refresh();
    // The expected name for a single selection comes from the list, and the one for the fallback
    // from the work data, because those are the two sources being told apart.
    const std::vector<std::string> listed = listedNames();
    ASSERT_EQ(listed.size(), 2u);
    const std::string first = data()->dataSets(section(SectionCMYK)).front()->name;
    const std::string cmyk = sectionKindName(section(SectionCMYK));
    // clang-format off
    const struct { SectionID kind; std::vector<int> rows; bool linked; std::vector<std::string> opened; } steps[] = {
        {SectionCMYK,  {1},    true,  {cmyk + " " + listed[1]}},
        {SectionCMYK,  {0, 1}, true,  {cmyk + " " + first}},
        {SectionCMYK,  {},     false, {cmyk + " " + first}},
        {SectionGreen, {},     false, {}},
    };
    // clang-format on
    for (const auto& step : steps) {
        // Each step starts with an empty record, so the green step's empty expectation proves that
        // nothing was opened.
        opened.clear();
        // The section first, then the rows: choosing a section restores its remembered rows, which
        // would undo a selection made before it.
        selectSection(step.kind);
        selectRows(widget->lists()->dataSetView(), step.rows);
        EXPECT_EQ(widget->details()->previewLink()->isEnabled(), step.linked) << step.kind << " " << step.rows.size();
        // The slot is called even when the link is disabled. With no row selected in CMYK the link
        // is off, yet the slot still falls back to the first data set.
        widget->onFullPreviewLinkActivated();
        EXPECT_EQ(opened, step.opened) << step.kind << " " << step.rows.size();
    }
}

TEST_F(SectionsWidgetTest, PreviewShowsTheLayoutMadeForTheDataSet)
{
    // The layout folder is a global setting. It is pointed at the test's own directory, so that
    // layouts created for the preview end up there.
    fs::create_directories(m_dir / "layouts");
    huemeasure::setLayoutFolder((m_dir / "layouts").string());
    installOvnDatasetLayouts();
    // Twelve patches, unlike the usual two, so the sample count checked below must come from this
    // chart.
    addDataSet(SectionCMYK, "cmyk_run1", chartText(kCmyk, 0, 12));
    widget->refresh();
    selectRows(widget->lists()->dataSetView(), {0});
    widget->onPreviewTimeout();
    EXPECT_EQ(widget->details()->previewStack()->currentIndex(), 1);
    // The model of the patch view, which hides the fixture's profile model of the same name within
    // this test.
    const auto model = widget->details()->patchView()->model();
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->loadError()) << model->loadErrorText();
    EXPECT_EQ(model->nrSamples(), 12);
    // The layout is the data set's own, registered by name.
    const OvnDatasetPtr dataSet = data()->dataSets(section(SectionCMYK)).front();
    ASSERT_NE(dataSet->originalLayout, nullptr);
    // The layout must also be found under the data set's layout name, not just be held by the data
    // set.
    EXPECT_EQ(TCMS_LayoutExists(dataSet->layoutName(0).c_str()), 1);
    // Puts the global folder back, so that a later test doesn't look for layouts in this test's
    // directory.
    huemeasure::setLayoutFolder(std::string());
}

// The hue of the strongly coloured pixels a widget draws (their mean
// direction on the colour wheel); -1 when it draws none.
int drawnHue(QWidget* widget)
{
    // grab() renders the widget into a pixmap, so the colours are read from what it paints and not
    // from its data.
    const QImage image = widget->grab().toImage();
    // Hues are summed as unit vectors because they wrap at red: 350 and 10 degrees average to 180
    // as plain numbers, but point to 0 as directions.
    double x = 0.0, y = 0.0;
    int coloured = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column) {
            const QColor pixel = image.pixelColor(column, row);
            // Leaves out white, greys and dark pixels such as text and lines, whose hue is missing
            // or means little. Both values run from 0 to 255.
            if (pixel.hsvSaturation() < 100 || pixel.value() < 60)
                continue;
            x += std::cos(pixel.hsvHueF() * 2.0 * M_PI);
            y += std::sin(pixel.hsvHueF() * 2.0 * M_PI);
            ++coloured;
        }
    // Without a coloured pixel there is no direction to compute. The caller's ranges all start
    // above 0, so -1 fails there as it should.
    if (coloured == 0)
        return -1;
    // atan2() gives half a turn either way, so negative results are moved up by one turn: -0.25
    // becomes 0.75, which is 270 degrees. The final % 360 turns a value rounded up to 360 into 0.
    const double turns = std::atan2(y, x) / (2.0 * M_PI);
    return int(std::lround((turns < 0.0 ? turns + 1.0 : turns) * 360.0)) % 360;
}

// Each section's data set previews its patches of its extra ink in the
// colour measured of them, never as the process ink whose channel the
// extra ink takes.
TEST_F(SectionsWidgetTest, ThePreviewShowsEachSectionsPatchesInTheirMeasuredColours)
{
    fs::create_directories(m_dir / "layouts");
    huemeasure::setLayoutFolder((m_dir / "layouts").string());
    installOvnDatasetLayouts();
    // clang-format off
    const struct { SectionID kind; const char* inks; const char* solid; const char* lab; int low, high; } table[] = {
        {SectionCMYK,   kCmyk,                       "100 0 0 0", "55 -37 -50", 180, 220},
        {SectionOrange, kOmyk,                       "100 0 0 0", "65 55 70",    10,  50},
        {SectionGreen,  "cyan,green,yellow,black",   "0 100 0 0", "55 -70 20",   90, 170},
        {SectionViolet, "cyan,magenta,violet,black", "0 0 100 0", "30 40 -60",  240, 300},
    };
    // clang-format on
    widget->resize(1100, 800);
    // The page has to be shown so that the patch view gets a real size and draws its patches.
    widget->show();
    for (const auto& row : table) {
        std::ostringstream text;
        text
            << "CGATS.17\nINK_NAMES \"" << row.inks << "\"\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
            << "SAMPLE_ID 4CLR_1 4CLR_2 4CLR_3 4CLR_4 LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 4\nBEGIN_DATA\n";
        // All four patches are the same solid and there is no paper, so the coloured pixels share
        // one hue. The 100 stands in the column that the extra ink takes over: the first for
        // orange, the second for green, the third for violet. Drawn as cyan, magenta or yellow,
        // they would fall outside the ranges above.
        for (int patch = 1; patch <= 4; ++patch)
            text << patch << ' ' << row.solid << ' ' << row.lab << '\n';
        text << "END_DATA\n";
        // The ink list also serves as the data set's name, which lets the next check confirm that
        // the right section is listed.
        addDataSet(row.kind, row.inks, text.str());
        widget->refresh();
        selectSection(row.kind);
        ASSERT_EQ(listedNames(), std::vector<std::string>{row.inks});
        selectRows(widget->lists()->dataSetView(), {0});
        widget->onPreviewTimeout();
        ASSERT_EQ(widget->details()->previewStack()->currentIndex(), 1) << row.inks;
        ASSERT_TRUE(widget->details()->patchView()->model()) << row.inks;
        // Only the viewport is grabbed, so that headers and frames add no colours of their own.
        const int hue = drawnHue(widget->details()->patchView()->viewport());
        EXPECT_GE(hue, row.low) << row.inks;
        EXPECT_LE(hue, row.high) << row.inks;
    }
    huemeasure::setLayoutFolder(std::string());
}

// Regions are single bits: 1, 2, 4 and 8 for CMYK, orange, green and violet. The order of the rows
// matters, because the last one expects the CMYK selection left by the row before it.
TEST_F(SectionsWidgetTest, TheSectionsIconSelectsTheFirstSectionOfItsRegion)
{
    // clang-format off
    const struct { int region; SectionID selected; } table[] = {
        {4,  SectionGreen},
        {2,  SectionOrange},
        {8,  SectionViolet},
        {1,  SectionCMYK},
        {16, SectionCMYK},  // no such region: the selection stays
    };
    // clang-format on
    for (const auto& row : table) {
        widget->onSectionsIconClicked(row.region);
        EXPECT_EQ(widget->lists()->sectionsView()->selectionModel()->selectedRows().front().row(),
                  rowOfKind(row.selected))
            << row.region;
    }
}

TEST_F(SectionsWidgetTest, RemovingDataSetsHonoursUnfinishedWork)
{
    addDataSet(SectionCMYK, "c1", chartText(kCmyk, 0));
    addDataSet(SectionCMYK, "c2", chartText(kCmyk, 0));
    widget->refresh();
    giveUnfinishedWork(SectionCMYK);
    selectRows(widget->lists()->dataSetView(), {0});
    {
        // The question is recognised as any message box. reject() closes it like a cancel, after
        // which both data sets and the unfinished work must still be there.
        ModalScript cancel({{[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                             [](QWidget* w) { static_cast<QMessageBox*>(w)->reject(); }}});
        widget->onRemoveClicked();
    }
    EXPECT_EQ(namesIn(SectionCMYK).size(), 2u);
    EXPECT_TRUE(section(SectionCMYK)->unfinishedRecord());
    {
        // The same removal again, this time confirmed with the button whose object name is
        // "CONTINUE". Removing one data set also drops the section's unfinished work, as that was
        // based on the full set.
        ModalScript proceed(
            {{[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
              [](QWidget* w) { static_cast<QMessageBox*>(w)->findChild<QPushButton*>("CONTINUE")->click(); }}});
        widget->onRemoveClicked();
    }
    EXPECT_EQ(namesIn(SectionCMYK), (std::vector<std::string>{"c2"}));
    EXPECT_FALSE(section(SectionCMYK)->unfinishedRecord());
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"c2"}));
    selectRows(widget->lists()->dataSetView(), {0});
    // No script this time: the unfinished work is gone, so nothing is asked. With its last data
    // set removed the section falls back to NoData.
    widget->onRemoveClicked();
    EXPECT_EQ(section(SectionCMYK)->state, NoData);
}

// With no section selected nothing can be removed: "REMOVE" is disabled,
// and reached anyway it removes nothing; "PROCESS SECTION..." stays enabled
// and asks for one section. A page without a profile offers neither
// removing, importing nor measuring.
TEST_F(SectionsWidgetTest, WithNoSectionSelectedNothingCanBeRemoved)
{
    // Returns true, which the page takes as a completed wizard and would mark the section
    // Processed. The state check near the end therefore shows that no section was processed.
    registerSectionProcessingRunner(
        [](QWidget*, const OvWizardDataPtr&, const OvnSectionPtr&, const OvnSectionRecordPtr&, bool) { return true; });
    {
        // Never given a model, so it stands for a page without a profile.
        ShowProfileSectionsWidget empty(nullptr);
        EXPECT_FALSE(empty.removeButton()->isEnabled());
        EXPECT_FALSE(empty.importButton()->isEnabled());
        EXPECT_FALSE(empty.measureButton()->isEnabled());
    }

    addDataSet(SectionCMYK, "c1", chartText(kCmyk, 0));
    addDataSet(SectionCMYK, "c2", chartText(kCmyk, 0));
    widget->refresh();
    selectRows(widget->lists()->dataSetView(), {0});
    ASSERT_TRUE(widget->removeButton()->isEnabled()) << "the valid case: a section and a data set selected";
    // Clears the sections' selection only. The data-set row was chosen before, so "REMOVE" must
    // depend on the section too and not just on a selected row.
    widget->lists()->sectionsView()->selectionModel()->clearSelection();
    EXPECT_EQ(widget->lists()->selectedSection(), nullptr);
    EXPECT_FALSE(widget->removeButton()->isEnabled());
    EXPECT_FALSE(widget->importButton()->isEnabled());
    EXPECT_TRUE(widget->processButton()->isEnabled());

    // Calls the slot directly, past the disabled button, to check that it does nothing by itself.
    widget->onRemoveClicked();
    EXPECT_EQ(namesIn(SectionCMYK), (std::vector<std::string>{"c1", "c2"}));
    QString shown;
    QWidget* parent = nullptr;
    {
        ModalScript script({{[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                             [&](QWidget* w) {
                                 // Text and parent are read before the click, while the box is
                                 // certain to exist.
                                 shown = static_cast<QMessageBox*>(w)->text();
                                 parent = w->parentWidget();
                                 static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
                             }}});
        widget->onProcessSectionClicked();
        // Confirms that the message really appeared; without it the empty text below would be the
        // only hint.
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(shown, translateToQString("PLEASE SELECT A SINGLE SECTION TO PROCESS."));
    // The box must belong to the page, so that it opens over it and blocks the right window.
    EXPECT_EQ(parent, widget.get());
    EXPECT_EQ(section(SectionCMYK)->state, ReadyToProcess);

    // A section chosen again: its data sets can be removed again.
    selectSection(SectionCMYK);
    selectRows(widget->lists()->dataSetView(), {1});
    EXPECT_TRUE(widget->removeButton()->isEnabled());
}

TEST_F(SectionsWidgetTest, ExportWritesTheDataSetsAsReadUnderTheirNames)
{
    // One name without an extension and one with: the first gets ".txt" when written, the second
    // keeps its ".it8".
    addDataSet(SectionCMYK, "cmyk_run1", chartText(kCmyk, 0));
    addDataSet(SectionCMYK, "orange.it8", chartText(kCmyk, 1));
    widget->refresh();
    // This preference supplies the folder of the proposed path; the data set's name supplies the
    // rest.
    GeneralPreferences::instance()->setSaveMeasurementsPath((m_dir / "files").string());
    // A single selected data set goes through the save dialog. Two or more, as further down, go
    // through the folder dialog and are written under their own names.
    selectRows(widget->lists()->dataSetView(), {0});
    savePath = QString::fromStdString((m_dir / "files" / "one.txt").string());
    widget->onExportMeasurements();
    // The proposal and the answer differ on purpose: the file must be written as one.txt, the name
    // chosen in the dialog.
    EXPECT_EQ(proposedPath.toStdString(), (m_dir / "files" / "cmyk_run1.txt").string());
    EXPECT_TRUE(fs::exists(m_dir / "files" / "one.txt"));

    fs::create_directories(m_dir / "out");
    chosenFolder = QString::fromStdString((m_dir / "out").string());
    selectRows(widget->lists()->dataSetView(), {0, 1});
    widget->onExportMeasurements();
    EXPECT_TRUE(fs::exists(m_dir / "out" / "cmyk_run1.txt"));
    EXPECT_TRUE(fs::exists(m_dir / "out" / "orange.it8"));
    // Reading the file back must give the chart text unchanged, which shows that the data is
    // exported as it was read.
    EXPECT_EQ(TCgats((m_dir / "out" / "orange.it8").c_str()).GetText(), chartText(kCmyk, 1));

    // Cancelling writes nothing.
    chosenFolder.clear();
    // Both data sets are still selected. The earlier output is removed with its folder, so
    // anything written after the cancelled dialog would bring the folder back and be noticed.
    fs::remove_all(m_dir / "out");
    widget->onExportMeasurements();
    EXPECT_FALSE(fs::exists(m_dir / "out"));
}

TEST_F(SectionsWidgetTest, ProcessingFollowsTheSectionState)
{
    std::vector<SectionID> wizardRuns;
    registerSectionProcessingRunner(
        [&](QWidget*, const OvWizardDataPtr&, const OvnSectionPtr& s, const OvnSectionRecordPtr&, bool) {
            wizardRuns.push_back(s->kind);
            return true;
        });
    widget->refresh();
    // The button is enabled even without data, because the click explains what is missing.
    EXPECT_TRUE(widget->processButton()->isEnabled());
    QString shown;
    {
        ModalScript script({answerMessageBox(QMessageBox::Ok, &shown)});
        widget->onProcessSectionClicked();
    }
    EXPECT_EQ(shown, translateToQString("PLEASE MEASURE A CHART OR IMPORT MEASUREMENTS FIRST."));
    EXPECT_TRUE(wizardRuns.empty());

    // With synchronisation the green section waits for CMYK.
    data()->setDesiredCurveWorkflow(0, "", false);
    // Both data sets are added after the workflow has changed, so the green one starts in
    // WaitingForCmyk instead of ReadyToProcess.
    addDataSet(SectionCMYK, "c", chartText(kCmyk, 0));
    addDataSet(SectionGreen, "g", chartText("cyan,green,yellow,black", 0));
    ASSERT_EQ(section(SectionGreen)->state, WaitingForCmyk);
    selectSection(SectionGreen);
    {
        // Yes accepts processing CMYK first. The wizard then runs for CMYK although the green
        // section is selected, and green is not run afterwards.
        ModalScript script({answerMessageBox(QMessageBox::Yes, &shown)});
        widget->onProcessSectionClicked();
    }
    EXPECT_EQ(wizardRuns, (std::vector<SectionID>{SectionCMYK}));
    // The runner only returned true; marking CMYK as processed and releasing the waiting green
    // section is done by the page and the work data.
    EXPECT_EQ(section(SectionCMYK)->state, Processed);
    EXPECT_EQ(section(SectionGreen)->state, ReadyToProcess);
    // The next unprocessed section after CMYK in list order.
    EXPECT_EQ(widget->lists()->sectionsView()->selectionModel()->selectedRows().front().row(),
              rowOfKind(SectionOrange));
}

// The chart a section is measured on stays a layout of its own, to be
// printed, until that section's measurements have come in.
TEST_F(SectionsWidgetTest, TheSectionsChartGoesOnceItsSectionIsMeasured)
{
    const fs::path layouts = m_dir / "layouts";
    fs::create_directories(layouts);
    huemeasure::setLayoutFolder(layouts.string());
    // Adds the layout that the section's chart is made from, a reduced one with two patches on one
    // page. A result of 0 means it was added.
    ASSERT_EQ(TCMS_LayoutAddFromCgats("ECI 2002, EyeOne IO layout",
                                      TCgats::FromText("CGATS.17\nINK_SET 0\nKEYWORD \"PATCHES_PER_PAGE\"\n"
                                                       "PATCHES_PER_PAGE 2\nKEYWORD \"NUMBER_OF_COLS\"\n"
                                                       "NUMBER_OF_COLS 2\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n"
                                                       "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
                                                       "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 0 0\n2 100 0 0 0\n"
                                                       "END_DATA\n"),
                                      "i1Pro", {}, false),
              0);
    // The database model doesn't learn of a layout added directly through TCMS, so it is told to
    // read this one before the page looks for it.
    ASSERT_TRUE(colorObjectDatabaseModel()->layouts()->refreshLayout("ECI 2002, EyeOne IO layout"));
    const fs::path chart = layouts / "Octavane Layout (legacy).it8";
    // A dummy strip meter takes the place of a device, as measuring needs one connected.
    // reconnect() puts the change into effect, here and at the end.
    Measure::Meter::instance()->setDummy(Measure::Meter::Strip);
    Measure::Meter::instance()->reconnect(true);
    // Switches the runner between the two tries: false for a cancelled measurement, true for one
    // that delivers data.
    bool answer = false;
    std::vector<bool> chartWhileMeasuring;
    registerSectionMeasuringRunner(
        [&](QWidget*, const OvWizardDataPtr&, const OvnSectionPtr&, SectionMeasurement& measurement) {
            // Recorded inside the runner, since the chart must exist while the section is being
            // measured and may be gone right after.
            chartWhileMeasuring.push_back(fs::exists(chart));
            if (answer)
                measurement.cgats = boost::make_shared<TCgats>(TCgats::FromText(chartText(kCmyk, 0)));
            measurement.name = "measured";
            return answer;
        });
    widget->refresh();
    selectSection(SectionCMYK);
    // Cancelled: the chart stays for the next try.
    widget->onMeasureChartClicked();
    EXPECT_TRUE(fs::exists(chart));
    EXPECT_TRUE(namesIn(SectionCMYK).empty());
    answer = true;
    widget->onMeasureChartClicked();
    EXPECT_EQ(chartWhileMeasuring, (std::vector<bool>{true, true}));
    EXPECT_EQ(namesIn(SectionCMYK), (std::vector<std::string>{"measured"}));
    EXPECT_FALSE(fs::exists(chart));
    // The chart has to disappear from the database as well as from the folder, or it would still
    // be offered as a layout.
    EXPECT_EQ(colorObjectDatabaseModel()->layouts()->findLayout("Octavane Layout (legacy)"), nullptr);
    huemeasure::setLayoutFolder(std::string());
    // The meter is shared by the whole program, so the dummy is switched off again along with the
    // layout folder.
    Measure::Meter::instance()->setDummy(0);
    Measure::Meter::instance()->reconnect(true);
}

TEST_F(SectionsWidgetTest, TheProcessingSummaryFollowsTheRecord)
{
    // Three data sets for CMYK and one for green give both forms of the first part: "averaged
    // using 3 measurements" and "using 1 measurement".
    for (const char* name : {"a", "b", "c"})
        addDataSet(SectionCMYK, name, chartText(kCmyk, 0));
    addDataSet(SectionGreen, "g", chartText("cyan,green,yellow,black", 0));
    const std::string averagedThree = localizeReplace1("AVERAGED USING %1 MEASUREMENTS", {"%1", "3"}, "");
    const std::string both = localizeKey("BOTH TONE AND GRAY BALANCE MEASUREMENTS");
    // clang-format off
    const struct { SectionID kind; bool smoothed; bool synchronized; std::string expected; } table[] = {
        {SectionCMYK,  true,  true,  averagedThree + ", " + localizeReplace2("SMOOTHED WITH A SMOOTHING FACTOR OF %1 AND SYNCHRONIZED ACCORDING TO %2", {"%1", "4"}, {"%2", both}, "") + "."},
        {SectionGreen, true,  true,  localizeKey("USING 1 MEASUREMENT") + ", " + localizeReplace1("SMOOTHED WITH A SMOOTHING FACTOR OF %1 AND SYNCHRONIZED", {"%1", "4"}, "") + "."},
        {SectionCMYK,  true,  false, averagedThree + " " + localizeReplace1("AND SMOOTHED WITH A SMOOTHING FACTOR OF %1", {"%1", "4"}, "") + "."},
        {SectionCMYK,  false, true,  averagedThree + " " + localizeReplace1("AND SYNCHRONIZED ACCORDING TO %1", {"%1", both}, "") + "."},
        {SectionGreen, false, true,  localizeKey("USING 1 MEASUREMENT") + " " + localizeKey("AND SYNCHRONIZED") + "."},
        {SectionCMYK,  false, false, averagedThree + "."},
    };
    // clang-format on
    for (const auto& row : table) {
        // Every row sets a new record, which replaces the one from the row before. Only the
        // finished page, the two switches and the fixed values below shape the text.
        auto record = createSectionRecord(*data(), section(row.kind));
        record->page = OvnSectionRecord::Finished;
        record->smoothData = row.smoothed;
        record->useSynchronizedData = row.synchronized;
        record->smoothingFactor = 4;
        // Appears in words in the CMYK rows as tone and gray balance. The green rows are set to
        // the same option but their text doesn't mention it, as they say only that the section is
        // synchronized.
        record->grayBalanceOption = 1;
        section(row.kind)->setRecord(record);
        EXPECT_EQ(SectionDataSetDetails::processingSummary(*data(), section(row.kind)), row.expected)
            << row.kind << row.smoothed;
    }
}

TEST_F(SectionsWidgetTest, UnfinishedWorkEnablesResumeAndDiscard)
{
    addDataSet(SectionCMYK, "c", chartText(kCmyk, 0));
    widget->refresh();
    EXPECT_FALSE(widget->menus()->resumeAction()->isEnabled());
    giveUnfinishedWork(SectionCMYK);
    // The record was set in the work data behind the page's back, so the menu actions stay
    // disabled until this update.
    widget->updateSectionState(false);
    EXPECT_TRUE(widget->menus()->resumeAction()->isEnabled());
    EXPECT_TRUE(widget->menus()->discardAction()->isEnabled());
    {
        ModalScript no({answerMessageBox(QMessageBox::No)});
        widget->onDiscardUnfinishedWork();
    }
    EXPECT_TRUE(section(SectionCMYK)->unfinishedRecord());
    {
        ModalScript yes({answerMessageBox(QMessageBox::Yes)});
        widget->onDiscardUnfinishedWork();
    }
    EXPECT_FALSE(section(SectionCMYK)->unfinishedRecord());
    // After discarding, the page updates its actions by itself; no further call is made here.
    EXPECT_FALSE(widget->menus()->resumeAction()->isEnabled());
}

TEST_F(SectionsWidgetTest, ChangingTheInkSetKeepsCompatibleDataOnRequest)
{
    addDataSet(SectionCMYK, "c", chartText(kCmyk, 0));
    addDataSet(SectionGreen, "g", chartText("cyan,green,yellow,black", 0));
    widget->refresh();
    // CMYK + ORANGE: the green section goes, the CMYK section keeps its data.
    constexpr int kCmyko = 3;
    // Answers the ink set dialog by finding its controls by object name and clicking "OK", so the
    // dialog closes the way a user would close it.
    const auto pickInkSet = [](QWidget* w) {
        auto* chooser = w->findChild<OctavaneInkSetComboBox*>("SELECT INK SET");
        chooser->setCurrentIndex(chooser->indexOfInkSet(kCmyko));
        w->findChild<QPushButton*>("OK")->click();
    };
    {
        // The dialog cancelled: nothing changes.
        ModalScript cancel(
            {{isModal<NewOctavaneProfileDialog>(), [](QWidget* w) { static_cast<QDialog*>(w)->reject(); }}});
        widget->onInkSetLinkActivated();
    }
    // The cancelled dialog must leave the ink set alone before the second run changes it.
    EXPECT_EQ(int(data()->inkSet()), kCmykogv);
    QString question;
    // Two windows follow each other here: the ink set dialog, then the question about the data,
    // told from other boxes by its object name. done() below confirms that both were answered.
    ModalScript keep({{isModal<NewOctavaneProfileDialog>(), pickInkSet},
                      {[](QWidget* w) { return w->objectName() == "KeepDataQuestion"; },
                       [&](QWidget* w) {
                           auto* box = static_cast<QMessageBox*>(w);
                           question = box->text();
                           box->button(QMessageBox::Yes)->click();
                       }}});
    widget->onInkSetLinkActivated();
    EXPECT_TRUE(keep.done());
    EXPECT_EQ(question,
              translateToQString("THE INK SET HAS CHANGED, DO YOU WANT TO KEEP COMPATIBLE MEASUREMENT DATA?"));
    EXPECT_EQ(int(data()->inkSet()), kCmyko);
    EXPECT_EQ(widget->lists()->sectionsModel()->size(), 2) << "the page was rebuilt";
    // The data set survived the change because the CMYK section exists in both ink sets with the
    // same inks.
    EXPECT_EQ(namesIn(SectionCMYK), (std::vector<std::string>{"c"}));
    EXPECT_EQ(widget->inkSetPanel()->inkSetValue()->text(), QString::fromStdString(inkSetName(kCmyko, 1)));
}

// The page as the data-set actions see it, without the page: it counts what
// the actions ask it to show anew.
class RecordingSectionsHost : public SectionsPageHost
{
public:
    explicit RecordingSectionsHost(OctavaneProfileEditorModelPtr model) : m_model(std::move(model)) {}
    QWidget* pageWidget() override { return &page; }
    boost::shared_ptr<OctavaneProfileEditorModel> model() const override { return m_model; }
    // Keeps the argument of each call and not just a count, so a test can see both how often the
    // page was asked to update and whether the data sets were to be reloaded.
    void updateSectionState(bool reloadDataSets) override { stateUpdates.push_back(reloadDataSets); }
    void onSectionSelectionChanged() override { ++sectionSelections; }
    void onDataSetSelectionChanged() override { ++dataSetSelections; }

    // A plain empty widget, which serves as the parent of the lists and of the dialogs the actions
    // open.
    QWidget page;
    std::vector<bool> stateUpdates;
    int sectionSelections = 0;
    int dataSetSelections = 0;

private:
    OctavaneProfileEditorModelPtr m_model;
};

TEST_F(SectionsWidgetTest, TheDataSetActionsWorkForAPageHostOfTheirOwn)
{
    RecordingSectionsHost host(model);
    // Declared after the host, so it is destroyed before the page it was given as parent.
    SectionsLists lists(&host.page);
    // No page fills these lists or reacts to them, so the test loads the sections and selects one
    // itself before running any action.
    lists.reloadSections(data());
    lists.selectSectionRow(rowOfKind(SectionCMYK));
    ASSERT_EQ(lists.selectedSection(), section(SectionCMYK));
    const std::string file = writeFile("cmyk.txt", chartText(kCmyk, 0.0));
    SectionsFileDialogs dialogs;
    // Refers to the local path by reference, which works because the path is declared before the
    // dialogs and the actions and so outlives them.
    dialogs.openFiles = [&file](QWidget*, const QString&, const QString&, const QString&) {
        return QStringList{QString::fromStdString(file)};
    };
    SectionProcessing processing(host, lists);
    SectionDataSetActions actions(host, lists, processing, dialogs);

    actions.importFiles();
    ASSERT_EQ(namesIn(SectionCMYK).size(), 1u);
    EXPECT_EQ(listedNames(lists), namesIn(SectionCMYK));
    EXPECT_EQ(lists.selectedDataSetRows(), std::vector<int>{0});
    // The import asks for one state update without a reload, as the list already shows the new
    // row. It selects that row itself and reports no selection change to the host.
    EXPECT_EQ(host.stateUpdates, std::vector<bool>{false});
    EXPECT_EQ(host.dataSetSelections, 0);

    actions.removeSelected();
    EXPECT_TRUE(namesIn(SectionCMYK).empty());
    EXPECT_EQ(lists.dataSetModel()->size(), 0);
    EXPECT_EQ(host.stateUpdates, (std::vector<bool>{false, false}));
    // Removing, unlike importing, does report a changed data-set selection, since the selected row
    // is gone. The section stays the same throughout, so that counter remains 0.
    EXPECT_EQ(host.dataSetSelections, 1);
    EXPECT_EQ(host.sectionSelections, 0);
}

} // namespace
