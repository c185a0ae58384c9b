// Data-set chart layouts: patch sizes of the chart library for the
// instrument type, and temporary layouts of the measurement library.
#include "Octavane/Views/OvnDatasetLayouts.h"

#include "WizardParts/ChartGeometry.h"
#include "WizardParts/TemporaryLayout.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Octavane/OvnSection.h"

void installOvnDatasetLayouts()
{
    OvnLayoutServices services;
    services.meterName = [](int meterType) {
        Measure::Meter::instance();
        return Measure::Meter::meterName(meterType);
    };
    services.patchSizes = [](int meterType, int patchCount) {
        const MeasureChartLayout layout(meterType, patchCount, 1000.0, 1000.0, false, 0.0, 0.0);
        return std::array<double, 4>{layout.patchWidth(), layout.patchHeight(), layout.defaultPatchWidth(),
                                     layout.defaultPatchHeight()};
    };
    // An empty name lets the layout make up its own.
    services.registerLayout = [](const TCgats& chart, const std::string& meterName) {
        return createTemporaryLayout(chart, meterName, std::string());
    };
    services.layoutName = [](const TemporaryLayout& layout) { return layout.name(); };
    setOvnLayoutServices(services);
}
