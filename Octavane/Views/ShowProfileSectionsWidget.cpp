// The sections page: construction and layout, refresh, the selection of a
// section and what it shows, the sections icon, drag and drop, the import of
// files through the importer, removal and the legacy measuring layout on
// destruction. The lists, their context menus and the section wizards'
// registry live in their own files.
#include "Octavane/Views/ShowProfileSectionsWidget.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/PathHelpers.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Octavane/Views/SectionDataSetSelection.h"
#include "Octavane/Views/SectionProcessing.h"
#include "Octavane/Views/SectionsContextMenus.h"
#include "Octavane/Views/SectionsInkSetPanel.h"
#include "Octavane/Views/SectionsLists.h"
#include "Preferences/GeneralPreferences.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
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
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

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
    connect(m_sectionsIcon, &OctavaneSectionsIcon::sectionClicked, this,
            [this](int region) { onSectionsIconClicked(region); });
    connect(m_remove, &QPushButton::clicked, this, [this] { onRemoveClicked(); });
    connect(m_import, &QPushButton::clicked, this, [this] { onImportMeasurementsClicked(); });
    connect(m_measure, &QPushButton::clicked, this, [this] { onMeasureChartClicked(); });
    connect(m_process, &QPushButton::clicked, this, [this] { onProcessSectionClicked(); });
    connect(m_details->previewTimer(), &QTimer::timeout, this, [this] { onPreviewTimeout(); });
    connect(m_details->previewLink(), &QLabel::linkActivated, this,
            [this](const QString&) { onFullPreviewLinkActivated(); });
    connect(m_inkSet->link(), &QLabel::linkActivated, this, [this](const QString&) { onInkSetLinkActivated(); });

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
    m_processing.reset();
    m_lists.reset();
}

ListView* ShowProfileSectionsWidget::sectionsList() const { return m_lists->sectionsView(); }
ListView* ShowProfileSectionsWidget::dataSetList() const { return m_lists->dataSetView(); }
boost::shared_ptr<ListQtModel> ShowProfileSectionsWidget::sectionsModel() const { return m_lists->sectionsModel(); }
boost::shared_ptr<ListQtModel> ShowProfileSectionsWidget::dataSetModel() const { return m_lists->dataSetModel(); }
QLabel* ShowProfileSectionsWidget::inkSetValue() const { return m_inkSet->inkSetValue(); }
QLabel* ShowProfileSectionsWidget::synchronizationValue() const { return m_inkSet->synchronizationValue(); }
HyperLink* ShowProfileSectionsWidget::inkSetLink() const { return m_inkSet->link(); }
QAction* ShowProfileSectionsWidget::resumeAction() const { return m_menus->resumeAction(); }
QAction* ShowProfileSectionsWidget::discardAction() const { return m_menus->discardAction(); }
QAction* ShowProfileSectionsWidget::exportAction() const { return m_menus->exportAction(); }
const std::vector<std::vector<int>>& ShowProfileSectionsWidget::rememberedSelections() const
{
    return m_lists->rememberedSelections();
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
        selectSectionRow(0);
}

void ShowProfileSectionsWidget::reloadSections() { m_lists->reloadSections(workData()); }

void ShowProfileSectionsWidget::selectSectionRow(int row) { m_lists->selectSectionRow(row); }

int ShowProfileSectionsWidget::selectedSectionRow() const { return m_lists->selectedSectionRow(); }

bool ShowProfileSectionsWidget::oneSectionSelected() const { return selectedSectionRow() >= 0; }

OvnSectionPtr ShowProfileSectionsWidget::selectedSection() const { return m_lists->selectedSection(); }

void ShowProfileSectionsWidget::repaintSections() { m_lists->refreshSections(); }

void ShowProfileSectionsWidget::onSectionSelectionChanged()
{
    updateSectionState(true);
    const int row = selectedSectionRow();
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
            m_lists->showDataSetsOf(section, data);
            m_updating = false;
        }
        const bool waiting = section->state == WaitingForCmyk || section->state == ReadyToProcess;
        m_warning->setWarning(waiting ? QString::fromStdString(section->warningText) : QString());
        m_sectionsIcon->setSectionStates(section->channels);
        checkSectionDataSets(section);
    } else {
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
    m_menus->update(selectedSection(), !selectedDataSetRows().empty());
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
        selectSectionRow(row);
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
        if (const auto item = m_lists->dataSetItemAt(row))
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
        m_lists->removeMeasuredRow(dataSet);
    checkSectionDataSets(section);
    repaintSections();
    updateSectionState(false);
    onDataSetSelectionChanged();
    m_model->updateModified(false);
}

std::vector<int> ShowProfileSectionsWidget::selectedDataSetRows() const { return m_lists->selectedDataSetRows(); }

bool ShowProfileSectionsWidget::selectDataSetRows(const std::vector<int>& rows)
{
    return m_lists->selectDataSetRows(rows);
}

bool ShowProfileSectionsWidget::selectProcessedItem() { return m_lists->selectProcessedItem(); }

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
    m_lists->insertDataSets(0, *newItems);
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
