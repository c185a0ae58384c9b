// Test main for folders with Qt objects: one QApplication per test executable,
// offscreen unless the caller chose a platform (test discovery runs the
// executable without CTest's environment).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
