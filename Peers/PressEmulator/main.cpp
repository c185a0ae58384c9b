// The press emulator: plays the front end of the digital presses of the
// colour settings that the environment names, for demonstrations.
#include "Peers/PressEmulator/EmulatorWindow.h"
#include "Peers/PressEmulator/PressFrontEnd.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    pressemulator::PressFrontEnd frontEnd(pressemulator::colourSettingsFromEnvironment(),
                                          pressemulator::curveFolderFromEnvironment());
    if (!frontEnd.isOpen())
        std::cerr << "PressEmulator: " << frontEnd.openError() << '\n';
    // A front end looks into its hot folders every five seconds.
    pressemulator::EmulatorWindow window(frontEnd, 5000);
    window.show();
    return application.exec();
}
