// One question for every place that measures on a proofer: the wizards'
// proofer pages and the launchers that start a wizard from a settings file.
#include "WizardParts/MeasurementModeQuestion.h"

#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ProfileModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"

#include <string>

int measurementConditionOfText(const char* text)
{
    if (!text || text[0] != 'M' || text[1] < '0' || text[1] > '3')
        return -1;
    return text[1] - '0';
}

int measurementConditionOfProfile(const boost::shared_ptr<ProfileModel>& profile)
{
    return profile ? measurementConditionOfText(profile->measurementCondition()) : -1;
}

bool confirmMeasurementModes(QWidget* parent, int profileCondition, int instrumentCondition)
{
    if (profileCondition == -1 || instrumentCondition == -1 || profileCondition == instrumentCondition)
        return true;
    const auto conditionName = [](int condition) {
        return QString::fromStdString(
            Measure::Meter::getMeasureConditionGUIName(Measure::Meter::MeasurementCondition(condition)));
    };
    const MessageDialogButton no(std::string("NO"), QMessageBox::RejectRole);
    const MessageDialogButton yes(std::string("YES"), QMessageBox::AcceptRole);
    // Each name fills exactly its own placeholder, whatever it contains.
    const QString text =
        translateToQString("THE MEASUREMENT MODES OF THE PROOFER PROFILE (%1) AND THE CONNECTED SPECTRO (%2) DON`T "
                           "MATCH. DO YOU WANT TO CONTINE?")
            .arg(conditionName(profileCondition), conditionName(instrumentCondition));
    MessageDialog box(parent, QMessageBox::Question, translateToQString("CHROMAPLAN"), text, makeButtonList(no, yes),
                      yes, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.exec();
    return box.clickedButton() && box.clickedButton() == box.findButton(yes);
}
