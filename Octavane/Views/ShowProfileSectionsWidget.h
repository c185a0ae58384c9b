// The page on which an extended-gamut profile is built section by section:
// its ink set and synchronisation, the sections with their states, the data
// sets of the selected section, a patch preview with the details of the
// selected data set, and a picture of the sections. From it data sets are
// imported (also dropped), measured, removed and exported, sections are
// processed, resumed and reprocessed, and the ink set and desired curves
// changed.
#pragma once

#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/SectionDataSetDetails.h"
#include "Octavane/Views/SectionDataSetImporter.h"
#include "Octavane/Views/SectionWizardRunners.h"
#include "Octavane/Views/SectionsFileDialogs.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HyperLink;
class ListQtModel;
class ListView;
class OctavaneProfileEditorModel;
class OctavaneSectionsIcon;
class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class SectionDataSetSelection;
class SectionProcessing;
class SectionsContextMenus;
class SectionsInkSetPanel;
class SectionsLists;
class TCgats;
class WarningWidget;

namespace Measure {
class Model;
class View;
} // namespace Measure

class ShowProfileSectionsWidget : public QWidget
{
public:
    explicit ShowProfileSectionsWidget(QWidget* parent);
    ~ShowProfileSectionsWidget() override;

    void setModel(const boost::shared_ptr<OctavaneProfileEditorModel>& model);
    boost::shared_ptr<OctavaneProfileEditorModel> model() const { return m_model; }
    void refresh();
    int heightForWidth(int width) const override;

    // Selection and the lists.
    void onSectionSelectionChanged();
    void onSectionsIconClicked(int region);
    void updateSectionState(bool reloadDataSets);
    void reloadSections();
    void onRemoveClicked();
    void onDataSetSelectionChanged();
    void onPreviewTimeout();
    std::vector<int> selectedDataSetRows() const;
    bool selectDataSetRows(const std::vector<int>& rows);
    bool selectProcessedItem();
    void onFullPreviewLinkActivated();

    // Import (files chosen or dropped) and the checks of a section's data
    // sets, by the importer over the page's work data.
    void onImportMeasurementsClicked();
    void addMeasurementFiles(const std::vector<std::string>& paths);
    void checkSectionDataSets(const OvnSectionPtr& section);
    SectionDataSetImporter importer();

    // Whole-section actions.
    void onMeasureChartClicked();
    void onProcessSectionClicked();
    void onResumeUnfinishedWork();
    void onDiscardUnfinishedWork();
    bool askReprocessSection();
    bool runSectionWizard(const OvnSectionPtr& section, const OvnSectionRecordPtr& record,
                          const std::vector<OvnSectionRecordPtr>& savedRecords);
    void selectNextUnprocessedSection();

    void onExportMeasurements();
    void onInkSetLinkActivated();

    void setFileDialogs(const SectionsFileDialogs& dialogs) { m_dialogs = dialogs; }

    // The parts, for the owner and for tests.
    SectionsLists* lists() const { return m_lists.get(); }
    ListView* sectionsList() const;
    ListView* dataSetList() const;
    boost::shared_ptr<ListQtModel> sectionsModel() const;
    boost::shared_ptr<ListQtModel> dataSetModel() const;
    QLabel* dataSetHeading() const { return m_dataSetHeading; }
    WarningWidget* warningWidget() const { return m_warning; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* measureButton() const { return m_measure; }
    QPushButton* processButton() const { return m_process; }
    OctavaneSectionsIcon* sectionsIcon() const { return m_sectionsIcon; }
    SectionDataSetDetails* details() const { return m_details.get(); }
    QStackedWidget* previewStack() const { return m_details->previewStack(); }
    QLabel* previewText() const { return m_details->previewText(); }
    Measure::View* patchView() const { return m_details->patchView(); }
    QTimer* previewTimer() const { return m_details->previewTimer(); }
    QAction* resumeAction() const;
    QAction* discardAction() const;
    QAction* exportAction() const;
    QLabel* inkSetValue() const;
    QLabel* synchronizationValue() const;
    HyperLink* previewLink() const { return m_details->previewLink(); }
    HyperLink* inkSetLink() const;
    QLabel* detailsHeading() const { return m_details->heading(); }
    // "MEASUREMENTS:", "MEASUREMENT CONDITION:", "CREATION DATE:", "PATH:",
    // "PATCHES:", the warning text, the warning icon, "PROCESS INFO:" and its value.
    QLabel* detailsLabel(int which) const { return m_details->label(which); }
    const std::vector<std::vector<int>>& rememberedSelections() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The whole-section actions ask the page's question on unfinished work.
    friend class SectionProcessing;

    OvWizardDataPtr workData() const;
    // The section of the one selected row; null otherwise.
    OvnSectionPtr selectedSection() const;
    int selectedSectionRow() const;
    bool oneSectionSelected() const;
    void selectSectionRow(int row);
    void updateContextActions();
    // "THERE IS UNFINISHED WORK ..." answered: true to go on.
    bool confirmDiscardUnfinishedWork();
    static std::vector<std::string> localPaths(const class QMimeData* mime);
    void repaintSections();

    boost::shared_ptr<OctavaneProfileEditorModel> m_model;
    std::unique_ptr<SectionsLists> m_lists;
    QLabel* m_dataSetHeading;
    WarningWidget* m_warning;
    QPushButton* m_remove;
    QPushButton* m_import;
    QPushButton* m_measure;
    QPushButton* m_process;
    OctavaneSectionsIcon* m_sectionsIcon;
    std::unique_ptr<SectionDataSetDetails> m_details;
    std::unique_ptr<SectionDataSetSelection> m_selection;
    std::unique_ptr<SectionsContextMenus> m_menus;
    std::unique_ptr<SectionProcessing> m_processing;
    bool m_updating = false;
    std::unique_ptr<SectionsInkSetPanel> m_inkSet;
    SectionsFileDialogs m_dialogs;
};
