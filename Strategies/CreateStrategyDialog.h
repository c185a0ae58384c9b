// Asks for a new colour strategy's name and output profile and creates it:
// a digital printing strategy printing through that profile.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <string>

class ColorObjectModel;
class ProfileModel;
class ProfileSelectorWidget;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;

class CreateStrategyDialog : public QDialog
{
public:
    enum Option {
        // Offers "OPEN COLOR STRATEGY FOR EDITING", checked.
        ShowOpenForEditing = 0x1,
        // The given output profile cannot be changed.
        LockProfile = 0x2,
    };

    // A proposed name starts the name field as the first free variant of it.
    CreateStrategyDialog(const boost::shared_ptr<ProfileModel>& profile, const std::string& proposedName, int options,
                         QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CreateStrategyDialog() override;

    std::string strategyName() const;
    bool openForEditing() const;

    // Creates the strategy; the dialog stays open with its entries when the
    // name is refused or the creation fails.
    void accept() override;

private:
    void onProfileChosen(const boost::shared_ptr<ProfileModel>& profile);

    ProfileSelectorWidget* m_profileSelector;
    QLineEdit* m_nameEdit;
    QCheckBox* m_openForEditingBox = nullptr;
    QDialogButtonBox* m_buttonBox;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
    boost::shared_ptr<ColorObjectModel> m_profile;
};
