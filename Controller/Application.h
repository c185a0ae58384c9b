// The framework's application object: single-instance behaviour, the
// start-up run on a worker thread behind a progress dialog, alerts from any
// thread, window-menu actions, open requests from another instance and the
// release of the program-wide services.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QStringList>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class ColorObjectStore;
class MainWindow;
class Progress;
class ProgressQObject;
class QAction;
class QActionGroup;
class QTimer;
class WindowController;

struct WindowActionEntry
{
    QWidget* window;
    QAction* action;
    int commandId;
};

class Application : public QApplication
{
    Q_OBJECT
public:
    // Services released by shutdownServices, in this order.
    enum class Service {
        IncompleteWork,
        SpectroControl,
        ColorSettingsControl,
        TaskaraControl,
        VynConnectControl,
        ColorObjectDatabase,
        KeywordsDatabase,
        CurveLibrary,
    };

    Application(int& argc, char** argv, bool* alreadyRunning, int forwardArguments);
    ~Application() override;

    static Application* instance();

    // Delivers the event; an exception that escapes a receiver (an event
    // handler or a connected callable) is logged with its text and ends
    // only that delivery: the event loop and the other receivers go on.
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs initialize() on a worker thread while this thread keeps handling
    // events; returns its result.
    int runInitialization(ProgressQObject* progress, QWidget* dialog);
    // The framework's own start-up sequence.
    virtual int initialize(Progress* progress);

    // Main windows. A new window takes the lowest free index.
    WindowController* createWindow();
    // Creates a window 16 pixels right of and below where its stored
    // geometry puts it, and shows it.
    WindowController* openNewWindow();
    // The most recently active main window's controller (the lowest-index
    // window when none was active yet); null without windows.
    WindowController* currentWindow() const;
    void closeAllMainWindows();
    // Closes every main window and, when all of them closed, has the
    // program start again with the same arguments once the application
    // object is gone (relaunchIfRestartRequested).
    void restart();
    // Called by the program's main once the application object is gone and
    // all is shut down: when a restart was asked for, this process becomes
    // the program started again, so that whoever waits for the program (a
    // shell, a guard, a test) waits for the restarted one and gets its exit
    // code. Returns only when no restart was asked for or the program could
    // not be started again (logged).
    static void relaunchIfRestartRequested();
    std::size_t windowCount() const { return m_windows.size(); }
    WindowController* window(unsigned index) const;
    // The colour-object store that COPY and PASTE work on now, or null.
    ColorObjectStore* currentStore() const { return m_currentStore; }

    void addWindowAction(QWidget* window, QAction* action, int commandId);
    void removeWindowActions(QWidget* window);
    std::vector<WindowActionEntry> windowActions(int commandId) const;
    int setWindowsEnabled(bool enabled);

    // A service that started registers how it is released.
    static void setServiceRelease(Service service, std::function<void()> release);
    static void shutdownServices();

    // Splits an open request into its file paths (see the open protocol);
    // badEscapes, when given, counts the carets followed by neither a caret
    // nor a zero.
    static QStringList parseOpenMessage(const QString& message, int* badEscapes = nullptr);
    static QString buildOpenMessage(const QStringList& arguments);
    QStringList pendingFilesToOpen() const { return m_filesToOpen; }

    // The icon of an alert box; the values are those of QMessageBox::Icon.
    enum class AlertIcon {
        Information = 1,
        Warning = 2,
        Critical = 3
    };
    // How alerts are shown; tests and headless runs replace it.
    using AlertPresenter = std::function<void(AlertIcon, const QString&, const QString&)>;
    static void setAlertPresenter(AlertPresenter presenter);
    static void presentAlert(AlertIcon icon, const QString& title, const QString& message);
    // How a question with choices is asked: the index of the choice taken,
    // or -1 when the box was closed without one. Tests replace it; without
    // a screen nobody can choose, so the default then answers -1.
    using ChoicePresenter =
        std::function<int(AlertIcon, const QString& title, const QString& message, const QStringList& choices)>;
    static void setChoicePresenter(ChoicePresenter presenter);
    // Asks on the GUI thread, from any thread; the caller waits.
    static int presentChoice(AlertIcon icon, const QString& title, const QString& message, const QStringList& choices);
    // The boxes the default presenters show where there is a screen: on the
    // window the user works in (the active one), none before any shows.
    static void showAlertBox(AlertIcon icon, const QString& title, const QString& message);
    static int showChoiceBox(AlertIcon icon, const QString& title, const QString& message, const QStringList& choices);

Q_SIGNALS:
    void fixupHasStarted();
    void _messageFromUniqueWindow(QString message);
    void _signalShowCriticalAlert(QString title, QString message);
    void _signalShowWarningAlert(QString title, QString message);
    void windowsChanged();
    void activeWindowChanged(QWidget* previous, QWidget* current);

public Q_SLOTS:
    void onShowCriticalAlert(QString title, QString message);
    void onShowWarningAlert(QString title, QString message);
    void onFocusChanged(QWidget* oldWidget, QWidget* newWidget);

private:
    void onOpenRequest(const QString& message);
    void onOpenTimer();
    void showAlert(AlertIcon icon, const QString& title, const QString& message);
    void onWindowClosed(unsigned index, WindowController* controller);
    void bindCopyAndPaste(MainWindow* window, ColorObjectStore* store, QWidget* storeWidget);
    void releaseCopyAndPaste();
    static MainWindow* activeMainWindow();
    // The controller of one of our main windows; null for any other widget.
    WindowController* controllerOfWindow(const QWidget* window) const;

    QTimer* m_openTimer;
    QStringList m_filesToOpen;
    QWidget* m_initialisationWidget = nullptr;
    QActionGroup* m_windowActionGroup;
    std::map<int, std::vector<WindowActionEntry>> m_windowActions;
    std::map<QWidget*, std::vector<QMetaObject::Connection>> m_actionConnections;
    std::map<unsigned, boost::shared_ptr<WindowController>> m_windows;
    std::vector<WindowController*> m_windowOrder;
    ColorObjectStore* m_currentStore = nullptr;
    // The widget of the current store: a store dies with its view.
    QPointer<QWidget> m_currentStoreWidget;
    // The locks and connections that bind COPY and PASTE to the current store.
    struct CopyPasteBinding;
    std::unique_ptr<CopyPasteBinding> m_binding;
    QMetaObject::Connection m_focusConnection;
};

// Alerts with already translated texts, from any thread; a worker waits
// until the box is closed.
void showCriticalAlert(const QString& title, const QString& message);
void showWarningAlert(const QString& title, const QString& message);
