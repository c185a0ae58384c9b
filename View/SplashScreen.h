// The splash image with the version, a status line, a thin progress strip
// and a button that skips the synchronisation of the colour objects; with
// the legal notice painted over it, the same window is the about box.
#pragma once

#include "AppServices/Signals.h"

#include <QSplashScreen>

#include <boost/signals2/connection.hpp>

#include <vector>

class Progress;
class QEventLoop;
class QPushButton;

class SplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    enum Mode {
        StartUp = 0,
        About = 1,
    };

    // mode: StartUp, About, or any other value for the plain image, which
    // no click hides. The progress (may be null) drives the status line and
    // the strip in the start-up form only.
    SplashScreen(int mode, Progress* progress);
    ~SplashScreen() override;

    // Shows the splash application-modal and returns once it was clicked.
    void showUntilClicked();
    void setSkipEnabled(bool enabled);

    // The image of a mode with its one-pixel frame.
    static QPixmap framedImage(int mode);
    // "VERSION %s" translated, with the program's version for its first "%s".
    static QString versionText();

    int mode() const { return m_mode; }
    bool clicked() const { return m_clicked; }
    QString message() const { return m_message; }
    double progressValue() const { return m_progressValue; }
    QPushButton* skipButton() const { return m_skipButton; }

    boost::signals2::signal<void()> skip;

protected:
    void drawContents(QPainter* painter) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_mode;
    bool m_clicked = false;
    QString m_message;
    double m_progressValue = 0.0;
    QPushButton* m_skipButton = nullptr;
    QEventLoop* m_waitLoop = nullptr;
    std::vector<boost::signals2::scoped_connection> m_progressConnections;
};
