// The rotation selector's choices and which of them starts checked.
#include "View/RotationSelectorButton_p.h"

#include "Models/DevicePreferencesModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Widgets/Style.h"

#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int kButtonWidth = 40;

// clang-format off
const char* const kObjectNames[4] = {
    "ROTATION SELECTOR BUTTON: NO ROTATION", "ROTATION SELECTOR BUTTON: 90 DEGREES",
    "ROTATION SELECTOR BUTTON: 180 DEGREES", "ROTATION SELECTOR BUTTON: 270 DEGREES"};
const char* const kToolTips[4] = {"NO ROTATION", "ROTATE 270 DEGREES", "ROTATE 180 DEGREES", "ROTATE 90 DEGREES"};
const char* const kProoferIcons[4] = {
    ":/orientation_0.png", ":/orientation_90.png", ":/orientation_180.png", ":/orientation_270.png"};
const char* const kPressIcons[4] = {
    ":/orientation_0.png", ":/orientation_270.png", ":/orientation_180.png", ":/orientation_90.png"};
// clang-format on

int pressRotation(const DigitalPressCalibrationModel& calibration, const PrintingPreferences& preferences)
{
    const DigitalPressModelPtr press = calibration.press();
    if (!press || !press->supportsRotation())
        return 0;
    return preferences.isValid() ? preferences.rotate() : calibration.printingPreferences().rotate();
}

} // namespace

RotationSelectorButton::RotationSelectorButton(QWidget* parent, const DevicePreferencesModel& preferences)
    : PseudoSegmentedButton(parent, Qt::AlignHCenter)
{
    addChoices(kProoferIcons, preferences.rotation());
}

RotationSelectorButton::RotationSelectorButton(QWidget* parent, const DigitalPressCalibrationModel& calibration,
                                               const PrintingPreferences& preferences)
    : PseudoSegmentedButton(parent, Qt::AlignLeft)
{
    addChoices(kPressIcons, pressRotation(calibration, preferences));
}

RotationSelectorButton::~RotationSelectorButton() = default;

int RotationSelectorButton::rotationToStore() const
{
    const int checked = checkedIndex();
    return checked < 0 ? 0 : checked;
}

void RotationSelectorButton::addChoices(const char* const (&icons)[4], int checked)
{
    setButtonWidth(kButtonWidth);
    for (int i = 0; i < 4; ++i) {
        addButton(QPixmap(QString::fromLatin1(icons[i])));
        buttonAt(i)->setObjectName(QString::fromLatin1(kObjectNames[i]));
        setButtonToolTip(i, translate(kToolTips[i]));
    }
    // Exclusive only now, so that adding the buttons checks none of them.
    setExclusive(true);
    setCheckedIndex(checked);
}
