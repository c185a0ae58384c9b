#include "Profiles/PressSimulatorDialogInstance.h"

#include "AppServices/SignalForwarding.h"
#include "Controller/Application.h"
#include "Controller/PressSimulatorWindow.h"

#include <QCoreApplication>
#include <QWidget>

#include <utility>

namespace {

struct Instance
{
    PressSimulatorDialogMaker maker;
    DigitalPressSimulatorDialog* dialog = nullptr;
    bool closing = false;
};

Instance& instance()
{
    static Instance theInstance;
    return theInstance;
}

} // namespace

void registerPressSimulatorDialogMaker(const PressSimulatorDialogMaker& maker)
{
    instance().maker = maker;
    // The application closes it with its last main window.
    setPressSimulatorWindowCloser([] { destroyPressSimulatorDialog(); });
}

DigitalPressSimulatorDialog* pressSimulatorDialog()
{
    Instance& the = instance();
    if (the.closing)
        return nullptr;
    if (the.dialog || !the.maker.create || !the.maker.window)
        return the.dialog;
    the.dialog = the.maker.create();
    if (!the.dialog)
        return nullptr;
    if (Application* application = Application::instance()) {
        if (the.maker.showAction)
            if (QAction* action = the.maker.showAction(the.dialog))
                application->addWindowAction(the.maker.window(the.dialog), action, 2);
    }
    // The last main window quits the event loop; the dialog goes with it.
    if (QCoreApplication* core = QCoreApplication::instance())
        sigfwd::connect(core, &QCoreApplication::aboutToQuit, the.maker.window(the.dialog),
                        [] { destroyPressSimulatorDialog(); });
    return the.dialog;
}

void destroyPressSimulatorDialog()
{
    Instance& the = instance();
    the.closing = true;
    DigitalPressSimulatorDialog* dialog = std::exchange(the.dialog, nullptr);
    if (!dialog)
        return;
    QWidget* window = the.maker.window(dialog);
    if (Application* application = Application::instance())
        application->removeWindowActions(window);
    delete window;
}
