// The measure wizard of chart layouts in its variant for one section of an
// extended-gamut profile: the data are prepared for the section, the texts
// speak of the section, and the chart buttons of the layout page are off
// while the legacy extended-gamut layout is chosen.
#pragma once

#include "AppServices/Signals.h"
#include "Layouts/MeasureWizard.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

namespace Measure {
class Model;
}

class OctavaneMeasureWizardModel : public MeasureWizardModel
{
public:
    // kind: the section kind (0 CMYK, 1 RED ... 5 VIOLET); names: those of
    // the section's data sets, which a new measurement may not take.
    OctavaneMeasureWizardModel(int kind, const std::string& sectionName, const std::vector<TCMS::InkSetInk>& inkSetInks,
                               const std::vector<boost::shared_ptr<InkModel>>& inks, const std::set<std::string>& names,
                               int mode);
    ~OctavaneMeasureWizardModel() override;

    int sectionKind() const { return m_kind; }
    const std::string& sectionName() const { return m_sectionName; }

private:
    int m_kind;
    std::string m_sectionName;
};

class OctavaneMeasureWizard : public MeasureWizard
{
public:
    OctavaneMeasureWizard(QWidget* parent, const boost::shared_ptr<OctavaneMeasureWizardModel>& model);
    ~OctavaneMeasureWizard() override;

    QString saveInstructionsText() override;
    void cancelWizard() override;
    bool validateCurrentPage() override;
    // False, after telling the user, when every patch of the measured chart
    // reads one colour: a chart never printed measures as its paper.
    bool checkMeasuredChart();
    // Called when the wizard is shown and when a chart is chosen; the title
    // stays the section's.
    void updateWindowTitle() override;

private:
    void updateChartButtons(const std::string& layoutName);

    boost::shared_ptr<OctavaneMeasureWizardModel> m_octavaneModel;
    boost::signals2::scoped_connection m_layoutConnection;
};

// True when the chart's measured patches (type 4) all lie within a delta E
// of 3 of the first, with that colour in lab; false for fewer than two.
bool measuresAsOneColour(Measure::Model& chart, double lab[3]);

// Measures a chart for a section (mode 1) in a modal wizard; the model with
// the measurements and their name when the user finished it, else null.
boost::shared_ptr<OctavaneMeasureWizardModel>
runOctavaneMeasureWizard(QWidget* parent, int kind, const std::string& sectionName,
                         const std::vector<TCMS::InkSetInk>& inkSetInks,
                         const std::vector<boost::shared_ptr<InkModel>>& inks, const std::set<std::string>& names);
