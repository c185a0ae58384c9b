// The colour-settings pane: the source choice, the folders it resolves to
// and the check of a remote computer's shares. Only the choice is stored;
// the running program keeps the folders it started with.
#include "Controller/ColorSettingsPreferencesPane.h"
#include "Controller/ColorSettingsControl.h"
#include "Controller/PreferencesPaneIds.h"
#include "Controller/PreferencesPaneWidgets.h"

#include "AppServices/OffGuiThread.h"
#include "AppServices/PostToGuiThread.h"
#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/TaskaraPreferences.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/Labels.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace preferences_panes;

namespace {

WarningWidget* pathWidget(const char* name, QWidget* parent)
{
    auto* widget = namedWidget<WarningWidget>(name, parent);
    resetFontSize(widget);
    return widget;
}

} // namespace

ColorSettingsPreferencesPane::ColorSettingsPreferencesPane(PreferencesDialog* dialog)
    : PreferencesPane(dialog, translateToQString("DATABASE"), DatabasePaneId, QPixmap(":/ToolIconDatabase.png")),
      m_dialog(dialog), m_alive(std::make_shared<ColorSettingsPreferencesPane*>(this))
{
    m_heading = new QLabel(translateToQString("LOCATION OF CHROMACORE DATABASE:"), this);
    m_radios = new QButtonGroup(this);
    m_radios->setExclusive(true);
    m_serverRadio = keyedControl<QRadioButton>("OBTAIN FROM VANTREL SERVER", this);
    m_remoteRadio = keyedControl<QRadioButton>("ON REMOTE COMPUTER:", this);
    m_localRadio = keyedControl<QRadioButton>("ON LOCAL COMPUTER", this);
    for (QRadioButton* r : {m_serverRadio, m_remoteRadio, m_localRadio})
        m_radios->addButton(r);
    m_serverName = namedWidget<QLabel>("VANTREL SERVER NAME", this);
    m_selectLink = new HyperLink(this, translateToQString("SELECT"), "ServersPreferencesPane");
    m_selectLink->setObjectName("SELECT");
    m_remoteEdit = namedWidget<QLineEdit>("REMOTE COMPUTER EDIT", this);
    m_remoteEdit->setMinimumWidth(300);
    m_remoteEdit->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_checkButton = keyedControl<QPushButton>("CHECK", this);
    m_cmsPath = pathWidget("CMS PATH DETAILS", this);
    m_dgcPath = pathWidget("DGC PATH DETAILS", this);
    m_restartWarning = pathWidget("RESTART WARNING", this);
    m_restartWarning->setWarning(translateToQString("CHANGES WILL TAKE EFFECT THE NEXT TIME YOU START THE %1.")
                                     .replace(QLatin1String("%1"), translateToQString("CHROMAPLAN")));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    auto* choices = new QGridLayout;
    choices->setContentsMargins(32, 0, 0, 0);
    choices->setSpacing(10);
    for (int row = 0; row < 3; ++row)
        choices->setRowMinimumHeight(row, 20);
    choices->setColumnStretch(3, 1);
    choices->addWidget(m_serverRadio, 0, 0);
    choices->addWidget(m_serverName, 0, 1);
    choices->addWidget(m_selectLink, 0, 2);
    choices->addWidget(m_remoteRadio, 1, 0);
    choices->addWidget(m_remoteEdit, 1, 1);
    choices->addWidget(m_checkButton, 1, 2);
    choices->addWidget(m_localRadio, 2, 0);
    layout->addLayout(choices);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    layout->addWidget(new QLabel(translateToQString("PATH DETAILS:"), this));
    auto* details = new QVBoxLayout;
    details->setContentsMargins(32, 6, 0, 6);
    details->setSpacing(6);
    auto* paths = new QGridLayout;
    paths->addWidget(m_cmsPath, 0, 1);
    paths->addWidget(m_dgcPath, 1, 1);
    details->addLayout(paths);
    layout->addLayout(details);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    layout->addWidget(m_restartWarning);
    layout->addStretch();

    sigfwd::connect(m_remoteEdit, &QLineEdit::editingFinished, this, [this] { onRemoteComputerEdited(); });
    makeLinksKeyboardAccessible(m_selectLink);
    sigfwd::connect(m_selectLink, &QLabel::linkActivated, this, [this](const QString&) { showServersPane(); });
    for (QRadioButton* r : {m_serverRadio, m_remoteRadio, m_localRadio})
        sigfwd::connect(r, &QRadioButton::toggled, this, [this](bool) { updatePaths(); });
    sigfwd::connect(m_checkButton, &QPushButton::clicked, this, [this] { checkRemoteComputer(); });
}

ColorSettingsPreferencesPane::~ColorSettingsPreferencesPane() { *m_alive = nullptr; }

void ColorSettingsPreferencesPane::load()
{
    const ColorSettingsPreferences* prefs = ColorSettingsPreferences::instance();
    switch (prefs->source()) {
    case ColorSettingsControl::Local:
    case ColorSettingsControl::ExplicitFolders: m_localRadio->setChecked(true); break;
    case ColorSettingsControl::WorkflowServer: m_serverRadio->setChecked(true); break;
    case ColorSettingsControl::RemoteMachine: m_remoteRadio->setChecked(true); break;
    default: break;
    }
    const QString machine = fromUtf8(prefs->remoteMachine());
    m_remoteEdit->setText(machine);
    m_remoteEdit->setToolTip(machine);

    std::string folder;
    if (ColorSettingsControl::instance()->colorSettingsFolder(folder))
        m_cmsPath->setMessage(fromUtf8(folder));
    else
        m_cmsPath->setWarning(translateToQString("COLOR SETTINGS NOT LOADED"));
    if (ColorSettingsControl::instance()->curveSettingsFolder(folder))
        m_dgcPath->setMessage(fromUtf8(folder));
    else
        m_dgcPath->setWarning(translateToQString("CURVE SETTINGS NOT LOADED"));
    updatePaths();
}

void ColorSettingsPreferencesPane::updatePaths()
{
    m_serverName->setText(fromUtf8(TaskaraPreferences::instance()->server()));
    const bool remote = m_remoteRadio->isChecked();
    m_remoteEdit->setEnabled(remote);
    m_checkButton->setEnabled(remote);

    // A copy: what the widgets say is resolved, the stored choice stays.
    ColorSettingsPreferences choice = *ColorSettingsPreferences::instance();
    if (m_localRadio->isChecked()) {
        choice.setSource(ColorSettingsControl::Local);
    } else if (m_serverRadio->isChecked()) {
        choice.setSource(ColorSettingsControl::WorkflowServer);
    } else if (remote) {
        choice.setSource(ColorSettingsControl::RemoteMachine);
        choice.setRemoteMachine(utf8(m_remoteEdit->text()));
    }
    const int resolve = ++m_resolve;
    if (choice.source() == ColorSettingsControl::WorkflowServer) {
        if (m_serverFolders)
            showFolders(*m_serverFolders);
        startOffGuiThread("the colour-settings pane's look-up of the workflow server's folders",
                          [alive = m_alive, resolve, choice]() mutable {
                              Progress progress;
                              const ColorSettingsFolders folders =
                                  ColorSettingsControl::resolveFolders(choice, &progress);
                              runOnGuiThread(
                                  [alive, resolve, folders] {
                                      if (ColorSettingsPreferencesPane* pane = *alive)
                                          pane->takeServerFolders(resolve, folders);
                                  },
                                  false);
                          });
        return;
    }
    // The other sources are this computer's settings and names: resolved
    // in place.
    Progress progress;
    showFolders(ColorSettingsControl::resolveFolders(choice, &progress));
}

void ColorSettingsPreferencesPane::takeServerFolders(int resolve, const ColorSettingsFolders& folders)
{
    // An earlier call's answer that came late is older news.
    if (resolve > m_serverFoldersResolve) {
        m_serverFolders = folders;
        m_serverFoldersResolve = resolve;
    }
    if (resolve == m_resolve)
        showFolders(folders);
}

void ColorSettingsPreferencesPane::showFolders(const ColorSettingsFolders& folders)
{
    // Each warning names its subject: the variable this computer lacks, the
    // remote computer's name or that none was given.
    const auto show = [this](WarningWidget* widget, int status, const std::string& path, const char* variable) {
        const char* key = nullptr;
        QString placeholder;
        switch (status) {
        case 0: widget->setMessage(fromUtf8(path)); return;
        case 1:
            key = "COULD NOT LOGIN TO %1";
            placeholder = m_serverName->text();
            break;
        case 2:
            key = "COULD NOT GET PATH FROM %1";
            placeholder = m_serverName->text();
            break;
        case 3:
            key = "THE ENVIRONMENT VARIABLE %1 THAT NAMES THIS FOLDER IS NOT SET ON THIS COMPUTER.";
            placeholder = QString::fromLatin1(variable);
            break;
        case 4:
            key = m_remoteEdit->text().trimmed().isEmpty()
                      ? "NO REMOTE COMPUTER IS NAMED. ENTER THE NAME OF THE COMPUTER THAT SHARES THE FOLDERS."
                      : "INVALID REMOTE MACHINE NAME: %1";
            placeholder = m_remoteEdit->text();
            break;
        default: return;
        }
        widget->setWarning(translateToQString(key).replace(QLatin1String("%1"), placeholder));
    };
    show(m_cmsPath, folders.cmsStatus, folders.cmsFolder, ColorSettingsControl::cmsFolderVariable());
    show(m_dgcPath, folders.dgcStatus, folders.dgcFolder, ColorSettingsControl::dgcFolderVariable());
}

void ColorSettingsPreferencesPane::onRemoteComputerEdited()
{
    updatePaths();
    m_heading->setFocus(Qt::OtherFocusReason);
    m_cmsPath->setToolTip(QString());
    m_dgcPath->setToolTip(QString());
}

void ColorSettingsPreferencesPane::checkRemoteComputer()
{
    const auto [cmsReachable, dgcReachable] = ColorSettingsControl::testRemoteMachine(utf8(m_remoteEdit->text()));
    onRemoteComputerEdited();
    if (cmsReachable && dgcReachable) {
        QMessageBox::information(this, translateToQString("MESSAGE"),
                                 translateToQString("SUCCESSFULLY CONNECTED TO REMOTE COMPUTER."), QMessageBox::Ok);
        return;
    }
    const QString hint =
        translateToQString("COULD NOT CONNECT TO REMOTE COMPUTER. ENSURE THE REMOTE COMPUTER NAME IS CORRECT AND "
                           "CLICK THE %1 BUTTON AGAIN.")
            .replace(QLatin1String("%1"), m_checkButton->text());
    QString message;
    const auto markFailed = [&](bool reachable, WarningWidget* widget, const char* key) {
        if (reachable)
            return;
        message = joinWithNewline(message, translateToQString(key));
        if (!widget->hasWarning()) {
            widget->setWarning(widget->label()->text());
            widget->setToolTip(hint);
        }
    };
    markFailed(cmsReachable, m_cmsPath, "COULD NOT CONNECT TO COLOR SETTINGS FOLDER.");
    markFailed(dgcReachable, m_dgcPath, "COULD NOT CONNECT TO CURVE SETTINGS FOLDER.");
    QMessageBox::warning(this, translateToQString("MESSAGE"), message, QMessageBox::Ok);
}

void ColorSettingsPreferencesPane::showServersPane()
{
    if (PreferencesPane* servers = m_dialog->paneById(ServersPaneId))
        m_dialog->setCurrentPane(servers);
}

void ColorSettingsPreferencesPane::save()
{
    ColorSettingsPreferences* prefs = ColorSettingsPreferences::instance();
    if (m_serverRadio->isChecked()) {
        prefs->setSource(ColorSettingsControl::WorkflowServer);
    } else if (m_remoteRadio->isChecked()) {
        prefs->setSource(ColorSettingsControl::RemoteMachine);
        prefs->setRemoteMachine(utf8(m_remoteEdit->text()));
    } else if (m_localRadio->isChecked()) {
        prefs->setSource(ColorSettingsControl::Local);
    }
    prefs->save();
}

void ColorSettingsPreferencesPane::showEvent(QShowEvent* event)
{
    PreferencesPane::showEvent(event);
    updatePaths();
    m_heading->setFocus(Qt::OtherFocusReason);
}
