// Measuring every page of a wizard's chart through the wizard's own
// measurement controller, as the measure pages do page by page.
#pragma once

#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "Widgets/tests/EventLoop.h"

#include <gtest/gtest.h>

// The controller's state once it has stopped measuring the page.
constexpr int kMeasureControllerIdle = 4;
// The controller's state while the instrument waits for the user's start.
constexpr int kMeasureControllerWaiting = 1;

// Each page within timeoutMs, or a failure naming the page. A simulated
// hand-held or table instrument waits for its start on each page: it is
// pressed as a user does.
inline void measureEveryPage(const MeasureChartWizardPages& pages, int timeoutMs)
{
    const auto controller = pages.imp()->controller();
    ASSERT_TRUE(controller);
    controller->activate();
    for (int page = 0; page < pages.imp()->numPages(); ++page) {
        controller->setPage(page);
        controller->start();
        if (controller->state() == kMeasureControllerWaiting)
            ASSERT_TRUE(Measure::Meter::instance()->pressSimulatedStart()) << page;
        ASSERT_TRUE(waitUntil([&] { return controller->state() == kMeasureControllerIdle; }, timeoutMs)) << page;
    }
    controller->deactivate();
}
