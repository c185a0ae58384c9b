// A simple print page's print asked for by Space, with Return pressed while
// the chart is still being sent: the tests that check that the key that
// asked for a print never cancels it, on every page that prints so.
#pragma once

#include "WizardParts/SimplePrintImplementation.h"
#include "WizardParts/tests/KeyPresses.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class Progress;

namespace KeyPresses {

struct PrintByKeys
{
    // The print widget was busy when the second key came.
    bool busyMeanwhile = false;
    // Times the print function has run, also after the call (a later key
    // that printed again would count here).
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    int prints() const { return runs->load(); }
};

// Space on the print button; the page's own print (`print`) runs only once
// Return has been pressed where the keyboard then is in the window. The
// page's print function stays the counting one afterwards.
inline PrintByKeys spaceThenReturnWhileSending(QWidget& window, SimplePrintWidget& widget,
                                               SimplePrintImplementation& implementation,
                                               std::function<void(Progress*, std::string&)> print)
{
    PrintByKeys outcome;
    auto keyed = std::make_shared<std::atomic<bool>>(false);
    implementation.setPrintFunction(
        [runs = outcome.runs, keyed, print](Progress* progress, std::string& message) {
            ++*runs;
            while (!*keyed)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            print(progress, message);
        },
        1, 1);
    QTimer::singleShot(0, [&outcome, &window, &widget, keyed] {
        outcome.busyMeanwhile = widget.busy();
        pressKeyIn(window, Qt::Key_Return);
        *keyed = true;
    });
    pressKey(widget.printButton(), Qt::Key_Space);
    return outcome;
}

} // namespace KeyPresses
