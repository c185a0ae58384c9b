// The dialog that saves the press curves derived for an extended-gamut
// profile as a named press-curve set in the curve-settings folder, listing
// the profile's ink channels with their desired and press curves.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class ColorObjectListQtModel;
class ColorObjectListView;
class OvWizardData;
class ProfileModel;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

class OvSaveCurvesDialog : public QDialog
{
    Q_OBJECT
public:
    OvSaveCurvesDialog(QWidget* parent, const boost::shared_ptr<ProfileModel>& profile,
                       const boost::shared_ptr<OvWizardData>& workData);
    ~OvSaveCurvesDialog() override;

    // The accepted name; empty until accepted.
    std::string curveSetName() const { return m_curveSetName; }
    bool isAdvanced() const { return m_advanced; }

    // Checks the name, saves the set and closes; an invalid name keeps the
    // dialog open with a warning, a failed save is reported and closes.
    void accept() override;
    void onAdvancedToggled(int state);

    ColorObjectListView* channelList() const { return m_list; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    QCheckBox* advancedBox() const { return m_advancedBox; }
    QDialogButtonBox* buttonBox() const { return m_buttons; }

    // The pause before the press-curve library takes the curves (ms); tests
    // replace the sleep. An empty function restores it.
    static void setPauseFunction(const std::function<void(int milliseconds)>& pause);

private:
    void fillList();
    // False when the set could not be made or saved; a file that could not
    // be written leaves its path in file and the system's reason in
    // systemError.
    bool saveCurveSet(const std::string& name, bool advanced, std::string* file, int* systemError);

    boost::shared_ptr<OvWizardData> m_workData;
    ColorObjectListView* m_list;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    QLineEdit* m_nameEdit;
    QCheckBox* m_advancedBox;
    QDialogButtonBox* m_buttons;
    std::string m_curveSetName;
    bool m_advanced = true;
};
