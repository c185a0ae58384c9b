// The "SERVERS" page of the preferences dialog: the workflow-server log-on
// and the proof-server location, each with a connection test and a status
// light.
#pragma once

#include "Widgets/PreferencesDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// A coloured light and its text: 0 not connected, 1 connected, 2 failed.
class ConnectionStatusWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ConnectionStatusWidget(QWidget* parent);
    ~ConnectionStatusWidget() override;

    void setState(int state);
    int state() const { return m_state; }

private:
    QLabel* m_icon;
    QLabel* m_text;
    int m_state = -1;
};

class PreferencesTab : public QWidget
{
public:
    explicit PreferencesTab(QWidget* parent);
    ~PreferencesTab() override;

    virtual void load() = 0;
    virtual void save() = 0;
    virtual void cancel() = 0;
};

class TaskaraTab : public PreferencesTab
{
public:
    explicit TaskaraTab(QWidget* parent);
    ~TaskaraTab() override;

    void load() override;
    void save() override;
    void cancel() override;

    void checkConnection();
    void onServerEdited(const QString& text);
    void onUserNameEdited(const QString& text);
    void onPasswordEdited(const QString& text);
    void refreshStatus();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loggedOnValuesChanged();
    bool logOn();

    QLineEdit* m_server;
    QLineEdit* m_user;
    QLineEdit* m_password;
    ConnectionStatusWidget* m_status;
    QPushButton* m_check;
    bool m_loggedOnAtLoad = false;
    bool m_edited = false;
};

class ProofTab : public PreferencesTab
{
public:
    explicit ProofTab(QWidget* parent);
    ~ProofTab() override;

    void load() override;
    void save() override;
    void cancel() override;

    void checkConnection();
    void onNoneToggled(bool on);
    void onLocalToggled(bool on);
    void onRemoteToggled(bool on);
    void onRemoteEdited(const QString& text);
    void onRemoteEditingFinished();

private:
    bool m_loading = false;
    QLabel* m_location;
    QRadioButton* m_none;
    QRadioButton* m_local;
    QRadioButton* m_remote;
    QLineEdit* m_remoteEdit;
    QPushButton* m_check;
    ConnectionStatusWidget* m_status;
};

class ServersPreferencesPane : public PreferencesPane
{
public:
    explicit ServersPreferencesPane(PreferencesDialog* dialog);
    ~ServersPreferencesPane() override;

    void load() override;
    void save() override;
    void cancel() override;

    void setCurrentTab(int index);

private:
    template <class Hook>
    void forEachTab(Hook hook);

    QTabWidget* m_tabs;
};
