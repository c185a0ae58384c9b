// Test main for folders with Qt objects: one QApplication per test executable,
// offscreen unless the caller chose a platform (test discovery runs the
// executable without CTest's environment).
#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // As the programs keep them (AppServices/NumberLocale.h, which the test
    // programs of the folders below it cannot link): the C library's numbers
    // in the "C" form whatever the environment's locale.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
