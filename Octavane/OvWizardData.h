// The work data of one extended-gamut profile while it is made, inspected or
// changed: ink set and inks, sections with their data sets and states, the
// result of each processing step per section, desired curves per ink,
// compensation curves per section and ink, the averaged G7 curves with
// their texts, the desired-curve workflow and the curve-set name. Shared by
// the editor model, the views and the wizard; used on one thread.
#pragma once

#include "Octavane/OctavaneTypes.h"
#include "Octavane/OvnSection.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CurveModel;
class InkModel;

struct OvMeasurementViewGUISettings
{
    double sectionScaling = -1.0;
    double layoutScaling = -1.0;
    int sectionHorizontalScroll = -1;
    int sectionVerticalScroll = -1;
    int layoutHorizontalScroll = -1;
    int layoutVerticalScroll = -1;
};

using OvInkList = std::vector<boost::shared_ptr<InkModel>>;
using OvDesiredCurves = std::map<TCMS::InkSetInk, OctavaneDesiredCurvePtr>;
using OvInkCurves = std::map<TCMS::InkSetInk, boost::shared_ptr<CurveModel>>;

class OvWizardData
{
public:
    // Empty work data in its start state (reset); std::runtime_error when
    // the scratch press-curve set cannot be made.
    OvWizardData();
    OvWizardData(const OvWizardData&) = delete;
    OvWizardData& operator=(const OvWizardData&) = delete;

    TCMS::InkSet inkSet() const { return m_inkSet; }
    const OvInkList& inks() const { return m_inks; }
    OvDesiredCurves& desiredCurves() { return m_desiredCurves; }
    const OvDesiredCurves& desiredCurves() const { return m_desiredCurves; }
    int workflow() const { return m_workflow; }
    std::string curveSetName() const { return m_curveSetName; }
    TandemaWrapperPtr pressCurves() const { return m_pressCurves; }

    void setInkSet(TCMS::InkSet inkSet, const OvInkList& inks, bool discardSections, bool recalculateCurves);
    void setDesiredCurveWorkflow(int workflow, const std::string& curveSetName, bool unprocess);

    std::vector<OvnSectionPtr> sections() const;
    OvnSectionPtr section(SectionID kind) const;
    std::vector<OvnDatasetPtr> dataSets(const OvnSectionPtr& section) const;
    bool addDataSet(const OvnSectionPtr& section, const OvnDatasetPtr& dataSet);
    bool removeDataSet(const OvnSectionPtr& section, const OvnDatasetPtr& dataSet);
    bool unprocessSection(const OvnSectionPtr& section);
    void clearSection(const OvnSectionPtr& section);

    void setAveragedData(const OvnSectionPtr& section, const OvnDatasetPtr& dataSet);
    void setSmoothedData(const OvnSectionPtr& section, const OvnDatasetPtr& dataSet);
    void setSynchronizedData(const OvnSectionPtr& section, const OvnDatasetPtr& dataSet);
    OvnDatasetPtr averagedData(const OvnSectionPtr& section) const;
    OvnDatasetPtr smoothedData(const OvnSectionPtr& section) const;
    OvnDatasetPtr synchronizedData(const OvnSectionPtr& section) const;

    bool allSectionsProcessed() const;
    bool isCmykSectionProcessed() const;
    bool hasDataSets() const;
    bool isDataSetFileAdded(const std::string& path, bool& sameName) const;
    std::set<std::string> dataSetNames(const OvnSectionPtr& section) const;
    // Cyan, magenta, yellow, black with the section's extra ink in place of
    // the process ink its chart replaces.
    OvInkList sectionInks(const OvnSectionPtr& section) const;

    void setDifferenceFunction(int function) { m_differenceFunction = function; }
    int differenceFunction() const { return m_differenceFunction; }
    void setProfileName(const std::string& name) { m_profileName = name; }
    std::string profileName() const { return m_profileName; }

    // Desired, compensation and averaged G7 curves.
    void setDesiredCurve(TCMS::InkSetInk ink, const boost::shared_ptr<CurveModel>& curve, int metric);
    boost::shared_ptr<CurveModel> desiredCurveModel(TCMS::InkSetInk ink) const;
    // Null when the section has no compensation curves; owned by the work data.
    const OvInkCurves* compensationCurves(const OvnSectionPtr& section) const;
    void setCompensationCurve(const OvnSectionPtr& section, TCMS::InkSetInk ink,
                              const boost::shared_ptr<CurveModel>& curve);
    boost::shared_ptr<CurveModel> compensationCurve(const OvnSectionPtr& section, TCMS::InkSetInk ink) const;
    boost::shared_ptr<CurveModel> g7Curve(TCMS::InkSetInk ink) const;
    std::string curveText(TCMS::InkSetInk ink, bool advanced) const;
    void setCurveTexts(TCMS::InkSetInk ink, const std::pair<std::string, std::string>& texts);
    void updateDesiredCurves();
    // Takes restored desired curves; when they differ from the current ones
    // the synchronised results of every section go. An empty map changes
    // nothing.
    void replaceDesiredCurves(const OvDesiredCurves& curves);
    int referenceCurveMetric(TCMS::InkSetInk ink) const;
    void recalculateG7Curve(TCMS::InkSetInk ink);
    void reset();
    boost::shared_ptr<OvMeasurementViewGUISettings> measurementViewSettings() const { return m_viewSettings; }

    // Section queries and the export of step results.
    bool hasProcessedSection() const;
    std::vector<OvnSectionStruct*> sectionsInSynchronization() const;
    OvnSectionPtr sectionForInks(const std::vector<TCMS::InkSetInk>& inks, bool* needsStandardizing = nullptr) const;
    void exportDataSet(const OvnSectionPtr& section, const OvnDatasetPtr& dataSet);
    const std::string& exportTimeStamp() const { return m_exportTimeStamp; }

    // The measurement entries of a linked section record.
    bool recordDataSet(const OvnDatasetPtr& dataSet, const OvnSectionRecordPtr& record);
    bool unrecordDataSet(const OvnDatasetPtr& dataSet, const OvnSectionRecordPtr& record);
    // Rebuilds the section's data sets, step results, state and compensation
    // curves from its record and links the record; std::runtime_error.
    void restoreSection(const OvnSectionPtr& section, const OvnSectionRecordPtr& record);
    // Clears the section and restores it; false, logged, when that fails.
    bool reloadSection(const OvnSectionPtr& section, const OvnSectionRecordPtr& record);

private:
    using SectionMap = std::map<OvnSectionPtr, std::vector<OvnDatasetPtr>>;
    using StepMap = std::map<OvnSectionPtr, OvnDatasetPtr>;
    // Sections in kind order: the map's own order follows addresses, which
    // would make every walk differ from run to run.
    std::vector<OvnSectionPtr> sectionsInKindOrder() const;
    void storeStep(StepMap& map, const OvnSectionPtr& section, const OvnDatasetPtr& dataSet);
    static OvnDatasetPtr stepOf(const StepMap& map, const OvnSectionPtr& section);

    TCMS::InkSet m_inkSet;
    OvInkList m_inks;
    OvDesiredCurves m_desiredCurves;
    SectionMap m_sectionDataSets;
    StepMap m_averagedData;
    StepMap m_smoothedData;
    StepMap m_synchronizedData;
    std::map<OvnSectionPtr, OvInkCurves> m_compensationCurves;
    std::map<TCMS::InkSetInk, std::pair<std::string, std::string>> m_curveTexts;
    int m_differenceFunction = 0;
    std::string m_profileName;
    TandemaWrapperPtr m_pressCurves;
    std::string m_exportTimeStamp;
    OvInkCurves m_g7Curves;
    std::string m_curveSetName;
    int m_workflow = 0;
    boost::shared_ptr<OvMeasurementViewGUISettings> m_viewSettings;
};

using OvWizardDataPtr = boost::shared_ptr<OvWizardData>;

SectionID sectionIdOfInk(TCMS::InkSetInk ink);
// The desired curves of an ink set for a workflow (0 G7, 1 and 2 a curve
// set, 3 none); an empty map, logged, for another workflow or a curve set
// that cannot be opened. Objects of current are reused for workflows 1, 2.
OvDesiredCurves recalculateDesiredCurves(TCMS::InkSet inkSet, const OvInkList& inks, int workflow,
                                         const std::string& curveSetName, const OvDesiredCurves* current);
// G7 for an ink of the book "process", else linear delta E.
OctavaneDesiredCurveType desiredCurveTypeForInk(const boost::shared_ptr<InkModel>& ink);
