// Step 1 of the section processing wizard: the section's data sets
// resampled to one set of patches and shown in the measurement view, the
// choice of the data sets that make the section's average ("AVERAGE", the
// step's result), the repair of single patches by interpolation, and the
// page's state in the run's section record.
#pragma once

#include "Octavane/Views/OvWizardPage.h"
#include "Widgets/ListView.h"

#include <QVariant>

#include <boost/signals2/connection.hpp>

#include <memory>
#include <string>
#include <vector>

class ListQtModel;
class OvSectionRun;
class OctavaneSectionsIcon;
class OvMeasurementView;
class OvnDatasetStruct;
class OvnSectionStruct;
class TCgats;

// The data-set list of the page: decorations (the check boxes) centred.
class InspectSectionListView : public ListView
{
public:
    explicit InspectSectionListView(QWidget* parent = nullptr);
    ~InspectSectionListView() override;

protected:
    void initViewItemOption(QStyleOptionViewItem* option) const override;
};

class OvInspectSectionPage : public OvWizardPage
{
public:
    OvInspectSectionPage(OvSectionRun* run, const boost::shared_ptr<OvWizardData>& data,
                         const boost::shared_ptr<OvnSectionStruct>& section);
    ~OvInspectSectionPage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    // The page's state in the run's section record.
    void saveState();
    // Makes the average of the used data sets when no chart is given, then
    // installs it as the section's averaged data set. Only while the page
    // is the wizard's current page.
    void updateAveragedData(const boost::shared_ptr<TCgats>& averaged);
    // The check-box column's confirmer and setter.
    bool confirmDataSetCheck(const QModelIndex& index, const QVariant& value);
    bool setDataSetUsed(const QModelIndex& index, const QVariant& value);
    // Asks before a hand repair of the averaged data set is lost; true to go on.
    bool confirmDiscardRepairs();
    // Repairs the patch of the device values (percent) in data set id (the
    // averaged data set is id n, n the number of data sets).
    void onRepairRequested(int id, std::vector<double> device, int comparedId);

    bool singleDataSet() const { return m_singleDataSet; }
    bool averageRepaired() const { return m_averageRepaired; }
    OvMeasurementView* measurementView() const { return m_measurementView; }
    boost::shared_ptr<ListQtModel> dataSetModel() const { return m_dataSetModel; }
    InspectSectionListView* dataSetList() const { return m_dataSetList; }
    OctavaneSectionsIcon* sectionsIcon() const { return m_sectionsIcon; }

private:
    bool isCurrentPage() const;
    // Registers the data set under id on both sides of the view.
    void addToView(int id, const boost::shared_ptr<OvnDatasetStruct>& dataSet, const std::string& name);

    OvSectionRun* m_run;
    boost::shared_ptr<OvnSectionStruct> m_section;
    bool m_singleDataSet;
    boost::shared_ptr<ListQtModel> m_dataSetModel;
    InspectSectionListView* m_dataSetList = nullptr;
    OctavaneSectionsIcon* m_sectionsIcon;
    OvMeasurementView* m_measurementView;
    boost::signals2::scoped_connection m_repairConnection;
    bool m_averageRepaired = false;
};

// The worker task of the average: the colour library's patch-by-patch
// average of the charts; empty when it gives none.
boost::shared_ptr<TCgats> averageCgatsTask(const std::vector<const TCgats*>& charts);

// Installs this page as step 1 (id 0) of the section processing wizard.
void registerOvInspectSectionPage();

// Brings the data sets' current charts to the highest sampling among them
// behind a "CHECKING QUALITY" progress dialog; each result becomes its data
// set's repaired chart with a new temporary profile. Warns when that fails,
// and returns the data sets whose temporary profile could not be made.
std::vector<boost::shared_ptr<OvnDatasetStruct>>
resampleDataSetsToHighestSampling(QWidget* parent, const std::vector<boost::shared_ptr<OvnDatasetStruct>>& dataSets);
