// The "DATABASE" page of the preferences dialog: where the colour-settings
// and dot-gain curve folders come from at start-up (the workflow server, the
// shares of a remote computer or this computer's environment), the folders
// that choice resolves to, and a test of a remote computer's shares.
#pragma once

#include "Widgets/PreferencesDialog.h"

class HyperLink;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class WarningWidget;

class ColorSettingsPreferencesPane : public PreferencesPane
{
public:
    explicit ColorSettingsPreferencesPane(PreferencesDialog* dialog);
    ~ColorSettingsPreferencesPane() override;

    void load() override;
    void save() override;

    void updatePaths();
    void onRemoteComputerEdited();
    void checkRemoteComputer();
    void showServersPane();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PreferencesDialog* m_dialog;
    QLabel* m_heading = nullptr;
    QButtonGroup* m_radios = nullptr;
    QRadioButton* m_serverRadio = nullptr;
    QRadioButton* m_remoteRadio = nullptr;
    QRadioButton* m_localRadio = nullptr;
    QLabel* m_serverName = nullptr;
    HyperLink* m_selectLink = nullptr;
    QLineEdit* m_remoteEdit = nullptr;
    QPushButton* m_checkButton = nullptr;
    WarningWidget* m_cmsPath = nullptr;
    WarningWidget* m_dgcPath = nullptr;
    WarningWidget* m_restartWarning = nullptr;
};
