// The program's preferences dialog: the general, servers, colour-settings
// and spectrophotometer panes in the icon presentation, and after OK the
// offer to restart when the colour-settings location changed.
#pragma once

#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/TaskaraPreferences.h"
#include "Widgets/PreferencesDialog.h"

#include <boost/shared_ptr.hpp>

#include <memory>

class CplPreferencesDialog : public PreferencesDialog
{
public:
    explicit CplPreferencesDialog(QWidget* parent);
    ~CplPreferencesDialog() override;

    // Saves the shown panes, closes the dialog and asks about a restart
    // when the location of the colour settings changed.
    void accept() override;

    // The user chose "RESTART NOW". The caller restarts once the dialog is
    // gone: the restart closes the windows, the dialog's parent among them.
    bool restartRequested() const { return m_restartRequested; }

    // Whether the settings now differ from those the dialog opened with in
    // a way that takes a restart to apply.
    static bool locationChanged(const ColorSettingsPreferences& before, const TaskaraPreferences& beforeLogOn,
                                const ColorSettingsPreferences& now, const TaskaraPreferences& nowLogOn);

private:
    struct Snapshot
    {
        TaskaraPreferences taskara;
        ColorSettingsPreferences colorSettings;
    };
    boost::shared_ptr<Snapshot> m_snapshot;
    bool m_restartRequested = false;
};
