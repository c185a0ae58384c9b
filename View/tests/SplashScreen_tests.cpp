/*
 * Checks the splash screen in its start-up and About forms, mostly by grabbing the painted widget
 * and comparing or counting pixels. Progress comes from a scripted source, and clicks are sent
 * straight to the widget. The picture lies inside a frame one pixel wide, which is why many
 * coordinates start at 1 and sizes differ by 2. Modes without a name of their own are tested
 * beside the named ones.
 */
#include "AppServices/Progress.h"
#include "View/SplashScreen.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A progress whose notifications the test sends as it likes, backwards too.
class ScriptedProgress : public Progress
{
public:
    // Passes the value on as it is, with no check of range or order, so that the splash screen has
    // to deal with 20 after 30 or with 150.
    void sendValue(double value) { emitValueSet(value); }
    void sendText(const std::string& text) { emitTextSet(text); }
};

// sendEvent() delivers the press before it returns, so its effect can be checked on the next line
// without running the event loop.
void press(QWidget* widget, QPoint at = QPoint(5, 5))
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Pixels of exactly one colour in a rectangle of an image.
int countColour(const QImage& image, const QRect& area, const QColor& colour)
{
    // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
    // loops. Blended pixels at the edges of letters don't match the exact colour and are not
    // counted.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

// The strip's width, read along a row inside it.
int stripWidth(SplashScreen& splash)
{
    const QImage shot = splash.grab().toImage();
    // height - 1 is the frame and height - 2 the picture's last row; four rows further up lies
    // within the strip.
    const int row = shot.height() - 2 - 4;
    int n = 0;
    // Starts at column 1, past the frame, and stops at the first pixel of another colour. The
    // bound keeps the read inside the image.
    while (n + 1 < shot.width() && shot.pixelColor(1 + n, row) == QColor(Qt::darkGreen))
        ++n;
    return n;
}

TEST(SplashScreen, AboutImageIsTheSplashWithTheLegalNoticeInAFaintFrame)
{
    const QImage splash(":/splash.png");
    const QImage legal(":/about-legal.png");
    ASSERT_FALSE(splash.isNull());
    ASSERT_FALSE(legal.isNull());
    // Both sides of the later comparison are brought to the same format, so that equality depends
    // on the pixels alone.
    QImage expected = splash.convertToFormat(QImage::Format_ARGB32);
    {
        // The inner block ends the painter before the image it draws on is compared.
        QPainter painter(&expected);
        painter.drawImage(152, 130, legal);
    }

    const QImage about =
        SplashScreen::framedImage(SplashScreen::About).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(about.size(), splash.size() + QSize(2, 2));
    EXPECT_EQ(about.copy(1, 1, splash.width(), splash.height()), expected);
    const QColor frame(0, 0, 0, 30);
    // The four corners and the middle of the top edge stand for the whole frame.
    for (const QPoint& p : {QPoint(0, 0), QPoint(about.width() - 1, 0), QPoint(0, about.height() - 1),
                            QPoint(about.width() - 1, about.height() - 1), QPoint(about.width() / 2, 0)})
        EXPECT_EQ(about.pixelColor(p), frame) << p.x() << "," << p.y();

    // Mode 7 is no named form and must give the plain picture, without the legal notice, as the
    // start-up form does.
    for (int mode : {int(SplashScreen::StartUp), 7}) {
        const QImage plain = SplashScreen::framedImage(mode).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(plain.copy(1, 1, splash.width(), splash.height()), splash.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(plain.pixelColor(0, 0), frame);
    }
}

TEST(SplashScreen, ShowsTheProgramVersion)
{
    EXPECT_EQ(SplashScreen::versionText(), "VERSION 14.2 - Build 100");
    SplashScreen splash(SplashScreen::About, nullptr);
    // White appears only where the version is written, right of the title.
    const QImage shot = splash.grab().toImage();
    // Covers columns width - 181 to width - 3 and rows 20 to 45, just inside the right frame.
    const QRect versionArea(shot.width() - 1 - 180, 20, 179, 26);
    // The pixmap holds no white here but the grabbed widget does, so the version is painted over
    // the picture and is not part of it.
    EXPECT_EQ(countColour(splash.pixmap().toImage(), versionArea, Qt::white), 0);
    EXPECT_GT(countColour(shot, versionArea, Qt::white), 0);
}

TEST(SplashScreen, OnlyTheStartUpFormHasTheSkipButton)
{
    SplashScreen startUp(SplashScreen::StartUp, nullptr);
    ASSERT_NE(startUp.skipButton(), nullptr);
    EXPECT_EQ(startUp.skipButton()->text(), "SKIP SYNCHRONIZE");
    EXPECT_TRUE(startUp.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_NE(startUp.layout(), nullptr);
    EXPECT_EQ(startUp.layout()->contentsMargins(), QMargins(10, 10, 10, 40));
    int skips = 0;
    startUp.skip.connect([&] { ++skips; });
    startUp.skipButton()->click();
    EXPECT_EQ(skips, 1);
    startUp.setSkipEnabled(false);
    EXPECT_FALSE(startUp.skipButton()->isEnabled());
    startUp.setSkipEnabled(true);
    EXPECT_TRUE(startUp.skipButton()->isEnabled());

    for (int mode : {int(SplashScreen::About), 2}) {
        SplashScreen other(mode, nullptr);
        EXPECT_EQ(other.skipButton(), nullptr);
        EXPECT_EQ(other.findChild<QPushButton*>(), nullptr);
        // There is no button to set here; the call must simply do nothing.
        other.setSkipEnabled(false);
    }
}

TEST(SplashScreen, ProgressStripNeverMovesBackNorPastTheFullWidth)
{
    ScriptedProgress progress;
    SplashScreen splash(SplashScreen::StartUp, &progress);
    // The strip's full width is the picture's, without the frame's column on either side.
    const int width = splash.width() - 2;
    EXPECT_EQ(stripWidth(splash), 0);
    // clang-format off
    const struct { double sent; double shown; } steps[] = {
        {30, 30}, {20, 30}, {50, 50}, {150, 100}, {60, 100},
    };
    // clang-format on
    for (const auto& step : steps) {
        // The result is read at once, so the value must have arrived by the time this returns.
        progress.sendValue(step.sent);
        EXPECT_EQ(splash.progressValue(), step.shown) << step.sent;
        // The width is cut to whole pixels: at a full width of 401, a value of 50 gives int(200.5)
        // = 200.
        EXPECT_EQ(stripWidth(splash), int(step.shown / 100.0 * width)) << step.sent;
    }
}

TEST(SplashScreen, StatusLineFollowsTheProgressText)
{
    ScriptedProgress progress;
    SplashScreen splash(SplashScreen::StartUp, &progress);
    // Rows height - 34 to height - 17. No gray is there before a text comes, so gray found later
    // belongs to the status line.
    const QRect lineArea(1, splash.height() - 2 - 32, 300, 18);
    EXPECT_EQ(countColour(splash.grab().toImage(), lineArea, Qt::gray), 0);
    progress.sendText("Loading fonts \xe2\x80\xa6");
    EXPECT_EQ(splash.message(), QString::fromUtf8("Loading fonts \xe2\x80\xa6"));
    EXPECT_GT(countColour(splash.grab().toImage(), lineArea, Qt::gray), 0);
}

// A press is noted in each of these forms, but hides only the About box.
TEST(SplashScreen, OnlyTheAboutBoxHidesWhenClicked)
{
    // clang-format off
    const struct { int mode; bool hides; } cases[] = {
        {SplashScreen::About, true}, {SplashScreen::StartUp, false}, {5, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SplashScreen splash(c.mode, nullptr);
        splash.show();
        EXPECT_FALSE(splash.clicked());
        press(&splash);
        EXPECT_TRUE(splash.clicked()) << c.mode;
        EXPECT_EQ(splash.isVisible(), !c.hides) << c.mode;
    }
}

TEST(SplashScreen, ShowUntilClickedWaitsOnTopAndApplicationModalForTheClick)
{
    SplashScreen about(SplashScreen::About, nullptr);
    bool visibleWhileWaiting = false;
    Qt::WindowModality modality = Qt::NonModal;
    // Set up before the wait, since showUntilClicked() does not return until the click; the timer
    // fires in the event loop that runs meanwhile.
    QTimer::singleShot(50, &about, [&] {
        visibleWhileWaiting = about.isVisible();
        modality = about.windowModality();
        press(&about);
    });
    // If the first press failed to end the wait, this one would try again after ten seconds. A
    // single-shot timer is inactive once it has fired, so isActive() tells which press ended the
    // wait.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] { press(&about); });
    safety.start(10000);
    about.showUntilClicked();
    EXPECT_TRUE(safety.isActive()); // the click ended the wait, not the safety
    EXPECT_TRUE(visibleWhileWaiting);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(about.clicked());
    EXPECT_FALSE(about.isVisible());
}

} // namespace
