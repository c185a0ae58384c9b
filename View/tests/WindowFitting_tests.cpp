#include "View/WindowFitting.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct FitCase
{
    const char* name;
    QRect start;     // client geometry before
    QSize content;   // what the content needs
    QRect available; // the screen area
    QSize needed;
    bool tooLarge;
    QRect end; // client geometry after
};

} // namespace

// A top-level widget that was never shown has no frame, so the client and
// the frame coincide and the expected geometries follow the rules directly.
TEST(WindowFitting, GrowsAndMovesTheWindowIntoTheAvailableArea)
{
    // clang-format off
    const FitCase cases[] = {
        {"grows in height, keeps the place", {100, 100, 800, 500}, {700, 580}, {0, 0, 1920, 1080}, {640, 580}, false, {100, 100, 800, 580}},
        {"grows both ways",                  {100, 100, 800, 500}, {1200, 580}, {0, 0, 1920, 1080}, {640, 580}, false, {100, 100, 1200, 580}},
        {"moves back in from the right",     {900, 50, 800, 500},  {1200, 580}, {0, 0, 1920, 1080}, {640, 580}, false, {0, 50, 1200, 580}},
        {"moves back in from the bottom",    {10, 700, 800, 500},  {800, 580}, {0, 0, 1920, 1080},  {640, 580}, false, {10, 0, 800, 580}},
        {"bounded by the screen",            {0, 0, 800, 500},     {1200, 900}, {0, 0, 1024, 768},  {640, 900}, true,  {0, 0, 1024, 768}},
        {"smaller content changes nothing",  {300, 200, 800, 600}, {400, 300}, {0, 0, 1920, 1080},  {640, 300}, false, {300, 200, 800, 600}},
        {"area with an offset",              {0, 0, 600, 400},     {700, 500}, {50, 30, 1000, 700}, {640, 500}, false, {50, 30, 700, 500}},
    };
    // clang-format on
    for (const FitCase& c : cases) {
        QWidget window;
        window.setGeometry(c.start);
        const WindowFit fit = fitWindowToContent(&window, c.content.width(), c.content.height(), c.available);
        EXPECT_EQ(fit.neededSize, c.needed) << c.name;
        EXPECT_EQ(fit.tooLarge, c.tooLarge) << c.name;
        EXPECT_EQ(window.geometry(), c.end) << c.name;
    }
}

// A window never shown has no frame: the room of a title bar is kept above
// it. A window larger than the area is shrunk to it; one that sticks out is
// moved back in by as much; one inside the area keeps its place.
TEST(WindowFitting, BringsAWindowWithinTheAvailableArea)
{
    QWidget probe;
    const int bar = probe.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &probe);
    ASSERT_GT(bar, 0);
    struct Case
    {
        const char* name;
        QRect start;
        QRect available;
        QRect end;
    };
    // clang-format off
    const Case cases[] = {
        {"too wide and too high",       {50, 40, 2600, 1500}, {0, 0, 1920, 1080},   {0, 0, 1920, 1080 - bar}},
        {"too wide only",               {50, 40, 2600, 700},  {0, 0, 1920, 1080},   {0, 40, 1920, 700}},
        {"too high only",               {300, 10, 900, 1200}, {0, 0, 1920, 1080},   {300, 0, 900, 1080 - bar}},
        {"area with an offset",         {0, 0, 2000, 1000},   {100, 30, 1500, 800}, {100, 30, 1500, 800 - bar}},
        {"past the right edge",         {1500, 100, 800, 400}, {0, 0, 1920, 1080},  {1120, 100, 800, 400}},
        {"past the bottom edge",        {100, 900, 800, 400}, {0, 0, 1920, 1080},   {100, 680 - bar, 800, 400}},
        {"screen-sized, offset by 16",  {16, 16, 1920, 1080 - bar}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080 - bar}},
        {"inside: keeps its place",     {900, 600, 800, 400}, {0, 0, 1920, 1080},   {900, 600, 800, 400}},
    };
    // clang-format on
    for (const Case& c : cases) {
        QWidget window;
        window.setGeometry(c.start);
        fitIntoAvailableArea(&window, c.available);
        // Never shown, the window's position is its client area's too.
        EXPECT_EQ(window.geometry(), c.end) << c.name;
    }

    // A maximised window is the window manager's to place.
    QWidget maximised;
    maximised.setGeometry(50, 40, 2600, 1500);
    maximised.setWindowState(Qt::WindowMaximized);
    fitIntoAvailableArea(&maximised, QRect(0, 0, 1920, 1080));
    EXPECT_EQ(maximised.size(), QSize(2600, 1500));
}
