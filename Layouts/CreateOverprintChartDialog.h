// The dialog that defines a new overprint chart: a patch set of the ink set
// laid out for a measuring instrument, patch size and chart size, with a
// preview of the chart page by page, and saved as a new layout.
#pragma once

#include "Imported/HueCoreShared/InkBooks.h"

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class OverprintChartView;
class ProfileModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ScopedConnection;
class TCgats;
class UnitSpinBox;

namespace Measure {
class View;
} // namespace Measure

class CreateOverprintChartDialog : public QDialog
{
public:
    // Without inks the ink set's own inks are used.
    CreateOverprintChartDialog(QWidget* parent, int inkSet, const std::vector<TCMS::InkSetInk>& inks);
    ~CreateOverprintChartDialog() override;

    // The typed name (UTF-8), whatever the outcome.
    std::string chartName() const;

    void accept() override;
    void reject() override;

    void onInstrumentChanged(int);
    void onPatchSetChanged(int);
    void onPatchSizeChanged(const QString&);
    void onSizeModeChanged(bool);
    void onShowModeChanged(int);
    void loadPatchSet();
    void updateSizeLimits(bool resetValues);
    void updateChartPreview();
    void updateOverprintsPreview();
    // The loaded patch set with the layout of the current settings added;
    // null without a patch set.
    boost::shared_ptr<TCgats> buildLayoutCgats();
    // The library's name of the chosen patch set.
    std::string patchSetName() const;
    // The untranslated name of the selected instrument type; empty for none.
    std::string selectedMeterName() const;
    bool isOverprintsShown() const;
    void connectSizeFields();
    void disconnectSizeFields();

    boost::shared_ptr<TCgats> patchSet() const { return m_patchSet; }
    QLabel* patchCountLabel() const { return m_patchCount; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QLabel* rowsMaximumLabel() const { return m_rowsMax; }
    QLabel* columnsMaximumLabel() const { return m_columnsMax; }
    QLabel* pageWidthMaximumLabel() const { return m_pageWidthMax; }
    QLabel* pageHeightMaximumLabel() const { return m_pageHeightMax; }
    QCheckBox* randomizeBox() const { return m_randomize; }
    QRadioButton* rowsModeRadio() const { return m_rowsMode; }
    QRadioButton* pageModeRadio() const { return m_pageMode; }
    QPushButton* saveButton() const { return m_saveButton; }
    OverprintChartView* chartView() const { return m_chartView; }
    Measure::View* measurementView() const { return m_measurementView; }

private:
    int meterType() const;
    bool rowsMode() const;

    QLineEdit* m_nameEdit = nullptr;
    QComboBox* m_instrument = nullptr;
    QComboBox* m_patchSetSelector = nullptr;
    QLabel* m_patchCount = nullptr;
    QCheckBox* m_randomize = nullptr;
    UnitSpinBox* m_patchWidth = nullptr;
    UnitSpinBox* m_patchHeight = nullptr;
    QRadioButton* m_rowsMode = nullptr;
    QRadioButton* m_pageMode = nullptr;
    QLabel* m_rowsLabel = nullptr;
    QSpinBox* m_rows = nullptr;
    QLabel* m_rowsMax = nullptr;
    QLabel* m_columnsLabel = nullptr;
    QSpinBox* m_columns = nullptr;
    QLabel* m_columnsMax = nullptr;
    QLabel* m_pageWidthLabel = nullptr;
    UnitSpinBox* m_pageWidth = nullptr;
    QLabel* m_pageWidthMax = nullptr;
    QLabel* m_pageHeightLabel = nullptr;
    UnitSpinBox* m_pageHeight = nullptr;
    QLabel* m_pageHeightMax = nullptr;
    QComboBox* m_show = nullptr;
    QLabel* m_pageLabel = nullptr;
    QSpinBox* m_page = nullptr;
    OverprintChartView* m_chartView = nullptr;
    Measure::View* m_measurementView = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_saveButton = nullptr;
    boost::shared_ptr<ProfileModel> m_classicProfile;
    int m_inkSet;
    std::vector<boost::shared_ptr<ScopedConnection>> m_sizeConnections;
    boost::shared_ptr<TCgats> m_patchSet;
};
