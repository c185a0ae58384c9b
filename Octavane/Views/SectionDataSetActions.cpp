// The sections page's actions on data sets.
#include "Octavane/Views/SectionDataSetActions.h"

#include "AppServices/PathHelpers.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/SectionDataSetImporter.h"
#include "Octavane/Views/SectionProcessing.h"
#include "Octavane/Views/SectionsLists.h"
#include "Octavane/Views/SectionsPageHost.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"

#include <QMessageBox>
#include <QStringList>

SectionDataSetActions::SectionDataSetActions(SectionsPageHost& page, SectionsLists& lists,
                                             SectionProcessing& processing, const SectionsFileDialogs& dialogs)
    : m_page(page), m_lists(lists), m_processing(processing), m_dialogs(dialogs)
{}

// Stops before the file dialog opens when there is no model or it refuses editing. The chosen
// files go through addFiles, which takes plain paths and so needs no dialog.
void SectionDataSetActions::importFiles()
{
    QWidget* parent = m_page.pageWidget();
    if (!m_page.model() || !m_page.model()->canEdit(true, parent))
        return;
    GeneralPreferences* preferences = GeneralPreferences::instance();
    const QStringList files = m_dialogs.openFiles(parent, translateToQString("SELECT MEASUREMENT DATA"),
                                                  QString::fromStdString(preferences->octavaneImportMeasurementsPath()),
                                                  translateToQString("CGATS FILES (*.txt *.it8)"));
    if (files.isEmpty())
        return;
    std::string folder;
    // The first file's folder becomes the dialog's starting folder next time; it is saved at once,
    // before the import can be cancelled.
    if (containingFolder(files.front().toStdString(), folder)) {
        preferences->setOctavaneImportMeasurementsPath(folder);
        GeneralPreferences::save();
    }
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(file.toStdString());
    addFiles(paths);
}

void SectionDataSetActions::addFiles(const std::vector<std::string>& paths)
{
    const OvWizardDataPtr data = m_page.workData();
    if (!data)
        return;
    QWidget* parent = m_page.pageWidget();
    const auto newItems = SectionDataSetImporter(parent, data).addFiles(paths, m_lists.selectedSection(), [parent] {
        return confirmDiscardUnfinishedWork(parent);
    });
    // No value means the import ended before any section was given a data set, so nothing needs
    // refreshing. An empty list is different: data sets may have gone to other sections, and the
    // steps below still have to run.
    if (!newItems)
        return;
    m_lists.insertDataSets(0, *newItems);
    // One import can spread over several sections, so all of them are checked again, not just the
    // selected one.
    for (const OvnSectionPtr& section : data->sections())
        checkSectionDataSets(section);
    // The new items were inserted at row 0, so they occupy the first rows: three new items are
    // rows 0, 1 and 2.
    std::vector<int> rows;
    for (int row = 0; row < int(newItems->size()); ++row)
        rows.push_back(row);
    m_lists.selectDataSetRows(rows);
    m_lists.refreshSections();
    m_page.updateSectionState(false);
    if (m_page.model())
        m_page.model()->updateModified(false);
}

void SectionDataSetActions::removeSelected()
{
    QWidget* parent = m_page.pageWidget();
    if (!m_page.model() || !m_page.model()->canEdit(true, parent))
        return;
    const OvnSectionPtr section = m_lists.selectedSection();
    const OvWizardDataPtr data = m_page.workData();
    if (!section || !data)
        return;
    if (section->unfinishedRecord()) {
        if (!confirmDiscardUnfinishedWork(parent))
            return;
        section->discardUnfinishedRecord();
    }
    // Rows are turned into data sets before anything is removed, because row numbers shift as soon
    // as the list changes. Rows without an item are skipped.
    const std::vector<int> rows = m_lists.selectedDataSetRows();
    std::vector<OvnDatasetPtr> dataSets;
    for (int row : rows)
        if (const auto item = m_lists.dataSetItemAt(row))
            dataSets.push_back(item->dataSet);
    for (const OvnDatasetPtr& dataSet : dataSets) {
        // The question is asked only for a data set the processed result was made from. The state
        // is read anew for each data set, so the question returns only while the section still
        // counts as processed.
        if (section->state == Processed && dataSet->used && !m_processing.askReprocessSection())
            return;
        if (!data->removeDataSet(section, dataSet))
            QMessageBox::warning(parent, translateToQString("MESSAGE"), translateToQString("ERROR REMOVING CGATS DATA"),
                                 QMessageBox::Ok);
    }
    // The rows go by their items: askReprocessSection may have removed the
    // processed row above them.
    for (const OvnDatasetPtr& dataSet : dataSets)
        m_lists.removeMeasuredRow(dataSet);
    checkSectionDataSets(section);
    m_lists.refreshSections();
    m_page.updateSectionState(false);
    m_page.onDataSetSelectionChanged();
    m_page.model()->updateModified(false);
}

// The importer is made for this one call, so it works on the page's current work data.
void SectionDataSetActions::checkSectionDataSets(const OvnSectionPtr& section)
{
    SectionDataSetImporter(m_page.pageWidget(), m_page.workData()).checkSectionDataSets(section);
}
