// Asks for the spectrophotometer and the chart layout a profile was
// measured with, when the profile does not name both, offering only the
// layouts whose number of patches matches the profile's measurements.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <string>

class ProfileModel;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;

struct ProfileSettingsResult
{
    std::string spectrophotometerName;
    std::string chartName;
    bool saveInProfile = false;
    bool spectrophotometerFromProfile = false;
};

class ProfileLayoutAssignDialog : public QDialog
{
public:
    explicit ProfileLayoutAssignDialog(QWidget* parent);
    ~ProfileLayoutAssignDialog() override;

    void setMessageText(const QString& text);
    void accept() override;

    QComboBox* spectrophotometerComboBox() const { return m_spectrophotometers; }
    QComboBox* layoutComboBox() const { return m_layouts; }
    QCheckBox* saveCheckBox() const { return m_save; }
    QPushButton* okButton() const { return m_ok; }
    QLabel* pagesLabel() const { return m_pages; }
    QLabel* widthLabel() const { return m_width; }
    QLabel* heightLabel() const { return m_height; }

private:
    friend int resolveProfileSettings(ProfileLayoutAssignDialog&, boost::shared_ptr<ProfileModel>,
                                      ProfileSettingsResult*);
    void fillSpectrophotometers();
    void updateLayouts();
    void onLayoutChanged();

    boost::shared_ptr<ProfileModel> m_profile;
    bool m_spectrophotometerFromProfile = false;
    bool m_saveRequested = false;
    QLabel* m_message;
    QCheckBox* m_save;
    // Names as std::string: the layout library's names are not cut at 255
    // bytes, and a cut name would name another layout or none.
    std::string m_spectrophotometerName;
    std::string m_chartName;
    QComboBox* m_spectrophotometers;
    QComboBox* m_layouts;
    QLabel* m_pages;
    QLabel* m_width;
    QLabel* m_height;
    QDialogButtonBox* m_buttons;
    QPushButton* m_cancel;
    QPushButton* m_ok;
};

// 0 when the chart layout is known (from the profile or chosen), 1 when the
// dialog was accepted without one, 2 when it was cancelled.
int resolveProfileSettings(ProfileLayoutAssignDialog& dialog, boost::shared_ptr<ProfileModel> profile,
                           ProfileSettingsResult* result);
// The number of measured patches of a profile: its measurement data.
int measuredPatchCount(const boost::shared_ptr<ProfileModel>& profile);
