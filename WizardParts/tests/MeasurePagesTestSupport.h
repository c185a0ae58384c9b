// Measuring every page of a wizard's chart through the wizard's own
// measurement controller, as the measure pages do page by page.
#pragma once

#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ProfileModel.h"
#include "WizardParts/BlankSheetCheck.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "Widgets/tests/EventLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// Whether a prediction gives what the profile's own device-to-Lab says of
// paper and of each channel's solid, to a hundredth.
inline ::testing::AssertionResult predictsAsProfile(const blanksheet::PatchPrediction& predict,
                                                    const boost::shared_ptr<ProfileModel>& profile)
{
    if (!predict)
        return ::testing::AssertionFailure() << "no prediction";
    if (!profile || !profile->handle())
        return ::testing::AssertionFailure() << "no profile";
    const int channels = TCMS_ProcGetChannels(profile->handle());
    for (int solid = -1; solid < channels; ++solid) {
        std::vector<double> percent(std::size_t(channels), 0.0), encoded(std::size_t(channels), 1.0);
        if (solid >= 0) {
            percent[std::size_t(solid)] = 100.0;
            encoded[std::size_t(solid)] = 0.0;
        }
        double lab[3];
        if (TCMS_ProcToLAB(profile->handle(), encoded.data(), 1, lab, nullptr) != 0)
            return ::testing::AssertionFailure() << "the profile converts nothing";
        const auto predicted = predict(percent);
        if (!predicted)
            return ::testing::AssertionFailure() << "nothing predicted for channel " << solid;
        for (int k = 0; k < 3; ++k)
            if (std::abs((*predicted)[std::size_t(k)] - lab[k]) > 0.01)
                return ::testing::AssertionFailure() << "channel " << solid << ": " << (*predicted)[std::size_t(k)]
                                                     << " predicted, " << lab[k] << " by the profile";
    }
    return ::testing::AssertionSuccess();
}
