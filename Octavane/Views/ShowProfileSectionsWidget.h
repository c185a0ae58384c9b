// The page on which an extended-gamut profile is built section by section:
// its ink set and synchronisation, the sections with their states, the data
// sets of the selected section, a patch preview with the details of the
// selected data set, and a picture of the sections. From it data sets are
// imported (also dropped), measured, removed and exported, sections are
// processed, resumed and reprocessed, and the ink set and desired curves
// changed. The page shows; what the actions compute on the sections and
// their data sets lives in the actions, which see the page only as their
// host.
#pragma once

#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/SectionDataSetDetails.h"
#include "Octavane/Views/SectionWizardRunners.h"
#include "Octavane/Views/SectionsFileDialogs.h"
#include "Octavane/Views/SectionsPageHost.h"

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
class SectionDataSetActions;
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

class ShowProfileSectionsWidget : public QWidget, public SectionsPageHost
{
public:
    explicit ShowProfileSectionsWidget(QWidget* parent);
    ~ShowProfileSectionsWidget() override;

    void setModel(const boost::shared_ptr<OctavaneProfileEditorModel>& model);
    boost::shared_ptr<OctavaneProfileEditorModel> model() const override { return m_model; }
    QWidget* pageWidget() override { return this; }
    void refresh();
    int heightForWidth(int width) const override;

    // Selection and the lists.
    void onSectionSelectionChanged() override;
    void onSectionsIconClicked(int region);
    void updateSectionState(bool reloadDataSets) override;
    void reloadSections();
    void onRemoveClicked();
    void onDataSetSelectionChanged() override;
    void onPreviewTimeout();
    std::vector<int> selectedDataSetRows() const;
    bool selectDataSetRows(const std::vector<int>& rows);
    bool selectProcessedItem();
    void onFullPreviewLinkActivated();

    // Import (files chosen or dropped) and the checks of a section's data
    // sets, by the data-set actions.
    void onImportMeasurementsClicked();
    void addMeasurementFiles(const std::vector<std::string>& paths);
    void checkSectionDataSets(const OvnSectionPtr& section);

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

    // The parts, for the owner and for tests: the lists, the details of
    // the selected data set with its preview, the ink-set head and the
    // context menus answer for their own widgets.
    SectionsLists* lists() const { return m_lists.get(); }
    SectionDataSetDetails* details() const { return m_details.get(); }
    SectionsInkSetPanel* inkSetPanel() const { return m_inkSet.get(); }
    SectionsContextMenus* menus() const { return m_menus.get(); }
    QLabel* dataSetHeading() const { return m_dataSetHeading; }
    WarningWidget* warningWidget() const { return m_warning; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* measureButton() const { return m_measure; }
    QPushButton* processButton() const { return m_process; }
    OctavaneSectionsIcon* sectionsIcon() const { return m_sectionsIcon; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void updateContextActions();
    static std::vector<std::string> localPaths(const class QMimeData* mime);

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
    std::unique_ptr<SectionDataSetActions> m_dataSets;
    bool m_updating = false;
    std::unique_ptr<SectionsInkSetPanel> m_inkSet;
    SectionsFileDialogs m_dialogs;
};
