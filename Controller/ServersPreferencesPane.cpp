// The servers pane: the workflow-server log-on tab and the proof-server tab.
// Log-on edits go into the workflow-server preferences at once, so that the
// test uses what was typed; cancelling reads the stored values back and logs
// on again when the edits had logged the running control off.
#include "Controller/ServersPreferencesPane.h"
#include "Controller/PreferencesPaneIds.h"
#include "Controller/PreferencesPaneWidgets.h"
#include "Controller/TaskaraControl.h"
#include "Controller/VynConnectControl.h"

#include "AppServices/OffGuiThread.h"
#include "AppServices/SignalForwarding.h"
#include "Preferences/ProofServerPreferences.h"
#include "Preferences/TaskaraPreferences.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace preferences_panes;

namespace {

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* edit = namedWidget<QLineEdit>(name, parent);
    edit->setMinimumWidth(300);
    return edit;
}

// The running control (made at start-up).
TaskaraControl* taskaraControl() { return TaskaraControl::instance(); }

} // namespace

ConnectionStatusWidget::ConnectionStatusWidget(QWidget* parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
    setState(0);
}

ConnectionStatusWidget::~ConnectionStatusWidget() = default;

void ConnectionStatusWidget::setState(int state)
{
    // clang-format off
    static const struct { const char* icon; const char* text; } kStates[] = {
        {":/LedOrange.png", "NOT CONNECTED"},
        {":/LedGreen.png",  "CONNECTED"},
        {":/LedRed.png",    "CONNECTION FAILED"},
    };
    // clang-format on
    if (state < 0 || state > 2)
        return;
    m_state = state;
    m_icon->setPixmap(QPixmap(QString::fromLatin1(kStates[state].icon)));
    m_text->setText(translateToQString(kStates[state].text));
}

PreferencesTab::PreferencesTab(QWidget* parent) : QWidget(parent) {}

PreferencesTab::~PreferencesTab() = default;

TaskaraTab::TaskaraTab(QWidget* parent)
    : PreferencesTab(parent), m_server(lineEdit("SERVER EDIT", this)), m_user(lineEdit("USER EDIT", this)),
      m_password(lineEdit("PASSWORD EDIT", this)), m_status(new ConnectionStatusWidget(this)),
      m_check(new QPushButton(translateToQString("CHECK CONNECTION"), this))
{
    setObjectName("VANTREL SERVER TAB");
    m_password->setEchoMode(QLineEdit::Password);
    m_check->setObjectName("CHECK CONNECTION");
    m_check->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* form = new QFormLayout(this);
    form->addRow(translateToQString("SERVER NAME:"), m_server);
    form->addRow(translateToQString("USER NAME:"), m_user);
    form->addRow(translateToQString("PASSWORD:"), m_password);
    form->addRow(translateToQString("STATUS:"), m_status);
    form->addRow(QString(), m_check);
    sigfwd::connect(m_check, &QPushButton::clicked, this, [this] { checkConnection(); });
    sigfwd::connect(m_server, &QLineEdit::textEdited, this, [this](const QString& t) { onServerEdited(t); });
    sigfwd::connect(m_user, &QLineEdit::textEdited, this, [this](const QString& t) { onUserNameEdited(t); });
    sigfwd::connect(m_password, &QLineEdit::textEdited, this, [this](const QString& t) { onPasswordEdited(t); });
}

TaskaraTab::~TaskaraTab() = default;

void TaskaraTab::load()
{
    const TaskaraPreferences* prefs = TaskaraPreferences::instance();
    m_server->setText(fromUtf8(prefs->server()));
    m_user->setText(fromUtf8(prefs->userName()));
    m_password->setText(fromUtf8(prefs->password()));
    const TaskaraControl* control = taskaraControl();
    m_loggedOnAtLoad = control && control->isLoggedOn();
    m_edited = false;
    refreshStatus();
}

void TaskaraTab::loggedOnValuesChanged()
{
    if (TaskaraControl* control = taskaraControl())
        control->reset();
    m_edited = true;
    refreshStatus();
}

void TaskaraTab::onServerEdited(const QString& text)
{
    TaskaraPreferences::instance()->setServer(utf8(text));
    loggedOnValuesChanged();
}

void TaskaraTab::onUserNameEdited(const QString& text)
{
    TaskaraPreferences::instance()->setUserName(utf8(text));
    loggedOnValuesChanged();
}

void TaskaraTab::onPasswordEdited(const QString& text)
{
    TaskaraPreferences::instance()->setPassword(utf8(text));
    loggedOnValuesChanged();
}

// Logs the control on off the GUI thread, whose events go on meanwhile (a
// silent workflow server holds a log-on for its greeting's time-out on each
// attempt); false when the tab went during the wait.
bool TaskaraTab::logOn()
{
    TaskaraControl* control = taskaraControl();
    if (!control)
        return true;
    const QPointer<TaskaraTab> self(this);
    {
        const KeepGuiEventsGoing loggingOn;
        offGuiThread([control] { control->login(); });
    }
    return static_cast<bool>(self);
}

void TaskaraTab::checkConnection()
{
    if (logOn())
        refreshStatus();
}

void TaskaraTab::refreshStatus()
{
    const TaskaraControl* control = taskaraControl();
    if (control && control->isLoggedOn()) {
        m_status->setState(1);
        m_check->setEnabled(false);
        return;
    }
    m_check->setEnabled(true);
    m_status->setState(control && control->state() != 0 ? 2 : 0);
}

void TaskaraTab::save() { TaskaraPreferences::instance()->save(); }

void TaskaraTab::cancel()
{
    TaskaraPreferences::instance()->load();
    // The edits logged the running control off; the program goes on with
    // the stored log-on it had before the dialog opened.
    if (m_edited && m_loggedOnAtLoad && !logOn())
        return;
    m_edited = false;
}

void TaskaraTab::showEvent(QShowEvent* event)
{
    PreferencesTab::showEvent(event);
    m_status->setFocus(Qt::OtherFocusReason);
}

ProofTab::ProofTab(QWidget* parent)
    : PreferencesTab(parent), m_location(new QLabel(translateToQString("PROOF SERVER LOCATION:"), this)),
      m_none(keyedControl<QRadioButton>("<NONE>", this)),
      m_local(keyedControl<QRadioButton>("ON LOCAL COMPUTER", this)),
      m_remote(keyedControl<QRadioButton>("ON REMOTE COMPUTER:", this)),
      m_remoteEdit(lineEdit("REMOTE COMPUTER EDIT", this)),
      m_check(new QPushButton(translateToQString("CHECK CONNECTION"), this)), m_status(new ConnectionStatusWidget(this))
{
    m_remoteEdit->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_location);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(32, 0, 0, 0);
    grid->setSpacing(10);
    grid->setColumnStretch(2, 1);
    grid->addWidget(m_none, 0, 0);
    grid->addWidget(m_local, 1, 0);
    grid->addWidget(m_remote, 2, 0);
    grid->addWidget(m_remoteEdit, 2, 1);
    for (int row = 0; row < 3; ++row)
        grid->setRowMinimumHeight(row, 20);
    grid->setRowMinimumHeight(3, 4);
    grid->addWidget(m_check, 4, 0);
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(new QLabel(translateToQString("STATUS:"), this));
    statusRow->addWidget(m_status);
    statusRow->addStretch();
    grid->addLayout(statusRow, 4, 1);
    grid->setRowMinimumHeight(4, 20);
    layout->addLayout(grid);
    layout->addStretch();

    sigfwd::connect(m_remoteEdit, &QLineEdit::editingFinished, this, [this] { onRemoteEditingFinished(); });
    sigfwd::connect(m_remoteEdit, &QLineEdit::textEdited, this, [this](const QString& t) { onRemoteEdited(t); });
    sigfwd::connect(m_local, &QRadioButton::toggled, this, [this](bool on) { onLocalToggled(on); });
    sigfwd::connect(m_remote, &QRadioButton::toggled, this, [this](bool on) { onRemoteToggled(on); });
    sigfwd::connect(m_none, &QRadioButton::toggled, this, [this](bool on) { onNoneToggled(on); });
    sigfwd::connect(m_check, &QPushButton::clicked, this, [this] { checkConnection(); });
}

ProofTab::~ProofTab() = default;

void ProofTab::load()
{
    m_loading = true;
    const ProofServerPreferences* prefs = ProofServerPreferences::instance();
    m_remoteEdit->setText(fromUtf8(prefs->remoteServer()));
    m_remoteEdit->setEnabled(prefs->option() == ProofServerPreferences::Remote);
    switch (prefs->option()) {
    case ProofServerPreferences::None:
        m_none->setChecked(true);
        m_check->setEnabled(false);
        m_status->setState(0);
        break;
    case ProofServerPreferences::Local:
    case ProofServerPreferences::Remote:
        (prefs->option() == ProofServerPreferences::Local ? m_local : m_remote)->setChecked(true);
        m_status->setState(VynConnectControl::isInitialized()             ? 1
                           : VynConnectControl::initializationRequested() ? 2
                                                                          : 0);
        break;
    default: m_none->setChecked(true); break;
    }
    m_location->setFocus(Qt::OtherFocusReason);
    m_loading = false;
}

void ProofTab::onNoneToggled(bool on)
{
    m_check->setEnabled(!on);
    if (!m_loading)
        m_status->setState(0);
}

void ProofTab::onRemoteToggled(bool on)
{
    m_remoteEdit->setEnabled(on);
    if (!m_loading)
        m_status->setState(0);
}

void ProofTab::onLocalToggled(bool)
{
    if (!m_loading)
        m_status->setState(0);
}

void ProofTab::onRemoteEdited(const QString&)
{
    if (!m_loading)
        m_status->setState(0);
}

void ProofTab::onRemoteEditingFinished() { m_location->setFocus(Qt::OtherFocusReason); }

void ProofTab::checkConnection()
{
    const std::string host = m_remote->isChecked() ? utf8(m_remoteEdit->text()) : std::string();
    const QPointer<ProofTab> self(this);
    bool connected = false;
    {
        // The dialog's events go on while the server is asked; a second
        // click waits until this check has its answer.
        const KeepGuiEventsGoing checking;
        connected = offGuiThread([&host] { return VynConnectControl::testConnection(host); });
    }
    if (self)
        m_status->setState(connected ? 1 : 2);
}

void ProofTab::save()
{
    ProofServerPreferences* prefs = ProofServerPreferences::instance();
    const int oldOption = prefs->option();
    const std::string oldRemote = prefs->remoteServer();
    prefs->setRemoteServer(utf8(m_remoteEdit->text()));
    if (m_none->isChecked())
        prefs->setOption(ProofServerPreferences::None);
    else if (m_local->isChecked())
        prefs->setOption(ProofServerPreferences::Local);
    else if (m_remote->isChecked())
        prefs->setOption(ProofServerPreferences::Remote);
    prefs->save();

    const bool changed = prefs->option() != oldOption || prefs->remoteServer() != oldRemote;
    const bool reconnect =
        changed || (!VynConnectControl::isInitialized() && prefs->option() != ProofServerPreferences::None);
    if (!reconnect)
        return;
    VynConnectControl::destroy();
    if (prefs->option() == ProofServerPreferences::None) {
        announceProofServerConnected(false);
        return;
    }
    // The server is asked off the GUI thread, whose events go on meanwhile,
    // and the proofers are listed on it; a progress dialog shows when the
    // reconnection still runs after a second. The wait's events may close
    // the preferences and the dialog with them.
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    const QPointer<ProgressDialog> dialog = new ProgressDialog(&progress, QString(), QString(), window());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setBusy();
    dialog->setProcessEvents(true);
    dialog->showAfterDelay(1000);
    {
        const KeepGuiEventsGoing saving;
        VynConnectControl::connectAndLoadProofers(&progress);
    }
    if (dialog) {
        dialog->closeFinished();
        delete dialog.data();
    }
}

void ProofTab::cancel() {}

ServersPreferencesPane::ServersPreferencesPane(PreferencesDialog* dialog)
    : PreferencesPane(dialog, translateToQString("SERVERS"), ServersPaneId, QPixmap(":/ToolIconServers.png")),
      m_tabs(new QTabWidget(this))
{
    m_tabs->setObjectName("SERVERS TAB WIDGET");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(m_tabs);
    m_tabs->addTab(new TaskaraTab(m_tabs), translateToQString("VANTREL SERVER"));
    m_tabs->addTab(new ProofTab(m_tabs), translateToQString("PROOF"));
}

ServersPreferencesPane::~ServersPreferencesPane() = default;

template <class Hook>
void ServersPreferencesPane::forEachTab(Hook hook)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto* tab = dynamic_cast<PreferencesTab*>(m_tabs->widget(i)))
            hook(tab);
}

void ServersPreferencesPane::load()
{
    forEachTab([](PreferencesTab* tab) { tab->load(); });
}

void ServersPreferencesPane::save()
{
    forEachTab([](PreferencesTab* tab) { tab->save(); });
}

void ServersPreferencesPane::cancel()
{
    forEachTab([](PreferencesTab* tab) { tab->cancel(); });
}

void ServersPreferencesPane::setCurrentTab(int index) { m_tabs->setCurrentIndex(index); }
