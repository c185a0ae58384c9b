// The print settings of a digital-press job or of a press configuration:
// rotation, mirror image, white underprint, an extra magenta separation and,
// for jobs of several pages, the sheet layout with a page range. In job mode
// the choice can also be saved to the press.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class AutoDefaultStealer;
class DigitalPressCalibrationModel;
class PrintingPreferences;
class QCheckBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RotationSelectorButton;
class ScopedConnection;

// The zero-based pages of a page-range text such as "7-9,4" (1-based, in the
// order written, duplicates kept); throws std::exception on a bad item.
std::vector<int> parsePageRange(const QString& text, std::uint32_t pageCount);

class DevicePreferencesWidget : public QDialog
{
public:
    DevicePreferencesWidget(const QString& title, bool jobMode,
                            const boost::shared_ptr<DigitalPressCalibrationModel>& calibration, QWidget* parent,
                            const boost::shared_ptr<PrintingPreferences>& preferences, bool showRotation,
                            bool showMirror, bool showPageLayout, std::uint32_t pageCount);
    ~DevicePreferencesWidget() override;

    // The checked rotation choice, -1 when none is.
    int rotation() const;
    // Saves mirror, magenta, white and rotation to the press; its result.
    int saveToPress();

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onOnePagePerSheetToggled(bool on);
    void onOptimizeToggled(bool on);
    void onPageRangeEdited();
    void onAllPagesChanged(int state);
    void setPageRangeControlsEnabled(bool enabled);
    QString allPagesText() const;
    bool pageRangeIsValid(const QString& text) const;

    bool m_jobMode;
    std::uint32_t m_pageCount;
    RotationSelectorButton* m_rotationSelector = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QCheckBox* m_saveToPress = nullptr;
    QCheckBox* m_whiteUnderprint = nullptr;
    QCheckBox* m_mirror = nullptr;
    QCheckBox* m_magentaOne = nullptr;
    QRadioButton* m_optimize = nullptr;
    QRadioButton* m_onePagePerSheet = nullptr;
    QLineEdit* m_pageRangeEdit = nullptr;
    QCheckBox* m_allPages = nullptr;
    QLabel* m_exampleNote = nullptr;
    QString m_acceptedPageRange;
    AutoDefaultStealer* m_autoDefaultStealer = nullptr;
    QLabel* m_invalidRangeNote = nullptr;
    QFormLayout* m_pageForm = nullptr;
    QLabel* m_pageRangeLabel = nullptr;
    QLabel* m_rotationLabel = nullptr;
    boost::shared_ptr<DigitalPressCalibrationModel> m_calibration;
    boost::shared_ptr<PrintingPreferences> m_preferences;
    bool m_inHandler = false;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

int showDevicePreferencesDialog(bool jobMode, const boost::shared_ptr<DigitalPressCalibrationModel>& calibration,
                                QWidget* parent, const boost::shared_ptr<PrintingPreferences>& preferences,
                                bool showRotation, bool showMirror, bool showPageLayout, std::uint32_t pageCount);
