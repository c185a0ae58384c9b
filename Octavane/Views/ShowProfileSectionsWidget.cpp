// The sections page: construction and layout, refresh, the selection of a
// section and what it shows, the sections icon, drag and drop, and the
// handlers that hand the page's actions to its parts. The lists, their
// context menus, the actions on data sets and sections and the section
// wizards' registry live in their own files.
#include "Octavane/Views/ShowProfileSectionsWidget.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Octavane/Views/SectionDataSetActions.h"
#include "Octavane/Views/SectionDataSetImporter.h"
#include "Octavane/Views/SectionDataSetSelection.h"
#include "Octavane/Views/SectionProcessing.h"
#include "Octavane/Views/SectionsContextMenus.h"
#include "Octavane/Views/SectionsInkSetPanel.h"
#include "Octavane/Views/SectionsLists.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/Labels.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/ListView.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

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
    m_inkSet = std::make_unique<SectionsInkSetPanel>(this);

    QLabel* listCaption =
        newLabel(TranslatedText(std::string("ADD AND PROCESS MEASUREMENTS FOR EACH PROFILE SECTION:")), this);
    // On a narrow screen the caption takes two lines rather than pushing the
    // step buttons past the page's edge.
    listCaption->setWordWrap(true);

    m_lists = std::make_unique<SectionsLists>(this);
    ListView* sectionsView = m_lists->sectionsView();
    ListView* dataSetView = m_lists->dataSetView();
    SectionsContextMenus::Handlers menuHandlers;
    menuHandlers.update = [this] { updateContextActions(); };
    menuHandlers.resume = [this] { onResumeUnfinishedWork(); };
    menuHandlers.discard = [this] { onDiscardUnfinishedWork(); };
    menuHandlers.exportMeasurements = [this] { onExportMeasurements(); };
    m_menus = std::make_unique<SectionsContextMenus>(this, sectionsView, dataSetView, menuHandlers);
    m_processing = std::make_unique<SectionProcessing>(*this, *m_lists);
    m_dataSets = std::make_unique<SectionDataSetActions>(*this, *m_lists, *m_processing, m_dialogs);

    m_dataSetHeading = newLabel(TranslatedText(std::string("MEASUREMENTS:")), this);
    m_dataSetHeading->setObjectName(QStringLiteral("DataSetHeading"));

    QLabel* step1 = sectionsBoldLabel("STEP 1", this);
    QLabel* step2 = sectionsBoldLabel("STEP 2", this);
    m_measure = newPushButton(TranslatedText(std::string("MEASURE CHART...")), this);
    m_measure->setAutoDefault(false);
    m_remove = newPushButton(TranslatedText(std::string("REMOVE")), this);
    m_import = newPushButton(TranslatedText(std::string("IMPORT MEASUREMENTS...")), this);
    m_process = newPushButton(TranslatedText(std::string("PROCESS SECTION...")), this);

    QLabel* howTo = newLabel(TranslatedText(std::string("HOW TO PROCEED?")), this);
    QLabel* guide1Caption = sectionsBoldLabel("STEP 1:", this);
    QLabel* guide1 = newLabel(
        TranslatedText(std::string("MEASURE THE PROFILE SECTIONS SEPARATELY OR IMPORT ALL MEASUREMENTS IN ONE GO.")),
        this);
    guide1->setWordWrap(true);
    guide1->setMinimumWidth(240);
    QLabel* guide2Caption = sectionsBoldLabel("STEP 2:", this);
    QLabel* guide2 = newLabel(TranslatedText(std::string("PROCESS THE MEASURED PROFILE SECTIONS ONE BY ONE.")), this);
    guide2->setWordWrap(true);
    guide2->setMinimumWidth(240);

    m_sectionsIcon = new OctavaneSectionsIcon(this, true);
    m_details = std::make_unique<SectionDataSetDetails>(this);
    m_selection = std::make_unique<SectionDataSetSelection>(*m_lists, *m_details);

    // The page.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(50, 20, 50, 50);
    grid->addLayout(m_inkSet->makeLayout(), 0, 0, 1, 3);
    grid->addWidget(m_inkSet->link(), 0, 3, 1, 2, Qt::AlignBottom);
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
    grid->addWidget(sectionsView, 5, 2);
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
    grid->addWidget(dataSetView, 8, 2);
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
    sectionsView->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { onSectionSelectionChanged(); });
    dataSetView->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { onDataSetSelectionChanged(); });
    sigfwd::connect(m_sectionsIcon, &OctavaneSectionsIcon::sectionClicked, this,
                    [this](int region) { onSectionsIconClicked(region); });
    sigfwd::connect(m_remove, &QPushButton::clicked, this, [this] { onRemoveClicked(); });
    sigfwd::connect(m_import, &QPushButton::clicked, this, [this] { onImportMeasurementsClicked(); });
    sigfwd::connect(m_measure, &QPushButton::clicked, this, [this] { onMeasureChartClicked(); });
    sigfwd::connect(m_process, &QPushButton::clicked, this, [this] { onProcessSectionClicked(); });
    sigfwd::connect(m_details->previewTimer(), &QTimer::timeout, this, [this] { onPreviewTimeout(); });
    sigfwd::connect(m_details->previewLink(), &QLabel::linkActivated, this,
                    [this](const QString&) { onFullPreviewLinkActivated(); });
    sigfwd::connect(m_inkSet->link(), &QLabel::linkActivated, this,
                    [this](const QString&) { onInkSetLinkActivated(); });

    onDataSetSelectionChanged();
    m_details->previewLink()->setEnabled(false);
    updateSectionState(false);
    setAcceptDrops(true);
}

ShowProfileSectionsWidget::~ShowProfileSectionsWidget()
{
    // The measuring layout of a section stays until the section is
    // measured: the user may still have its chart to print.
    // The lists' selection notifications must not reach a half-destroyed page.
    m_dataSets.reset();
    m_processing.reset();
    m_lists.reset();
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
    m_inkSet->show(*data);
    // A narrow page squeezes the lists, never the buttons' texts; their
    // width is known once they have the window's font and style.
    for (QPushButton* button : {m_measure, m_remove, m_import, m_process}) {
        button->ensurePolished();
        button->setMinimumWidth(button->sizeHint().width());
    }
    reloadSections();
    if (m_lists->sectionsModel()->size() == 0)
        onSectionSelectionChanged();
    else
        m_lists->selectSectionRow(0);
}

void ShowProfileSectionsWidget::reloadSections() { m_lists->reloadSections(workData()); }

void ShowProfileSectionsWidget::onSectionSelectionChanged()
{
    updateSectionState(true);
    const int row = m_lists->selectedSectionRow();
    if (row >= 0 && row < int(m_lists->rememberedSelections().size())) {
        // Copied: the selection change below rewrites the remembered rows.
        const std::vector<int> remembered = m_lists->rememberedSelection(row);
        if (!selectProcessedItem())
            selectDataSetRows(remembered);
    }
    m_details->previewLink()->setEnabled(!selectedDataSetRows().empty() && sectionFullPreviewRunner());
    updateContextActions();
}

void ShowProfileSectionsWidget::updateSectionState(bool reloadDataSets)
{
    const OvnSectionPtr section = m_lists->selectedSection();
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
            m_lists->showDataSetsOf(section, data);
            m_updating = false;
        }
        const bool waiting = section->state == WaitingForCmyk || section->state == ReadyToProcess;
        m_warning->setWarning(waiting ? QString::fromStdString(section->warningText) : QString());
        m_sectionsIcon->setSectionStates(section->channels);
        checkSectionDataSets(section);
    } else {
        // No section, no data set of one to remove.
        m_remove->setEnabled(false);
        m_lists->clearDataSets();
        m_warning->setWarning(QString());
        m_dataSetHeading->setText(translateToQString("MEASUREMENTS:"));
        m_sectionsIcon->update();
    }
    // The checks above may have changed the sections' states and texts.
    m_lists->refreshSections();
    updateContextActions();
}

void ShowProfileSectionsWidget::updateContextActions()
{
    m_menus->update(m_lists->selectedSection(), !selectedDataSetRows().empty());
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
    const int row =
        m_lists->firstSectionRow([&kinds](const OvnSectionStruct& section) { return kinds.count(section.kind) > 0; });
    if (row >= 0)
        m_lists->selectSectionRow(row);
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

void ShowProfileSectionsWidget::onRemoveClicked() { m_dataSets->removeSelected(); }

std::vector<int> ShowProfileSectionsWidget::selectedDataSetRows() const { return m_lists->selectedDataSetRows(); }

bool ShowProfileSectionsWidget::selectDataSetRows(const std::vector<int>& rows)
{
    return m_lists->selectDataSetRows(rows);
}

bool ShowProfileSectionsWidget::selectProcessedItem() { return m_lists->selectProcessedItem(); }

void ShowProfileSectionsWidget::onImportMeasurementsClicked() { m_dataSets->importFiles(); }

void ShowProfileSectionsWidget::addMeasurementFiles(const std::vector<std::string>& paths)
{
    m_dataSets->addFiles(paths);
}

void ShowProfileSectionsWidget::checkSectionDataSets(const OvnSectionPtr& section)
{
    m_dataSets->checkSectionDataSets(section);
}

// --- Whole-section actions, by the section processing ----------------------

void ShowProfileSectionsWidget::onMeasureChartClicked() { m_processing->measureChart(); }
void ShowProfileSectionsWidget::onProcessSectionClicked() { m_processing->processSection(); }
bool ShowProfileSectionsWidget::askReprocessSection() { return m_processing->askReprocessSection(); }
bool ShowProfileSectionsWidget::runSectionWizard(const OvnSectionPtr& section, const OvnSectionRecordPtr& record,
                                                 const std::vector<OvnSectionRecordPtr>& savedRecords)
{
    return m_processing->runSectionWizard(section, record, savedRecords);
}
void ShowProfileSectionsWidget::selectNextUnprocessedSection() { m_processing->selectNextUnprocessedSection(); }
void ShowProfileSectionsWidget::onResumeUnfinishedWork() { m_processing->resumeUnfinishedWork(); }
void ShowProfileSectionsWidget::onDiscardUnfinishedWork() { m_processing->discardUnfinishedWork(); }

// --- What the selection of data sets shows, by the selection --------------

void ShowProfileSectionsWidget::onDataSetSelectionChanged()
{
    m_remove->setEnabled(m_lists->selectedSectionRow() >= 0 && m_selection->removable());
    m_selection->show(workData(), !m_updating);
    updateContextActions();
}

void ShowProfileSectionsWidget::onPreviewTimeout() { m_selection->showPreview(); }

void ShowProfileSectionsWidget::onFullPreviewLinkActivated() { m_selection->openFullPreview(this, workData()); }

// --- Export of data sets --------------------------------------------------

void ShowProfileSectionsWidget::onExportMeasurements()
{
    std::vector<OvnDatasetPtr> dataSets;
    for (int row : selectedDataSetRows())
        if (const auto item = m_lists->dataSetItemAt(row); item && item->dataSet)
            dataSets.push_back(item->dataSet);
    exportSectionDataSets(this, dataSets, m_dialogs);
}

// --- Ink set and desired curves -------------------------------------------

void ShowProfileSectionsWidget::onInkSetLinkActivated()
{
    const OvWizardDataPtr data = workData();
    if (!m_model || !data)
        return;
    if (SectionsInkSetPanel::changeInkSetAndCurves(this, *m_model, data))
        refresh();
    m_model->updateModified(false);
}
