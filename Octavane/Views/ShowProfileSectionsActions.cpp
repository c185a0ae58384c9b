// The actions of the sections page on one section as a whole (measure,
// process, resume, discard, reprocess), what the selection of a data set
// shows, and the page's side of the export of data sets and of the change
// of the ink set and desired curves.
#include "Octavane/Views/ShowProfileSectionsWidget.h"

#include "Octavane/Views/SectionsInkSetPanel.h"
#include "Octavane/Views/SectionsLists.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/OctavaneWorkDataRecords.h"
#include "Models/ProfileModel.h"
#include "Octavane/TandemaWrapper.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/SectionMeasuringLayout.h"
#include "View/DetectSpectroDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Labels.h"
#include "Widgets/ListView.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/Style.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <boost/make_shared.hpp>

namespace {

void warn(QWidget* parent, const char* title, const char* key)
{
    QMessageBox::warning(parent, translateToQString(title), translateToQString(key), QMessageBox::Ok);
}

} // namespace

// --- Whole-section actions ---------------------------------------------

void ShowProfileSectionsWidget::onMeasureChartClicked()
{
    if (!m_model || !m_model->canEdit(true, this))
        return;
    const OvnSectionPtr section = selectedSection();
    const OvWizardDataPtr data = workData();
    if (!section || !data || !ensureSpectroReady(this, 0, 0, 0))
        return;
    if (section->unfinishedRecord()) {
        if (!confirmDiscardUnfinishedWork())
            return;
        section->discardUnfinishedRecord();
    }
    // The wizard measures on the layout of that name; the page removes it
    // when it goes.
    try {
        createSectionMeasuringLayout(int(section->kind));
    } catch (const std::exception& e) {
        logErrorStream() << "Error in ShowProfileSectionsWidget::onMeasureChartClicked(): " << e.what() << std::endl;
        warn(this, "CHROMAPLAN", "ERROR MEASURING SECTION DATA");
        return;
    }
    if (!sectionMeasuringRunner()) {
        logErrorStream() << "Error in ShowProfileSectionsWidget::onMeasureChartClicked(): no measuring wizard"
                         << std::endl;
        warn(this, "CHROMAPLAN", "ERROR MEASURING SECTION DATA");
        return;
    }
    SectionMeasurement measurement;
    if (!sectionMeasuringRunner()(this, data, section, measurement))
        return;
    if (!measurement.cgats) {
        warn(this, "CHROMAPLAN", "ERROR MEASURING SECTION DATA");
        return;
    }
    auto dataSet = boost::make_shared<OvnDatasetStruct>(int(sectionExtraChannel(section)), measurement.cgats,
                                                        measurement.name, measurement.folder, QDateTime(),
                                                        std::string(), section->state != Processed);
    data->addDataSet(section, dataSet);
    m_lists->insertDataSets(0, {boost::make_shared<SectionDataItem>(dataSet, SectionDataItem::MeasuredRow)});
    selectDataSetRows({0});
    checkSectionDataSets(section);
    repaintSections();
    updateSectionState(false);
    m_model->updateModified(false);
}

void ShowProfileSectionsWidget::onProcessSectionClicked()
{
    if (!m_model || !m_model->canEdit(true, this))
        return;
    const OvnSectionPtr section = selectedSection();
    const OvWizardDataPtr data = workData();
    if (!section || !data) {
        warn(this, "MESSAGE", "PLEASE SELECT A SINGLE SECTION TO PROCESS.");
        return;
    }
    bool accepted = false;
    switch (section->state) {
    case NoData: warn(this, "MESSAGE", "PLEASE MEASURE A CHART OR IMPORT MEASUREMENTS FIRST."); return;
    case WaitingForCmyk: {
        const auto first = boost::dynamic_pointer_cast<ProfileSectionItem>(m_lists->sectionsModel()->itemAt(0));
        const OvnSectionPtr cmyk = first ? first->section() : OvnSectionPtr();
        const QString selected =
            translateToQString("YOU SELECTED THE '%1' SECTION.").arg(QString::fromStdString(sectionKindName(section)))
            + QStringLiteral(" ")
            + translateToQString("BEFORE PROCESSING THIS SECTION, YOU FIRST HAVE TO PROCESS THE "
                                 "'CMYK' SECTION.");
        if (cmyk && cmyk->state == ReadyToProcess) {
            const auto answer = QMessageBox::warning(
                this, translateToQString("MESSAGE"),
                selected + QStringLiteral(" ")
                    + translateToQString("DO YOU WANT TO CONTINUE AND PROCESS THE 'CMYK' SECTION NOW?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            if (answer == QMessageBox::Yes) {
                selectSectionRow(0);
                onProcessSectionClicked();
            }
        } else {
            QMessageBox::warning(this, translateToQString("MESSAGE"), selected, QMessageBox::Ok);
        }
        return;
    }
    case ReadyToProcess: {
        if (section->unfinishedRecord()) {
            const MessageDialogButton discard("DISCARD AND RESTART", QMessageBox::DestructiveRole);
            const MessageDialogButton resume("RESUME", QMessageBox::AcceptRole);
            const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
            MessageDialog box(this, QMessageBox::Question, translateToQString("MESSAGE"),
                              translateToQString("THERE IS UNFINISHED WORK FOR THIS SECTION WHICH CAN BE RESUMED. IF "
                                                 "YOU RESTART PROCESSING THE SECTION, THE UNFINISHED WORK WILL BE "
                                                 "DISCARDED.")
                                  + QStringLiteral("\n\n")
                                  + translateToQString("DO YOU WANT TO RESUME THE UNFINISHED WORK?"),
                              makeButtonList3(discard, resume, cancel), resume, Qt::WindowFlags());
            box.exec();
            if (box.clickedButton() == box.findButton(discard))
                section->discardUnfinishedRecord();
            else if (box.clickedButton() != box.findButton(resume))
                return;
        }
        accepted = runSectionWizard(section, section->unfinishedRecord(), {});
        break;
    }
    case Processed: {
        if (section->kind != SectionCMYK && !data->isCmykSectionProcessed()) {
            warn(this, "MESSAGE",
                 "IT IS NOT POSSIBLE TO RE-PROCESS THIS SECTION UNTIL THE CMYK SECTION HAS BEEN PROCESSED.");
            return;
        }
        const std::vector<OvnSectionRecordPtr> saved = {section->record()};
        if (!askReprocessSection())
            return;
        accepted = runSectionWizard(section, section->unfinishedRecord(), saved);
        break;
    }
    default: return;
    }
    m_model->updateModified(accepted);
    m_model->updateProcessed();
}

bool ShowProfileSectionsWidget::askReprocessSection()
{
    const OvnSectionPtr section = selectedSection();
    const OvWizardDataPtr data = workData();
    if (!section || !data || section->state != Processed)
        return true;
    QMessageBox question(QMessageBox::Warning, translateToQString("MESSAGE"),
                         translateToQString("DO YOU WANT TO REPROCESS THIS SECTION USING THE AVAILABLE MEASUREMENTS?"),
                         QMessageBox::Ok | QMessageBox::Cancel, this);
    question.setObjectName(QStringLiteral("ReprocessQuestion"));
    question.button(QMessageBox::Ok)->setText(translateToQString("CONTINUE"));
    if (question.exec() != QMessageBox::Ok)
        return false;
    if (section->kind == SectionCMYK) {
        bool otherProcessed = false;
        for (const OvnSectionPtr& other : data->sections())
            otherProcessed = otherProcessed || (other != section && other->state == Processed);
        if (otherProcessed) {
            const MessageDialogButton yes("YES", QMessageBox::AcceptRole);
            const MessageDialogButton no("NO", QMessageBox::RejectRole);
            MessageDialog box(this, QMessageBox::Question, translateToQString("MESSAGE"),
                              translateToQString("YOU ARE ABOUT TO UNPROCESS THE CMYK SECTION. OTHER PROCESSED "
                                                 "SECTIONS IN THIS PROFILE MAY DEPEND ON THE CMYK SECTION IN WHICH "
                                                 "CASE YOU SHOULD REPROCESS THEM.")
                                  + QStringLiteral("\n") + translateToQString("DO YOU WANT TO CONTINUE?"),
                              makeButtonList(yes, no), yes, Qt::WindowFlags());
            box.exec();
            if (box.clickedButton() != box.findButton(yes))
                return false;
        }
    }
    if (!data->unprocessSection(section))
        return false;
    m_lists->removeProcessedRow();
    checkSectionDataSets(section);
    repaintSections();
    updateSectionState(false);
    onDataSetSelectionChanged();
    if (m_model)
        m_model->updateModified(false);
    return true;
}

bool ShowProfileSectionsWidget::runSectionWizard(const OvnSectionPtr& section, const OvnSectionRecordPtr& record,
                                                 const std::vector<OvnSectionRecordPtr>& savedRecords)
{
    const OvWizardDataPtr data = workData();
    if (!section || !data)
        return false;
    if (!sectionProcessingRunner()) {
        logErrorStream() << "Error in ShowProfileSectionsWidget::runSectionWizard(): no section wizard" << std::endl;
        return false;
    }
    const bool accepted = sectionProcessingRunner()(this, data, section, record, !savedRecords.empty());
    if (accepted) {
        section->state = Processed;
        if (section->kind == SectionCMYK)
            for (const OvnSectionPtr& other : data->sections())
                if (other->state == WaitingForCmyk)
                    other->state = ReadyToProcess;
        onSectionSelectionChanged();
        selectNextUnprocessedSection();
    } else if (!savedRecords.empty() && !section->unfinishedRecord()) {
        // A cancelled reprocessing run brings the processed state back.
        for (const OvnSectionRecordPtr& saved : savedRecords) {
            const auto typed = boost::dynamic_pointer_cast<OctavaneProfileSectionRecord>(saved);
            if (!typed)
                continue;
            for (const OvnSectionPtr& target : data->sections())
                if (int(target->kind) == typed->sectionId)
                    data->reloadSection(target, saved);
        }
        onSectionSelectionChanged();
    }
    repaintSections();
    return accepted;
}

void ShowProfileSectionsWidget::selectNextUnprocessedSection()
{
    const int current = selectedSectionRow();
    const int count = m_lists->sectionsModel()->size();
    if (current < 0)
        return;
    for (int i = 0; i < count; ++i) {
        const int row = (current + i) % count;
        const auto item = boost::dynamic_pointer_cast<ProfileSectionItem>(m_lists->sectionsModel()->itemAt(row));
        if (item && item->section() && item->section()->state != Processed) {
            selectSectionRow(row);
            return;
        }
    }
}

void ShowProfileSectionsWidget::onResumeUnfinishedWork()
{
    const OvnSectionPtr section = selectedSection();
    if (section && section->unfinishedRecord())
        runSectionWizard(section, section->unfinishedRecord(), {});
}

void ShowProfileSectionsWidget::onDiscardUnfinishedWork()
{
    const OvnSectionPtr section = selectedSection();
    if (!section || !section->unfinishedRecord())
        return;
    if (QMessageBox::warning(
            this, translateToQString("MESSAGE"),
            translateToQString("ARE YOU SURE YOU WANT TO DISCARD THE UNFINISHED WORK FOR THIS SECTION?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    section->discardUnfinishedRecord();
    updateSectionState(false);
    repaintSections();
}

// --- Details, preview and selection memory ------------------------------

void ShowProfileSectionsWidget::onDataSetSelectionChanged()
{
    const std::vector<int> rows = selectedDataSetRows();
    const bool oneSection = oneSectionSelected();
    if (oneSection) {
        bool processedSelected = false;
        for (int row : rows)
            if (const auto item = boost::dynamic_pointer_cast<SectionDataItem>(m_lists->dataSetModel()->itemAt(row)))
                processedSelected = processedSelected || item->rowKind == SectionDataItem::ProcessedRow;
        m_remove->setEnabled(!rows.empty() && !processedSelected);
    }
    m_details->clear();
    if (m_lists->dataSetModel()->size() == 0) {
        m_details->showNoMeasurements();
    } else if (rows.size() != 1) {
        m_details->showChooseOne();
    } else if (const auto item =
                   boost::dynamic_pointer_cast<SectionDataItem>(m_lists->dataSetModel()->itemAt(rows.front()));
               item && item->dataSet) {
        const OvWizardDataPtr data = workData();
        const bool processed = item->rowKind == SectionDataItem::ProcessedRow && oneSection && data;
        m_details->showDataSet(*item->dataSet, processed
                                                   ? SectionDataSetDetails::processingSummary(*data, selectedSection())
                                                   : std::string());
    }
    m_details->showTextPage();
    const int sectionRow = selectedSectionRow();
    if (!m_updating)
        m_lists->rememberSelection(sectionRow, rows);
    m_details->previewLink()->setEnabled(!rows.empty() && sectionFullPreviewRunner());
    updateContextActions();
}

void ShowProfileSectionsWidget::onPreviewTimeout()
{
    const std::vector<int> rows = selectedDataSetRows();
    if (rows.size() != 1)
        return;
    const auto item = boost::dynamic_pointer_cast<SectionDataItem>(m_lists->dataSetModel()->itemAt(rows.front()));
    if (!item || !item->dataSet)
        return;
    m_details->showPreview(*item->dataSet);
}

void ShowProfileSectionsWidget::onFullPreviewLinkActivated()
{
    const OvWizardDataPtr data = workData();
    if (!data || !sectionFullPreviewRunner())
        return;
    OvnSectionPtr section = selectedSection();
    if (!section && !data->sections().empty())
        section = data->sections().front();
    if (!section)
        return;
    OvnDatasetPtr dataSet;
    const std::vector<int> rows = selectedDataSetRows();
    if (rows.size() == 1)
        if (const auto item =
                boost::dynamic_pointer_cast<SectionDataItem>(m_lists->dataSetModel()->itemAt(rows.front())))
            dataSet = item->dataSet;
    if (!dataSet) {
        const auto dataSets = data->dataSets(section);
        if (dataSets.empty())
            return;
        dataSet = dataSets.front();
    }
    sectionFullPreviewRunner()(this, data, section, dataSet);
}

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
