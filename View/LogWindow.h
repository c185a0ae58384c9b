// A tool window that shows every information (black) and error (red) line
// of the running program, fed by a fork of the error logger.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QTextEdit;
class ErrorLoggerFork;

class LogWindow : public QWidget
{
    Q_OBJECT
public:
    // The group of tool windows in the Window menu.
    static constexpr int kToolWindowGroup = 2;

    // How the window joins and leaves the application's window actions; the
    // application sets them, so this window needs no controller.
    using AddWindowActionHook = std::function<void(QWidget* window, QAction* action, int group)>;
    using RemoveWindowActionsHook = std::function<void(QWidget* window)>;
    static void setWindowActionHooks(AddWindowActionHook add, RemoveWindowActionsHook remove);

    explicit LogWindow(QWidget* parent = nullptr);
    ~LogWindow() override;

    // The one window, made hidden on first use on the GUI thread; another
    // thread only gets one that already exists. Null for the rest of the
    // process once destroyInstance has run.
    static LogWindow* instance();
    // Unregisters the fork from the installed logger first, so that no later
    // line reaches the window, then waits for lines already under way and
    // deletes the window. GUI thread only.
    static void destroyInstance();
    // Closes the window as its close button would, then destroys it as
    // destroyInstance does: none is made again. The application calls it
    // when its last main window has gone. GUI thread only.
    static void closeWindow();
    // A std::shared_ptr, as the error logger's forks are.
    static std::shared_ptr<ErrorLoggerFork> errorLoggerFork();

    QAction* windowAction() const { return m_windowAction; }
    QTextEdit* textView() const { return m_textView; }

Q_SIGNALS:
    void signalAddInfo(QString text);
    void signalAddError(QString text);

public Q_SLOTS:
    void onAddInfo(QString text);
    void onAddError(QString text);

private:
    void append(const QString& text, const QColor& colour);

    QTextEdit* m_textView;
    QAction* m_windowAction;
};
