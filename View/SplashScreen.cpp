// The splash screen and about box: the framed image, the texts and strip
// painted over it, and the wait for the user's click.
#include "View/SplashScreen.h"

#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Style.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

const char* const kProgramVersion = "14.2 - Build 100";

} // namespace

QPixmap SplashScreen::framedImage(int mode)
{
    QImage image(QStringLiteral(":/splash.png"));
    if (mode == About) {
        QPainter painter(&image);
        painter.drawImage(152, 130, QImage(QStringLiteral(":/about-legal.png")));
    }
    QPixmap canvas(image.width() + 2, image.height() + 2);
    canvas.fill(QColor(0, 0, 0, 0));
    QPainter painter(&canvas);
    painter.drawImage(1, 1, image);
    painter.setPen(QColor(0, 0, 0, 30));
    painter.drawRect(0, 0, canvas.width() - 1, canvas.height() - 1);
    return canvas;
}

QString SplashScreen::versionText()
{
    QString text = translateToQString("VERSION %s");
    const int at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, QString::fromLatin1(kProgramVersion));
    return text;
}

SplashScreen::SplashScreen(int mode, Progress* progress)
    : QSplashScreen(framedImage(mode), Qt::WindowStaysOnTopHint), m_mode(mode)
{
    if (mode != StartUp)
        return;
    m_skipButton = new QPushButton(translateToQString("SKIP SYNCHRONIZE"), this);
    sigfwd::connect(m_skipButton, &QPushButton::clicked, this, [this] { skip(); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 40);
    layout->addWidget(m_skipButton, 0, Qt::AlignBottom | Qt::AlignHCenter);
    if (!progress)
        return;
    m_progressConnections.emplace_back(progress->connectTextSet([this](const std::string& text) {
        m_message = QString::fromUtf8(text.c_str());
        repaint();
    }));
    // The strip never moves back and never grows past the full width.
    m_progressConnections.emplace_back(progress->connectValueSet([this](double value) {
        m_progressValue = std::min(100.0, std::max(value, m_progressValue));
        repaint();
    }));
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::setSkipEnabled(bool enabled)
{
    if (m_skipButton)
        m_skipButton->setEnabled(enabled);
}

void SplashScreen::showUntilClicked()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    repaint();
    if (m_clicked)
        return;
    // An event loop rather than polling with sleeps: the click ends it at once.
    QEventLoop loop;
    m_waitLoop = &loop;
    loop.exec();
    m_waitLoop = nullptr;
}

void SplashScreen::drawContents(QPainter* painter)
{
    QSplashScreen::drawContents(painter);
    const QRect area = rect().adjusted(1, 1, -1, -1);
    const int left = area.left();
    const int top = area.top();
    const int width = area.width();
    const int right = left + width - 1;
    const int bottom = area.bottom();

    QFont font;
    font.setPointSize(defaultFontPointSize());
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(right - 179, top + 40, versionText());
    painter->setPen(Qt::gray);
    painter->drawText(left + 6, bottom - 17, m_message);
    painter->fillRect(left, bottom - 9, int(m_progressValue / 100.0 * width), 10, Qt::darkGreen);
}

void SplashScreen::mousePressEvent(QMouseEvent* event)
{
    m_clicked = true;
    if (m_mode == About)
        QSplashScreen::mousePressEvent(event); // hides the about box
    if (m_waitLoop)
        m_waitLoop->quit();
}
