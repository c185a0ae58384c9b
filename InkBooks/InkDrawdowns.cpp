#include "InkBooks/InkDrawdowns.h"

#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Models/InkModel.h"
#include "View/MeasureSampleDialog.h"
#include "View/TranslatedTexts.h"

#include <array>
#include <optional>

std::string drawdownName(const InkModel& ink) { return ink.bookName() + "/" + ink.inkName(); }

void setDrawdownReader(MeasureSampleDialog& dialog, const boost::shared_ptr<InkModel>& ink)
{
    if (!ink) {
        dialog.setSimulatedReader([](QString* reason) {
            *reason = translateToQString("SELECT THE INK WHOSE DRAWDOWN YOU MEASURE: THE SIMULATED INSTRUMENT HAS "
                                         "NO OTHER SAMPLE TO READ.");
            return std::optional<std::array<double, 3>>();
        });
        return;
    }
    // The stated colour only makes the drawdown the first time; from then on
    // the sample stays as made, whatever the book says.
    dialog.setSimulatedReader([name = drawdownName(*ink), stated = ink->lab()](QString* reason) {
        std::array<double, 3> lab{0.0, 0.0, 0.0};
        if (Measure::simulatedDrawdownReading(name, stated.data(), lab.data()))
            return std::optional<std::array<double, 3>>(lab);
        *reason = translateToQString("THE SIMULATED INSTRUMENT COULD NOT READ THE DRAWDOWN OF THIS INK.");
        return std::optional<std::array<double, 3>>();
    });
}
