/*
 * Initialises the module twice, both times expecting success, then opens the compare tool through
 * its registered opener and expects one session, numbered 0.
 */
#include "Controller/ActionIds.h"
#include "Controller/ToolWindows.h"
#include "InkBooks/InksCompareControl.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkBooks__();

TEST(InkBooksModule, OffersTheCompareInksToolOnMainWindows)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkBooks__());
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkBooks__());
    ASSERT_TRUE(hasToolWindowOpener(ActionId::CompareInks));
    ASSERT_TRUE(openToolWindow(ActionId::CompareInks, nullptr));
    InksCompareControl* control = InksCompareControl::instance();
    ASSERT_TRUE(control);
    EXPECT_EQ(control->sessionIds(), (std::vector<int>{0}));
    InksCompareControl::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Registering a null opener and destroying the control keep this test's global state from
    // reaching later tests.
    registerToolWindowOpener(ActionId::CompareInks, nullptr);
}
