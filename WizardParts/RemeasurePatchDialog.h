// Measures one patch of an already measured chart again: shows the chart
// page with the patch selected and reference values beside the reading, and
// hands back the reading upgraded to a spectral measurement with the old
// measurement as its reference. Accepted readings go into the shared chart
// model at once. The simulated instrument reads the patch as the print world
// has it on the latest printed sheet of the chart, blank paper where no sheet
// holds it; a host with no print world reads the reference values.
#pragma once

#include "View/MeasureSampleDialog.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <string>

class TOneMeasurement;

namespace Measure {
class Model;
class View;
} // namespace Measure

class RemeasurePatchDialog : public MeasureSampleDialog
{
public:
    RemeasurePatchDialog(QWidget* parent, const boost::shared_ptr<Measure::Model>& model, const std::string& chartName,
                         unsigned int sample, const boost::shared_ptr<TOneMeasurement>& reference, int condition);
    ~RemeasurePatchDialog() override;

    Measure::View* view() const { return m_view; }
    int page() const { return m_page; }

    // The reference of a simulated remeasure, made from the stored Lab
    // values of the patch.
    static std::array<double, 3> referenceValuesOf(double l, double a, double b);

protected:
    Measure::Measurement makeMeasurement(const Measure::Measurement& reading) override;
    void takeMeasurement(const Measure::Measurement& measurement, const std::string& name) override;
    bool mayChangeMeasurementCondition() override;

private:
    Measure::View* m_view;
    boost::shared_ptr<Measure::Model> m_model;
    unsigned int m_sample;
    boost::shared_ptr<TOneMeasurement> m_reference;
    int m_page = -1;
};
