#include "View/tests/ShownWhole.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// What the check finds in a window of two labels placed by hand.
struct Case
{
    const char* what;
    int labelWidth;    // pixels more (+) or fewer (-) than the text needs
    int labelHeight;   // likewise
    int secondRow;     // the second label's top, less the first's needed height
    bool screenSized;  // with its frame as large as 1024 x 768, else 400 x 200
    QSize beyond;      // pixels added to that size
    const char* fault; // the start of the one fault found, or null
};

} // namespace

// Each fault is found, and the window that shows all just whole has none:
// a label exactly as wide and high as its text, a row that starts where the
// row above it ends, a window that with its frame just fills 1024 x 768.
TEST(ShownWhole, FindsWhatIsCutSqueezedOverlappingOrTooLarge)
{
    // The frame the platform gives a window, the title bar at least 30 high.
    QWidget probe;
    probe.resize(400, 200);
    probe.show();
    const QSize frame = ShownWhole::wholeSizeOf(&probe) - probe.size();
    ASSERT_GE(frame.height(), ShownWhole::kTitleBarHeight);
    const QSize screenSized = QSize(1024, 768) - frame;
    // clang-format off
    const Case cases[] = {
        {"all just whole",               0,  0,  0, false, {0, 0}, nullptr},
        {"a label a pixel narrow",      -1,  0,  0, false, {0, 0}, "text cut: Measurement"},
        {"a label a pixel low",          0, -1,  0, false, {0, 0}, "text squeezed: Measurement"},
        {"rows a pixel into each other", 0,  0, -1, false, {0, 0}, "texts overlap: Measurement"},
        {"as large as the screen",       0,  0,  0, true,  {0, 0}, nullptr},
        {"a pixel wider",                0,  0,  0, true,  {1, 0}, "larger than a 1024 x 768 screen"},
        {"a pixel higher",               0,  0,  0, true,  {0, 1}, "larger than a 1024 x 768 screen"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.setWindowTitle(QStringLiteral("T"));
        window.resize((c.screenSized ? screenSized : QSize(400, 200)) + c.beyond);
        auto* first = new QLabel(QStringLiteral("Measurement"), &window);
        auto* second = new QLabel(QStringLiteral("L: 50.0"), &window);
        const QSize needed = first->fontMetrics().size(0, first->text());
        first->setGeometry(10, 10, needed.width() + c.labelWidth, needed.height() + c.labelHeight);
        const QSize secondNeeds = second->fontMetrics().size(0, second->text());
        second->setGeometry(10, 10 + needed.height() + c.secondRow, secondNeeds.width(), secondNeeds.height());
        window.show();
        const QStringList faults = ShownWhole::faultsOf(&window);
        if (!c.fault) {
            EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
            continue;
        }
        ASSERT_EQ(faults.size(), 1) << faults.join("; ").toStdString();
        EXPECT_TRUE(faults.front().startsWith(c.fault)) << faults.front().toStdString();
    }
}

// A title the window manager's bar cannot show whole, and a button narrower
// than its text, are cut as well.
TEST(ShownWhole, FindsACutTitleAndACutButton)
{
    QWidget window;
    window.resize(200, 100);
    window.setWindowTitle(QStringLiteral("A title far too long for a window of two hundred pixels"));
    auto* button = new QPushButton(QStringLiteral("Simulate measurement"), &window);
    button->setGeometry(10, 10, button->minimumSizeHint().width() - 1, button->minimumSizeHint().height());
    window.show();
    const QStringList faults = ShownWhole::faultsOf(&window);
    ASSERT_EQ(faults.size(), 2) << faults.join("; ").toStdString();
    EXPECT_TRUE(faults[0].startsWith("title cut:")) << faults[0].toStdString();
    EXPECT_TRUE(faults[1].startsWith("button cut: Simulate measurement")) << faults[1].toStdString();
}
