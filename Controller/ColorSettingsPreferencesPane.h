// The "DATABASE" page of the preferences dialog: where the colour-settings
// and dot-gain curve folders come from at start-up (the workflow server, the
// shares of a remote computer or this computer's environment), the folders
// that choice resolves to, and a test of a remote computer's shares.
#pragma once

#include "Controller/ColorSettingsControl.h"
#include "Widgets/PreferencesDialog.h"

#include <memory>
#include <optional>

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

    // Shows the folders the radios' choice resolves to. The workflow
    // server's are asked off the GUI thread (a silent server holds a log-on
    // for many seconds, and some callers are a constructor, a show event or
    // a focus change): meanwhile the pane shows what it last resolved from
    // the server, and the answer is shown unless a later choice was.
    void updatePaths();
    void onRemoteComputerEdited();
    void checkRemoteComputer();
    void showServersPane();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFolders(const ColorSettingsFolders& folders);
    void takeServerFolders(int resolve, const ColorSettingsFolders& folders);

    PreferencesDialog* m_dialog;
    // The pane while it lives, null after: read and cleared on the GUI
    // thread only, while a look-up's worker merely holds it.
    std::shared_ptr<ColorSettingsPreferencesPane*> m_alive;
    // Counts updatePaths calls: only the answer of the latest is shown.
    int m_resolve = 0;
    // The server's latest answer, and the call it answered.
    std::optional<ColorSettingsFolders> m_serverFolders;
    int m_serverFoldersResolve = 0;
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
