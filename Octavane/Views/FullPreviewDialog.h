// The modal preview of the data sets of one section of an extended-gamut
// profile in a large measurement view: any section of the profile, two data
// sets compared patch by patch, the processed results of a processed
// section, and the export of the shown data set's chart as read or
// measured. Showing a section resamples its data sets to one set of
// patches, which stays in the work data.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class OctavaneSectionsIcon;
class OvMeasurementView;
class OvWizardData;
class OvnDatasetStruct;
class OvnSectionStruct;
class QComboBox;
class ScopedConnection;

class FullPreviewDialog : public QDialog
{
public:
    // The data set (one of the section, or one of its results) is shown first.
    FullPreviewDialog(QWidget* parent, const boost::shared_ptr<OvWizardData>& data,
                      const boost::shared_ptr<OvnSectionStruct>& section,
                      const boost::shared_ptr<OvnDatasetStruct>& dataSet);
    ~FullPreviewDialog() override;

    // Shows the section chosen in the selector; an empty data set shows the
    // section's first.
    void showSection(const boost::shared_ptr<OvnDatasetStruct>& requested);
    boost::shared_ptr<OvnSectionStruct> currentSection() const;
    boost::shared_ptr<OvnDatasetStruct> selectedDataSet() const;
    void onSectionSelectorChanged(int index);
    void onSectionIconClicked(int region);
    void onDataSetShown(int id, const std::string& name);
    void exportMeasurements();

    // The data sets in the view, by id.
    const std::vector<boost::shared_ptr<OvnDatasetStruct>>& shownList() const { return m_shown; }
    std::string rememberedName() const { return m_rememberedName; }
    OvMeasurementView* measurementView() const { return m_view; }
    QComboBox* sectionSelector() const { return m_selector; }
    OctavaneSectionsIcon* sectionsIcon() const { return m_icon; }

private:
    std::string layoutNameOf(const boost::shared_ptr<OvnDatasetStruct>& dataSet);

    boost::shared_ptr<OvWizardData> m_data;
    std::vector<boost::shared_ptr<OvnDatasetStruct>> m_shown;
    std::string m_rememberedName;
    OvMeasurementView* m_view;
    QComboBox* m_selector;
    OctavaneSectionsIcon* m_icon;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

// Runs the dialog modally on the section and data set (the sections page's
// preview); nothing without work data, section or data set.
void runFullPreviewDialog(QWidget* parent, const boost::shared_ptr<OvWizardData>& data,
                          const boost::shared_ptr<OvnSectionStruct>& section,
                          const boost::shared_ptr<OvnDatasetStruct>& dataSet);
