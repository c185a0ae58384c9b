// The page on which a freshly measured chart is checked: the chart in a
// measurement view (page by page or whole), the values of the patch under
// the pointer, and two ways to fix a bad patch: measure it again or repair
// it from the other patches. Changes go into the shared chart model.
#pragma once

#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ColorValueWidget;
class InkModel;
class LabValueWidget;
class PopupMenu;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class ScopedConnection;
class TOneMeasurement;
class TProcEditor;

namespace Measure {
class Measurement;
class Model;
class View;
} // namespace Measure

// The measurement of a reading as the profile editor stores it: its
// spectrum when it has one, else its Lab values; null for an empty one.
std::unique_ptr<TOneMeasurement> storedMeasurementOf(const Measure::Measurement& measurement);

class CheckProfileMeasurementsPage : public WizardWithHistoryPage
{
public:
    // One row of the ink values: the ink's letter and, when known, its
    // display colour (red, green and blue, 0 to 1).
    struct InkRow
    {
        std::string letter;
        std::optional<std::array<double, 3>> rgb;
    };

    // 1: the press measured the chart (whole-chart view only).
    static constexpr int PressMeasuredMode = 1;
    static const std::array<double, 9> zoomScaleSteps;

    // One ink row per ink, lettered by its short name; no ink is logged.
    CheckProfileMeasurementsPage(const std::vector<boost::shared_ptr<InkModel>>& inks, int mode,
                                 QWidget* parent = nullptr);
    CheckProfileMeasurementsPage(const std::vector<InkRow>& inkRows, int mode, QWidget* parent = nullptr);
    ~CheckProfileMeasurementsPage() override;

    void setInstructionText(const QString& text);

    void initializePage() override;
    bool validatePage() override;
    void onShown() override;

    virtual boost::shared_ptr<Measure::Model> measuredModel() = 0;
    virtual std::string chartName() = 0;

    Measure::View* view() const { return m_view; }
    QComboBox* viewComboBox() const { return m_viewCombo; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QSpinBox* pageSpinBox() const { return m_pageSpinBox; }
    QPushButton* measureAgainButton() const { return m_measureAgainButton; }
    QPushButton* repairButton() const { return m_repairButton; }
    QAction* measureAgainAction() const { return m_measureAgainAction; }
    QAction* repairAction() const { return m_repairAction; }
    ColorValueWidget* colorValues() const { return m_colorValues; }
    QLabel* patchLabel() const { return m_patchLabel; }
    LabValueWidget* labValues() const { return m_labValues; }
    QLabel* instructionLabel() const { return m_instructionLabel; }
    PopupMenu* contextMenu() const { return m_contextMenu; }
    boost::shared_ptr<TProcEditor> editor() const { return m_editor; }

    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void showSampleValues(unsigned int sample);
    // A page over stored data checks first whether it may change it.
    virtual void remeasureSelectedPatch();
    virtual void repairSelectedPatch();

protected:
    // Whether patches may be corrected at all (a patch needs device values
    // besides).
    virtual bool canCorrectPatches() const { return true; }
    // Enables the corrections after the values of a patch were shown: by
    // default those of the shown patch, measuring again by menu always.
    virtual void updateCorrectionControls(bool shownHasDevice);
    // The values follow the patch the user selects instead of the one
    // under the pointer, and a patch without device values leaves the
    // values of the last one shown.
    void showValuesOfSelectedPatch();
    // Puts a measurement into the editor and the model and shows it; null
    // does nothing. A page that keeps the changes elsewhere too extends it.
    virtual void replaceSampleMeasurement(unsigned int sample, const TOneMeasurement* measurement);
    // Asked before the chart layout is shown: a page whose model may lack
    // the layout adds it here. False keeps the profile's order; the view
    // selector is put back on it unless the page already did.
    virtual bool prepareChartLayout() { return true; }

private:
    void onViewChanged(int index);
    void onPageSelectionChanged(int page);
    void showContextMenu();
    void updateInstructionText();
    void showWholeChart();
    // The selected patch, or none after a "select a patch" warning.
    bool selectedPatch(unsigned int& sample);
    void warn(const char* key);

    static std::vector<InkRow> inkRowsOf(const std::vector<boost::shared_ptr<InkModel>>& inks);

    std::size_t m_inkRowCount;
    int m_mode;
    bool m_keepValuesWithoutDevice = false;
    QString m_instructionOverride;
    QComboBox* m_viewCombo;
    QLabel* m_pageLabel;
    QSpinBox* m_pageSpinBox;
    Measure::View* m_view;
    QPushButton* m_measureAgainButton;
    QPushButton* m_repairButton;
    ColorValueWidget* m_colorValues;
    QLabel* m_patchLabel;
    LabValueWidget* m_labValues;
    QLabel* m_instructionLabel;
    boost::shared_ptr<TProcEditor> m_editor;
    QAction* m_measureAgainAction;
    QAction* m_repairAction;
    PopupMenu* m_contextMenu;
    boost::shared_ptr<ScopedConnection> m_sampleConnection;
};
