// Asks for the name of an extended-gamut profile when it is saved for the
// first time.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

class OctavaneRenameDialog : public QDialog
{
    Q_OBJECT
public:
    OctavaneRenameDialog(QWidget* parent, const std::string& currentName);
    ~OctavaneRenameDialog() override;

    std::string enteredName() const;
    QLineEdit* lineEdit() const { return m_lineEdit; }

    // Closes only on a name the profile-name rules allow, or on the opening
    // name itself in any letter case.
    void accept() override;

private:
    std::string m_currentName;
    QLineEdit* m_lineEdit;
};

// The entered name, or "" when the dialog was cancelled.
std::string runRenameDialog(QWidget* parent, const std::string& currentName);
