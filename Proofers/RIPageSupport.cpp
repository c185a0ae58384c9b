#include "Proofers/RIPageSupport.h"

#include "Proofers/RIData.h"
#include "Proofers/RIWizard.h"
#include "Proofers/RefineInksTasks.h"

#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Models/ColorObjectFilters.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "Widgets/ScopedConnection.h"

#include <boost/make_shared.hpp>

#include <QMessageBox>

#include <algorithm>
#include <iostream>

namespace RIPageSupport {

QString translated(const char* key) { return translateToQString(key); }

QString replaced(const char* key, const std::string& value)
{
    return translateReplacingToQString(key, {"%1", value}, std::string());
}

void writeRecord(QWidget* page, RIWizard* wizard, const char* failureKey)
{
    try {
        if (!wizard->recorder())
            throw std::runtime_error("No task recorder");
        wizard->recorder()->writeRecordFile();
    } catch (const std::exception& e) {
        QMessageBox::warning(page, translated("MESSAGE"), replaced(failureKey, translated(e.what()).toStdString()),
                             QMessageBox::Ok);
    }
}

boost::shared_ptr<RefineInksRecord> recordOf(RIWizard* wizard)
{
    return wizard->recorder() ? wizard->recorder()->record() : nullptr;
}

StrategyModelPtr strategyOf(RIWizard* wizard)
{
    return boost::dynamic_pointer_cast<StrategyModel>(wizard->data()->strategy());
}

void showMappingNotes(QWidget* page, bool mapped, bool excluded)
{
    if (mapped)
        QMessageBox::information(
            page, translated("MESSAGE"),
            translated(
                "ONE OR MORE OF THE SELECTED INKS ARE MAPPED IN THE STRATEGY. THE DESTINATION INKS WILL BE REFINED."),
            QMessageBox::Ok);
    if (excluded)
        QMessageBox::information(
            page, translated("MESSAGE"),
            translated(
                "ONE OR MORE OF THE SELECTED INKS MATCH THE COLOR STRATEGY INPUT/OUTPUT INKS, THEY WERE EXCLUDED."),
            QMessageBox::Ok);
}

void makeInkEntries(RIData& data)
{
    for (const auto& ink : data.selectedInks())
        data.setInkData(ink, boost::make_shared<InkRefinementModel>(&data, ink));
}

const char* const kNoInksLeft =
    "AFTER EXCLUDING THE COLOR STATEGY INPUT/OUTPUT INKS, THERE ARE NO INKS LEFT TO REFINE.";

} // namespace RIPageSupport
