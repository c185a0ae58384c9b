// The sections page: construction, refresh, the two lists and their
// selection, the sections icon, drag and drop, the import of files through
// the importer, removal and the legacy measuring layout on destruction.
#include "Octavane/Views/ShowProfileSectionsWidget.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutNames.h"
#include "Models/LayoutsModel.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Preferences/GeneralPreferences.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ColumnViews.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/Labels.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/ListView.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <set>

namespace {

SectionProcessingRunner& processingRunner()
{
    static SectionProcessingRunner runner;
    return runner;
}

SectionMeasuringRunner& measuringRunner()
{
    static SectionMeasuringRunner runner;
    return runner;
}

SectionFullPreviewRunner& fullPreviewRunner()
{
    static SectionFullPreviewRunner runner;
    return runner;
}

QLabel* boldLabel(const char* key, QWidget* parent)
{
    QLabel* label = newLabel(TranslatedText(std::string(key)), parent);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

// The rows of the selection of a view over a list model, in the order the
// selection model reports them.
std::vector<int> selectedRows(const ListView* view)
{
    std::vector<int> rows;
    if (!view->selectionModel())
        return rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows.push_back(view->proxy() ? view->proxy()->mapToSource(index).row() : index.row());
    return rows;
}

void selectRowsOf(ListView* view, const std::vector<int>& rows)
{
    QItemSelection selection;
    const auto& model = view->model();
    for (int row : rows) {
        const QModelIndex index = mapIndexToModel(view->proxy(), model->index(row, 0));
        selection.select(index, index);
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The lists cannot scroll sideways: each column is as wide as its title and
// its widest text, and the list as wide as its columns, so that no status or
// title is cut at the list's edge. The last column takes what room is left.
void fitListToTexts(ListView* view)
{
    if (!view->model())
        return;
    view->ensurePolished();
    QHeaderView* header = view->horizontalHeader();
    // The widest cell of a column, as its delegate measures it.
    const QAbstractItemView* cells = view;
    const columnviews::Columns& columns = view->model()->columns();
    columnviews::fitSectionsToTitles(header, columns);
    int width = 2 * view->frameWidth();
    const int count = std::min(header->count(), int(columns.size()));
    for (int i = 0; i < count; ++i) {
        if (header->isSectionHidden(i))
            continue;
        const int described = columns[std::size_t(i)]->width();
        // The style elides a title that leaves it no pixel or two to spare.
        const int needed = std::max({described, header->sectionSizeHint(i) + 4, cells->sizeHintForColumn(i)});
        header->resizeSection(i, needed);
        width += needed;
    }
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(width);
}

} // namespace

void registerSectionProcessingRunner(const SectionProcessingRunner& runner) { processingRunner() = runner; }
void registerSectionMeasuringRunner(const SectionMeasuringRunner& runner) { measuringRunner() = runner; }
void registerSectionFullPreviewRunner(const SectionFullPreviewRunner& runner) { fullPreviewRunner() = runner; }
const SectionProcessingRunner& sectionProcessingRunner() { return processingRunner(); }
const SectionFullPreviewRunner& sectionFullPreviewRunner() { return fullPreviewRunner(); }
const SectionMeasuringRunner& sectionMeasuringRunner() { return measuringRunner(); }

ShowProfileSectionsWidget::ShowProfileSectionsWidget(QWidget* parent) : QWidget(parent)
{
    m_dialogs.openFiles = [](QWidget* p, const QString& caption, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileNames(p, caption, folder, filter);
    };
    m_dialogs.saveFile = [](QWidget* p, const QString& caption, const QString& path, const QString& filter) {
        return getSaveFileNameWithValidName(p, caption, path, filter, nullptr);
    };
    m_dialogs.folder = [](QWidget* p, const QString& caption) {
        return QFileDialog::getExistingDirectory(p, caption, QString(),
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };

    setWindowTitle(translateToQString("SELECT DATA"));
    m_warning = new WarningWidget(this);
    QLabel* inkSetCaption = boldLabel("INK SET:", this);
    QLabel* synchronizationCaption = boldLabel("SYNCHRONIZATION:", this);
    m_inkSetValue = new QLabel(this);
    m_inkSetValue->setObjectName(QStringLiteral("InkSetValue"));
    m_synchronizationValue = new QLabel(this);
    m_synchronizationValue->setObjectName(QStringLiteral("SynchronizationValue"));
    m_inkSetLink =
        new HyperLink(this, translateToQString("INK SET AND DESIRED CURVES..."), QStringLiteral("InkSetDialog"));
    m_inkSetLink->setObjectName(QStringLiteral("InkSetDialog"));

    m_resumeAction = new QAction(translateToQString("RESUME UNFINISHED WORK"), this);
    m_discardAction = new QAction(translateToQString("DISCARD UNFINISHED WORK"), this);
    m_exportAction = new QAction(translateToQString("EXPORT MEASUREMENTS..."), this);

    QLabel* listCaption =
        newLabel(TranslatedText(std::string("ADD AND PROCESS MEASUREMENTS FOR EACH PROFILE SECTION:")), this);

    m_sectionsModel = boost::make_shared<ListQtModel>();
    m_sectionsModel->setColumns({boost::make_shared<SectionNameColumnDelegate>(),
                                 boost::make_shared<SectionMeasurementsColumnDelegate>(),
                                 boost::make_shared<SectionStatusColumnDelegate>()});
    m_sectionsView = new ListView(this);
    m_sectionsView->setObjectName(QStringLiteral("SectionsList"));
    m_sectionsView->setModel(m_sectionsModel);
    m_sectionsView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sectionsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sectionsView->setFrameStyle(QFrame::Box);
    m_sectionsView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_sectionsView->fitHeightToRows(4, 2);
    m_sectionsView->horizontalHeader()->setStretchLastSection(true);

    m_dataSetHeading = newLabel(TranslatedText(std::string("MEASUREMENTS:")), this);
    m_dataSetHeading->setObjectName(QStringLiteral("DataSetHeading"));
    m_dataSetModel = boost::make_shared<ListQtModel>();
    m_dataSetModel->setColumns({boost::make_shared<SectionDataUsedColumnDelegate>(),
                                boost::make_shared<SectionDataNameColumnDelegate>(),
                                boost::make_shared<SectionDataPatchesColumnDelegate>(),
                                boost::make_shared<SectionDataDefinitionColumnDelegate>()});
    m_dataSetView = new ListView(this);
    m_dataSetView->setObjectName(QStringLiteral("DataSetList"));
    m_dataSetView->setModel(m_dataSetModel);
    m_dataSetView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dataSetView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dataSetView->setFrameStyle(QFrame::Box);
    m_dataSetView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_dataSetView->fitHeightToRows(7, 0);
    m_dataSetView->horizontalHeader()->setStretchLastSection(true);

    QLabel* step1 = boldLabel("STEP 1", this);
    QLabel* step2 = boldLabel("STEP 2", this);
    m_measure = newPushButton(TranslatedText(std::string("MEASURE CHART...")), this);
    m_measure->setAutoDefault(false);
    m_remove = newPushButton(TranslatedText(std::string("REMOVE")), this);
    m_import = newPushButton(TranslatedText(std::string("IMPORT MEASUREMENTS...")), this);
    m_process = newPushButton(TranslatedText(std::string("PROCESS SECTION...")), this);

    QLabel* howTo = newLabel(TranslatedText(std::string("HOW TO PROCEED?")), this);
    QLabel* guide1Caption = boldLabel("STEP 1:", this);
    QLabel* guide1 = newLabel(
        TranslatedText(std::string("MEASURE THE PROFILE SECTIONS SEPARATELY OR IMPORT ALL MEASUREMENTS IN ONE GO.")),
        this);
    guide1->setWordWrap(true);
    guide1->setMinimumWidth(240);
    QLabel* guide2Caption = boldLabel("STEP 2:", this);
    QLabel* guide2 = newLabel(TranslatedText(std::string("PROCESS THE MEASURED PROFILE SECTIONS ONE BY ONE.")), this);
    guide2->setWordWrap(true);
    guide2->setMinimumWidth(240);

    m_sectionsIcon = new OctavaneSectionsIcon(this, true);
    m_details = std::make_unique<SectionDataSetDetails>(this);

    // The page.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(50, 20, 50, 50);
    auto* inkBlock = new QGridLayout;
    inkBlock->setContentsMargins(0, 0, 0, 0);
    inkBlock->addWidget(inkSetCaption, 0, 0);
    inkBlock->addWidget(m_inkSetValue, 0, 1);
    inkBlock->addWidget(synchronizationCaption, 1, 0);
    inkBlock->addWidget(m_synchronizationValue, 1, 1);
    inkBlock->setColumnStretch(2, 1);
    grid->addLayout(inkBlock, 0, 0, 1, 3);
    grid->addWidget(m_inkSetLink, 0, 3, 1, 2, Qt::AlignBottom);
    grid->addWidget(new StrutWidget(this, Qt::Vertical, 4), 1, 0, 1, 4);
    grid->addWidget(new LineWidget(this, Qt::Horizontal), 2, 0, 1, 4);
    grid->addWidget(new StrutWidget(this, Qt::Vertical, 4), 3, 0, 1, 4);
    auto* guide = new QVBoxLayout;
    guide->setContentsMargins(0, 0, 0, 0);
    guide->addWidget(howTo);
    guide->addWidget(new StrutWidget(this, Qt::Vertical, 12));
    guide->addWidget(guide1Caption);
    guide->addWidget(guide1);
    guide->addWidget(new StrutWidget(this, Qt::Vertical, 12));
    guide->addWidget(guide2Caption);
    guide->addWidget(guide2);
    guide->addWidget(new StrutWidget(this, Qt::Vertical, 12));
    guide->addWidget(m_sectionsIcon, 0, Qt::AlignHCenter);
    guide->addStretch();
    grid->addLayout(guide, 4, 0, 6, 1);
    grid->addWidget(listCaption, 4, 2);
    grid->addWidget(step1, 4, 3, Qt::AlignHCenter);
    grid->addWidget(m_sectionsView, 5, 2);
    auto* sectionButtons = new QVBoxLayout;
    sectionButtons->setContentsMargins(0, 0, 0, 0);
    sectionButtons->addWidget(m_measure);
    sectionButtons->addWidget(m_import);
    sectionButtons->addStretch();
    sectionButtons->addWidget(step2, 0, Qt::AlignHCenter);
    sectionButtons->addWidget(m_process);
    grid->addLayout(sectionButtons, 5, 3);
    grid->addWidget(new StrutWidget(this, Qt::Vertical, 10), 6, 2);
    grid->addWidget(m_dataSetHeading, 7, 2);
    grid->addWidget(m_dataSetView, 8, 2);
    auto* dataButtons = new QVBoxLayout;
    dataButtons->addWidget(new StrutWidget(this, Qt::Vertical, 12));
    dataButtons->addWidget(m_remove);
    dataButtons->addStretch();
    grid->addLayout(dataButtons, 8, 3);
    grid->addWidget(m_warning, 9, 2, 1, 2);
    grid->addWidget(m_details->heading(), 10, 2, 1, 2);
    grid->addWidget(new LineWidget(this, Qt::Horizontal), 11, 0, 1, 4);
    grid->addWidget(new StrutWidget(this, Qt::Vertical, 4), 12, 0, 1, 4);
    grid->addWidget(m_details->previewStack(), 13, 0, 1, 2);
    grid->addWidget(m_details->panel(), 13, 2, 1, 2);
    for (int row = 0; row <= 13; ++row)
        grid->setRowStretch(row, row == 8 ? 1 : 0);

    // Connections.
    m_sectionsView->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { onSectionSelectionChanged(); });
    m_dataSetView->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { onDataSetSelectionChanged(); });
    connect(m_sectionsIcon, &OctavaneSectionsIcon::sectionClicked, this,
            [this](int region) { onSectionsIconClicked(region); });
    connect(m_sectionsView, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        updateContextActions();
        QMenu menu(this);
        menu.addAction(m_resumeAction);
        menu.addAction(m_discardAction);
        menu.exec(QCursor::pos());
    });
    connect(m_dataSetView, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        updateContextActions();
        QMenu menu(this);
        menu.addAction(m_exportAction);
        menu.exec(QCursor::pos());
    });
    connect(m_remove, &QPushButton::clicked, this, [this] { onRemoveClicked(); });
    connect(m_import, &QPushButton::clicked, this, [this] { onImportMeasurementsClicked(); });
    connect(m_measure, &QPushButton::clicked, this, [this] { onMeasureChartClicked(); });
    connect(m_process, &QPushButton::clicked, this, [this] { onProcessSectionClicked(); });
    connect(m_details->previewTimer(), &QTimer::timeout, this, [this] { onPreviewTimeout(); });
    connect(m_resumeAction, &QAction::triggered, this, [this] { onResumeUnfinishedWork(); });
    connect(m_discardAction, &QAction::triggered, this, [this] { onDiscardUnfinishedWork(); });
    connect(m_exportAction, &QAction::triggered, this, [this] { onExportMeasurements(); });
    connect(m_details->previewLink(), &QLabel::linkActivated, this,
            [this](const QString&) { onFullPreviewLinkActivated(); });
    connect(m_inkSetLink, &QLabel::linkActivated, this, [this](const QString&) { onInkSetLinkActivated(); });

    fitListToTexts(m_sectionsView);
    fitListToTexts(m_dataSetView);
    onDataSetSelectionChanged();
    m_details->previewLink()->setEnabled(false);
    updateSectionState(false);
    setAcceptDrops(true);
}

ShowProfileSectionsWidget::~ShowProfileSectionsWidget()
{
    // The measuring layout of a section is made for one measurement only.
    try {
        const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
        if (database && database->layouts()) {
            if (const auto layout = database->layouts()->findLayout(legacyLayoutName())) {
                layout->remove(false);
                database->layouts()->refreshLayout(legacyLayoutName());
            }
        }
    } catch (const std::exception&) {
        logErrorStream() << "Could not delete the legacy Octavane layout" << std::endl;
    }
    // The lists' selection notifications must not reach a half-destroyed page.
    m_sectionsView->selectionChangedSignal.disconnect_all_slots();
    m_dataSetView->selectionChangedSignal.disconnect_all_slots();
}

OvWizardDataPtr ShowProfileSectionsWidget::workData() const
{
    return m_model ? m_model->workData() : OvWizardDataPtr();
}

void ShowProfileSectionsWidget::setModel(const boost::shared_ptr<OctavaneProfileEditorModel>& model)
{
    m_model = model;
    refresh();
}

int ShowProfileSectionsWidget::heightForWidth(int width) const
{
    if (layout())
        return layout()->minimumSize().height();
    return QWidget::heightForWidth(width);
}

void ShowProfileSectionsWidget::refresh()
{
    const OvWizardDataPtr data = workData();
    if (!data)
        return;
    m_sectionsIcon->setInkSet(int(data->inkSet()), data->inks());
    m_inkSetValue->setText(QString::fromStdString(inkSetName(int(data->inkSet()), 1)));
    switch (data->workflow()) {
    case 0: m_synchronizationValue->setText(QStringLiteral("G7")); break;
    case 1:
    case 2: m_synchronizationValue->setText(QString::fromStdString(data->curveSetName())); break;
    default: m_synchronizationValue->setText(translateToQString("None")); break;
    }
    // A narrow page squeezes the lists, never the buttons' texts; their
    // width is known once they have the window's font and style.
    for (QPushButton* button : {m_measure, m_remove, m_import, m_process}) {
        button->ensurePolished();
        button->setMinimumWidth(button->sizeHint().width());
    }
    reloadSections();
    if (m_sectionsModel->size() == 0)
        onSectionSelectionChanged();
    else
        selectSectionRow(0);
}

void ShowProfileSectionsWidget::reloadSections()
{
    m_sectionsModel->clear();
    std::vector<ItemModelPtr> items;
    if (const OvWizardDataPtr data = workData())
        for (const OvnSectionPtr& section : data->sections())
            items.push_back(boost::make_shared<ProfileSectionItem>(section));
    m_sectionsModel->insertItems(0, items);
    m_rememberedSelections.assign(items.size(), {});
    fitListToTexts(m_sectionsView);
}

void ShowProfileSectionsWidget::selectSectionRow(int row) { selectRowsOf(m_sectionsView, {row}); }

int ShowProfileSectionsWidget::selectedSectionRow() const
{
    const std::vector<int> rows = selectedRows(m_sectionsView);
    return rows.size() == 1 ? rows.front() : -1;
}

bool ShowProfileSectionsWidget::oneSectionSelected() const { return selectedSectionRow() >= 0; }

OvnSectionPtr ShowProfileSectionsWidget::selectedSection() const
{
    const int row = selectedSectionRow();
    if (row < 0)
        return {};
    const auto item = boost::dynamic_pointer_cast<ProfileSectionItem>(m_sectionsModel->itemAt(row));
    return item ? item->section() : OvnSectionPtr();
}

void ShowProfileSectionsWidget::repaintSections()
{
    // A section's status text changes with its state.
    fitListToTexts(m_sectionsView);
    m_sectionsView->viewport()->update();
}

void ShowProfileSectionsWidget::onSectionSelectionChanged()
{
    updateSectionState(true);
    const int row = selectedSectionRow();
    if (row >= 0 && row < int(m_rememberedSelections.size())) {
        // Copied: the selection change below rewrites the remembered rows.
        const std::vector<int> remembered = m_rememberedSelections[std::size_t(row)];
        if (!selectProcessedItem())
            selectDataSetRows(remembered);
    }
    m_details->previewLink()->setEnabled(!selectedDataSetRows().empty() && sectionFullPreviewRunner());
    updateContextActions();
}

void ShowProfileSectionsWidget::updateSectionState(bool reloadDataSets)
{
    const OvnSectionPtr section = selectedSection();
    // Without the wizard module the wizard buttons would do nothing.
    m_import->setEnabled(bool(section));
    m_measure->setEnabled(section && sectionMeasuringRunner());
    m_process->setEnabled(bool(sectionProcessingRunner()));
    const OvWizardDataPtr data = workData();
    if (section && data) {
        m_dataSetHeading->setText(
            translateToQString("MEASUREMENTS FOR SECTION '%1':").arg(QString::fromStdString(sectionKindName(section))));
        m_remove->setEnabled(!selectedDataSetRows().empty());
        if (reloadDataSets) {
            m_updating = true;
            m_dataSetModel->clear();
            std::vector<ItemModelPtr> items;
            if (section->state == Processed)
                if (const OvnDatasetPtr processed = data->synchronizedData(section))
                    items.push_back(boost::make_shared<SectionDataItem>(processed, SectionDataItem::ProcessedRow));
            for (const OvnDatasetPtr& dataSet : data->dataSets(section))
                items.push_back(boost::make_shared<SectionDataItem>(dataSet, SectionDataItem::MeasuredRow));
            m_dataSetModel->insertItems(0, items);
            m_updating = false;
            fitListToTexts(m_dataSetView);
        }
        const bool waiting = section->state == WaitingForCmyk || section->state == ReadyToProcess;
        m_warning->setWarning(waiting ? QString::fromStdString(section->warningText) : QString());
        m_sectionsIcon->setSectionStates(section->channels);
        checkSectionDataSets(section);
    } else {
        m_dataSetModel->clear();
        m_warning->setWarning(QString());
        m_dataSetHeading->setText(translateToQString("MEASUREMENTS:"));
        m_sectionsIcon->update();
    }
    // The checks above may have changed the sections' states and texts.
    fitListToTexts(m_sectionsView);
    updateContextActions();
}

void ShowProfileSectionsWidget::updateContextActions()
{
    const OvnSectionPtr section = selectedSection();
    const bool unfinished = section && section->unfinishedRecord();
    m_resumeAction->setEnabled(unfinished);
    m_discardAction->setEnabled(unfinished);
    m_exportAction->setEnabled(!selectedDataSetRows().empty());
}

void ShowProfileSectionsWidget::onSectionsIconClicked(int region)
{
    std::set<int> kinds;
    switch (region) {
    case 1: kinds = {SectionCMYK}; break;
    case 2: kinds = {SectionRed, SectionOrange}; break;
    case 4: kinds = {SectionGreen}; break;
    case 8: kinds = {SectionBlue, SectionViolet}; break;
    default: break;
    }
    for (int row = 0; row < m_sectionsModel->size(); ++row) {
        const auto item = boost::dynamic_pointer_cast<ProfileSectionItem>(m_sectionsModel->itemAt(row));
        if (item && item->section() && kinds.count(item->section()->kind)) {
            selectSectionRow(row);
            return;
        }
    }
}

std::vector<std::string> ShowProfileSectionsWidget::localPaths(const QMimeData* mime)
{
    std::vector<std::string> paths;
    if (!mime)
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths.push_back(QDir::toNativeSeparators(url.toLocalFile()).toStdString());
    return paths;
}

void ShowProfileSectionsWidget::dragEnterEvent(QDragEnterEvent* event)
{
    std::vector<std::string> paths = localPaths(event->mimeData());
    if (SectionDataSetImporter::keepMeasurementFiles(paths))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ShowProfileSectionsWidget::dropEvent(QDropEvent* event)
{
    if (!m_model || !m_model->canEdit(true, this))
        return;
    std::vector<std::string> paths = localPaths(event->mimeData());
    if (SectionDataSetImporter::keepMeasurementFiles(paths))
        addMeasurementFiles(paths);
    QWidget::dropEvent(event);
}

bool ShowProfileSectionsWidget::confirmDiscardUnfinishedWork()
{
    const MessageDialogButton proceed("CONTINUE", QMessageBox::AcceptRole);
    const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
    MessageDialog box(this, QMessageBox::Question, translateToQString("MESSAGE"),
                      translateToQString("THERE IS UNFINISHED WORK FOR THIS SECTION. IF YOU ADD OR REMOVE "
                                         "MEASUREMENTS THE UNFINISHED WORK WILL BE DISCARDED.")
                          + QStringLiteral("\n\n") + translateToQString("DO YOU WANT TO CONTINUE?"),
                      makeButtonList(proceed, cancel), proceed, Qt::WindowFlags());
    box.exec();
    return box.clickedButton() == box.findButton(proceed);
}

void ShowProfileSectionsWidget::onRemoveClicked()
{
    if (!m_model || !m_model->canEdit(true, this))
        return;
    const OvnSectionPtr section = selectedSection();
    const OvWizardDataPtr data = workData();
    if (!section || !data)
        return;
    if (section->unfinishedRecord()) {
        if (!confirmDiscardUnfinishedWork())
            return;
        section->discardUnfinishedRecord();
    }
    const std::vector<int> rows = selectedDataSetRows();
    std::vector<OvnDatasetPtr> dataSets;
    for (int row : rows)
        if (const auto item = boost::dynamic_pointer_cast<SectionDataItem>(m_dataSetModel->itemAt(row)))
            dataSets.push_back(item->dataSet);
    for (const OvnDatasetPtr& dataSet : dataSets) {
        if (section->state == Processed && dataSet->used && !askReprocessSection())
            return;
        if (!data->removeDataSet(section, dataSet))
            QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString("ERROR REMOVING CGATS DATA"),
                                 QMessageBox::Ok);
    }
    // The rows go by their items: askReprocessSection may have removed the
    // processed row above them.
    for (const OvnDatasetPtr& dataSet : dataSets)
        for (int row = 0; row < m_dataSetModel->size(); ++row) {
            const auto item = boost::dynamic_pointer_cast<SectionDataItem>(m_dataSetModel->itemAt(row));
            if (item && item->dataSet == dataSet && item->rowKind == SectionDataItem::MeasuredRow) {
                m_dataSetModel->removeAt(row);
                break;
            }
        }
    checkSectionDataSets(section);
    repaintSections();
    updateSectionState(false);
    onDataSetSelectionChanged();
    m_model->updateModified(false);
}

std::vector<int> ShowProfileSectionsWidget::selectedDataSetRows() const { return selectedRows(m_dataSetView); }

bool ShowProfileSectionsWidget::selectDataSetRows(const std::vector<int>& rows)
{
    std::vector<int> kept;
    for (int row : rows)
        if (row >= 0 && row < m_dataSetModel->size())
            kept.push_back(row);
    selectRowsOf(m_dataSetView, kept);
    return kept.size() == rows.size();
}

bool ShowProfileSectionsWidget::selectProcessedItem()
{
    for (int row = 0; row < m_dataSetModel->size(); ++row) {
        const auto item = boost::dynamic_pointer_cast<SectionDataItem>(m_dataSetModel->itemAt(row));
        if (item && item->rowKind == SectionDataItem::ProcessedRow) {
            selectRowsOf(m_dataSetView, {row});
            return true;
        }
    }
    return false;
}

void ShowProfileSectionsWidget::onImportMeasurementsClicked()
{
    if (!m_model || !m_model->canEdit(true, this))
        return;
    GeneralPreferences* preferences = GeneralPreferences::instance();
    const QStringList files = m_dialogs.openFiles(this, translateToQString("SELECT MEASUREMENT DATA"),
                                                  QString::fromStdString(preferences->octavaneImportMeasurementsPath()),
                                                  translateToQString("CGATS FILES (*.txt *.it8)"));
    if (files.isEmpty())
        return;
    std::string folder;
    if (containingFolder(files.front().toStdString(), folder)) {
        preferences->setOctavaneImportMeasurementsPath(folder);
        GeneralPreferences::save();
    }
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(file.toStdString());
    addMeasurementFiles(paths);
}

void ShowProfileSectionsWidget::addMeasurementFiles(const std::vector<std::string>& paths)
{
    const OvWizardDataPtr data = workData();
    if (!data)
        return;
    const auto newItems =
        importer().addFiles(paths, selectedSection(), [this] { return confirmDiscardUnfinishedWork(); });
    if (!newItems)
        return;
    if (!newItems->empty()) {
        m_dataSetModel->insertItems(0, *newItems);
        fitListToTexts(m_dataSetView);
    }
    for (const OvnSectionPtr& section : data->sections())
        checkSectionDataSets(section);
    std::vector<int> rows;
    for (int row = 0; row < int(newItems->size()); ++row)
        rows.push_back(row);
    selectDataSetRows(rows);
    repaintSections();
    updateSectionState(false);
    if (m_model)
        m_model->updateModified(false);
}

void ShowProfileSectionsWidget::checkSectionDataSets(const OvnSectionPtr& section)
{
    importer().checkSectionDataSets(section);
}

SectionDataSetImporter ShowProfileSectionsWidget::importer() { return SectionDataSetImporter(this, workData()); }
