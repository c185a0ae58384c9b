// Chart layouts and measurements: layout information stored on a chart, and
// the colour of one measurement.
#include "Imported/HueMeasureShared/ChartLayouts.h"

#include "Imported/HueCoreShared/CgatsCharts.h"

int TCMS_CGATSAddLayoutInfo(TCGATS* chart, int rows, int columns, int instrument, int inkSet)
{
    if (!chart || rows < 0 || columns < 0)
        return -1;
    TCGATSLayout layout;
    layout.rows = rows;
    layout.columns = columns;
    layout.instrument = instrument;
    TCMS_CGATSSetLayout(chart, layout, inkSet);
    return 0;
}

int TCMS_MeasurementGetXYZ(const void* measurement, double xyz[3])
{
    if (!measurement || !xyz)
        return -1;
    const auto* m = static_cast<const TCMSMeasurement*>(measurement);
    for (int i = 0; i < 3; ++i)
        xyz[i] = m->xyz[i];
    return 0;
}
