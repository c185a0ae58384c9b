// A tool window that shows every information (black) and error (red) line
// of the running program, fed by a fork of the error logger.
#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QTextEdit;
class ErrorLoggerFork;

class LogWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LogWindow(QWidget* parent = nullptr);
    ~LogWindow() override;

    // The one window, made hidden on first use (GUI thread only); null for
    // the rest of the process once destroyInstance has run.
    static LogWindow* instance();
    static void destroyInstance();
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
