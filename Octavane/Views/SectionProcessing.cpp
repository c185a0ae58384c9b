// The whole-section actions of the sections page.
#include "Octavane/Views/SectionProcessing.h"

#include "AppServices/LogStreams.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/OctavaneWorkDataRecords.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/SectionDataSetImporter.h"
#include "Octavane/Views/SectionMeasuringLayout.h"
#include "Octavane/Views/SectionWizardRunners.h"
#include "Octavane/Views/SectionsLists.h"
#include "Octavane/Views/SectionsPageHost.h"
#include "View/DetectSpectroDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/MessageDialog.h"

#include <QMessageBox>
#include <QPushButton>

#include <boost/make_shared.hpp>

namespace {

void warn(QWidget* parent, const char* title, const char* key)
{
    QMessageBox::warning(parent, translateToQString(title), translateToQString(key), QMessageBox::Ok);
}

} // namespace

bool confirmDiscardUnfinishedWork(QWidget* parent)
{
    const MessageDialogButton proceed("CONTINUE", QMessageBox::AcceptRole);
    const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
    MessageDialog box(parent, QMessageBox::Question, translateToQString("MESSAGE"),
                      translateToQString("THERE IS UNFINISHED WORK FOR THIS SECTION. IF YOU ADD OR REMOVE "
                                         "MEASUREMENTS THE UNFINISHED WORK WILL BE DISCARDED.")
                          + QStringLiteral("\n\n") + translateToQString("DO YOU WANT TO CONTINUE?"),
                      makeButtonList(proceed, cancel), proceed, Qt::WindowFlags());
    box.exec();
    return box.clickedButton() == box.findButton(proceed);
}

SectionProcessing::SectionProcessing(SectionsPageHost& page, SectionsLists& lists) : m_page(page), m_lists(lists) {}

void SectionProcessing::checkSectionDataSets(const OvnSectionPtr& section)
{
    SectionDataSetImporter(m_page.pageWidget(), m_page.workData()).checkSectionDataSets(section);
}

void SectionProcessing::measureChart()
{
    if (!m_page.model() || !m_page.model()->canEdit(true, m_page.pageWidget()))
        return;
    const OvnSectionPtr section = m_lists.selectedSection();
    const OvWizardDataPtr data = m_page.workData();
    if (!section || !data || !ensureSpectroReady(m_page.pageWidget(), 0, 0, 0))
        return;
    if (section->unfinishedRecord()) {
        if (!confirmDiscardUnfinishedWork(m_page.pageWidget()))
            return;
        section->discardUnfinishedRecord();
    }
    // The wizard measures on the layout of that name; it goes once the
    // section has been measured.
    try {
        createSectionMeasuringLayout(int(section->kind));
    } catch (const std::exception& e) {
        logErrorStream() << "Error in ShowProfileSectionsWidget::onMeasureChartClicked(): " << e.what() << std::endl;
        warn(m_page.pageWidget(), "CHROMAPLAN", "ERROR MEASURING SECTION DATA");
        return;
    }
    if (!sectionMeasuringRunner()) {
        logErrorStream() << "Error in ShowProfileSectionsWidget::onMeasureChartClicked(): no measuring wizard"
                         << std::endl;
        warn(m_page.pageWidget(), "CHROMAPLAN", "ERROR MEASURING SECTION DATA");
        return;
    }
    SectionMeasurement measurement;
    if (!sectionMeasuringRunner()(m_page.pageWidget(), data, section, measurement))
        return;
    if (!measurement.cgats) {
        warn(m_page.pageWidget(), "CHROMAPLAN", "ERROR MEASURING SECTION DATA");
        return;
    }
    auto dataSet = boost::make_shared<OvnDatasetStruct>(int(sectionExtraChannel(section)), measurement.cgats,
                                                        measurement.name, measurement.folder, QDateTime(),
                                                        std::string(), section->state != Processed);
    data->addDataSet(section, dataSet);
    removeSectionMeasuringLayout();
    m_lists.insertDataSets(0, {boost::make_shared<SectionDataItem>(dataSet, SectionDataItem::MeasuredRow)});
    m_lists.selectDataSetRows({0});
    checkSectionDataSets(section);
    m_lists.refreshSections();
    m_page.updateSectionState(false);
    m_page.model()->updateModified(false);
}

void SectionProcessing::processSection()
{
    if (!m_page.model() || !m_page.model()->canEdit(true, m_page.pageWidget()))
        return;
    const OvnSectionPtr section = m_lists.selectedSection();
    const OvWizardDataPtr data = m_page.workData();
    if (!section || !data) {
        warn(m_page.pageWidget(), "MESSAGE", "PLEASE SELECT A SINGLE SECTION TO PROCESS.");
        return;
    }
    bool accepted = false;
    switch (section->state) {
    case NoData: warn(m_page.pageWidget(), "MESSAGE", "PLEASE MEASURE A CHART OR IMPORT MEASUREMENTS FIRST."); return;
    case WaitingForCmyk: {
        const auto first = boost::dynamic_pointer_cast<ProfileSectionItem>(m_lists.sectionsModel()->itemAt(0));
        const OvnSectionPtr cmyk = first ? first->section() : OvnSectionPtr();
        const QString selected =
            translateToQString("YOU SELECTED THE '%1' SECTION.").arg(QString::fromStdString(sectionKindName(section)))
            + QStringLiteral(" ")
            + translateToQString("BEFORE PROCESSING THIS SECTION, YOU FIRST HAVE TO PROCESS THE "
                                 "'CMYK' SECTION.");
        if (cmyk && cmyk->state == ReadyToProcess) {
            const auto answer = QMessageBox::warning(
                m_page.pageWidget(), translateToQString("MESSAGE"),
                selected + QStringLiteral(" ")
                    + translateToQString("DO YOU WANT TO CONTINUE AND PROCESS THE 'CMYK' SECTION NOW?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            if (answer == QMessageBox::Yes) {
                m_lists.selectSectionRow(0);
                processSection();
            }
        } else {
            QMessageBox::warning(m_page.pageWidget(), translateToQString("MESSAGE"), selected, QMessageBox::Ok);
        }
        return;
    }
    case ReadyToProcess: {
        if (section->unfinishedRecord()) {
            const MessageDialogButton discard("DISCARD AND RESTART", QMessageBox::DestructiveRole);
            const MessageDialogButton resume("RESUME", QMessageBox::AcceptRole);
            const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
            MessageDialog box(m_page.pageWidget(), QMessageBox::Question, translateToQString("MESSAGE"),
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
            warn(m_page.pageWidget(), "MESSAGE",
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
    m_page.model()->updateModified(accepted);
    m_page.model()->updateProcessed();
}

bool SectionProcessing::askReprocessSection()
{
    const OvnSectionPtr section = m_lists.selectedSection();
    const OvWizardDataPtr data = m_page.workData();
    if (!section || !data || section->state != Processed)
        return true;
    QMessageBox question(QMessageBox::Warning, translateToQString("MESSAGE"),
                         translateToQString("DO YOU WANT TO REPROCESS THIS SECTION USING THE AVAILABLE MEASUREMENTS?"),
                         QMessageBox::Ok | QMessageBox::Cancel, m_page.pageWidget());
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
            MessageDialog box(m_page.pageWidget(), QMessageBox::Question, translateToQString("MESSAGE"),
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
    m_lists.removeProcessedRow();
    checkSectionDataSets(section);
    m_lists.refreshSections();
    m_page.updateSectionState(false);
    m_page.onDataSetSelectionChanged();
    if (m_page.model())
        m_page.model()->updateModified(false);
    return true;
}

bool SectionProcessing::runSectionWizard(const OvnSectionPtr& section, const OvnSectionRecordPtr& record,
                                         const std::vector<OvnSectionRecordPtr>& savedRecords)
{
    const OvWizardDataPtr data = m_page.workData();
    if (!section || !data)
        return false;
    if (!sectionProcessingRunner()) {
        logErrorStream() << "Error in ShowProfileSectionsWidget::runSectionWizard(): no section wizard" << std::endl;
        return false;
    }
    const bool accepted = sectionProcessingRunner()(m_page.pageWidget(), data, section, record, !savedRecords.empty());
    if (accepted) {
        section->state = Processed;
        if (section->kind == SectionCMYK)
            for (const OvnSectionPtr& other : data->sections())
                if (other->state == WaitingForCmyk)
                    other->state = ReadyToProcess;
        m_page.onSectionSelectionChanged();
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
        m_page.onSectionSelectionChanged();
    }
    m_lists.refreshSections();
    return accepted;
}

void SectionProcessing::selectNextUnprocessedSection()
{
    const int current = m_lists.selectedSectionRow();
    const int count = m_lists.sectionsModel()->size();
    if (current < 0)
        return;
    for (int i = 0; i < count; ++i) {
        const int row = (current + i) % count;
        const auto item = boost::dynamic_pointer_cast<ProfileSectionItem>(m_lists.sectionsModel()->itemAt(row));
        if (item && item->section() && item->section()->state != Processed) {
            m_lists.selectSectionRow(row);
            return;
        }
    }
}

void SectionProcessing::resumeUnfinishedWork()
{
    const OvnSectionPtr section = m_lists.selectedSection();
    if (section && section->unfinishedRecord())
        runSectionWizard(section, section->unfinishedRecord(), {});
}

void SectionProcessing::discardUnfinishedWork()
{
    const OvnSectionPtr section = m_lists.selectedSection();
    if (!section || !section->unfinishedRecord())
        return;
    if (QMessageBox::warning(
            m_page.pageWidget(), translateToQString("MESSAGE"),
            translateToQString("ARE YOU SURE YOU WANT TO DISCARD THE UNFINISHED WORK FOR THIS SECTION?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    section->discardUnfinishedRecord();
    m_page.updateSectionState(false);
    m_lists.refreshSections();
}
