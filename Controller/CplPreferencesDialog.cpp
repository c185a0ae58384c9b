// The application's preferences dialog and its restart question.
#include "Controller/CplPreferencesDialog.h"
#include "Controller/ColorSettingsControl.h"
#include "Controller/ColorSettingsPreferencesPane.h"
#include "Controller/GeneralPreferencesPane.h"
#include "Controller/ServersPreferencesPane.h"
#include "Controller/SpectroPreferencesPane.h"

#include "View/TranslatedTexts.h"

#include <QMessageBox>
#include <QPushButton>

#include <boost/make_shared.hpp>

CplPreferencesDialog::CplPreferencesDialog(QWidget* parent)
    : PreferencesDialog(parent, IconStyle),
      m_snapshot(boost::make_shared<Snapshot>(
          Snapshot{*TaskaraPreferences::instance(), *ColorSettingsPreferences::instance()}))
{
    setObjectName("PREFERENCES DIALOG");
    addPane(new GeneralPreferencesPane(this));
    addPane(new ServersPreferencesPane(this));
    addPane(new ColorSettingsPreferencesPane(this));
    addPane(new SpectroPreferencesPane(this));
}

CplPreferencesDialog::~CplPreferencesDialog() = default;

bool CplPreferencesDialog::locationChanged(const ColorSettingsPreferences& before,
                                           const TaskaraPreferences& beforeLogOn, const ColorSettingsPreferences& now,
                                           const TaskaraPreferences& nowLogOn)
{
    const bool logOnChanged = nowLogOn != beforeLogOn;
    const bool folderChanged = now.source() != before.source() || now.remoteMachine() != before.remoteMachine()
                               || now.cmsFolderPath() != before.cmsFolderPath()
                               || now.dgcFolderPath() != before.dgcFolderPath();
    return folderChanged || (logOnChanged && now.source() == ColorSettingsControl::WorkflowServer);
}

void CplPreferencesDialog::accept()
{
    PreferencesDialog::accept();
    if (!locationChanged(m_snapshot->colorSettings, m_snapshot->taskara, *ColorSettingsPreferences::instance(),
                         *TaskaraPreferences::instance()))
        return;
    QMessageBox box(QMessageBox::Question, QString(),
                    translateToQString("THE LOCATION OF THE COLOR SETTINGS HAS BEEN CHANGED. THE APPLICATION NEEDS TO "
                                       "BE RESTARTED TO APPLY THE CHANGES. DO YOU WANT TO RESTART NOW?"),
                    QMessageBox::Yes | QMessageBox::No, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.button(QMessageBox::No)->setText(translateToQString("RESTART LATER"));
    box.button(QMessageBox::Yes)->setText(translateToQString("RESTART NOW"));
    box.setDefaultButton(QMessageBox::No);
    m_restartRequested = box.exec() == QMessageBox::Yes;
}
