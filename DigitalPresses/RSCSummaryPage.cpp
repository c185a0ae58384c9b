#include "DigitalPresses/RSCSummaryPage.h"

#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"

#include "Models/ColorObjectModel.h"
#include "Models/InkModel.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include <exception>
#include <string>

RSCSummaryPage::RSCSummaryPage(RSCRun* run) : RSCPage(run)
{
    setTitle(translateToQString("SUMMARY"));
    setNextId(-1);
    m_result = new QLabel(this);
    m_result->setWordWrap(true);
    m_strategy = new QLabel(this);
    m_strategy->setWordWrap(true);
    m_warning = new WarningWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_result);
    layout->addSpacing(16);
    layout->addWidget(m_strategy);
    layout->addWidget(m_warning);
    layout->addStretch();
}

RSCSummaryPage::~RSCSummaryPage() = default;

QString RSCSummaryPage::resultText(int refined, int onTarget, int notChecked)
{
    if (notChecked > 0)
        return translateReplacingToQString(
            "THE VALUES OF %1 OF %2 REFINED SPOT COLORS HAVE NOT BEEN PRINTED AND MEASURED SINCE THEY LAST CHANGED. "
            "PRINT AND MEASURE THEM TO CHECK THEM.",
            {"%1", std::to_string(notChecked)}, {"%2", std::to_string(refined)}, std::string());
    if (onTarget < refined)
        return translateReplacingToQString("THE REFINEMENT HAS FINISHED WITH %1 OF %2 SPOT COLORS ON TARGET.",
                                           {"%1", std::to_string(onTarget)}, {"%2", std::to_string(refined)},
                                           std::string());
    return translateToQString("CONGRATULATIONS! YOUR SPOT COLORS HAVE BEEN REFINED SUCCESSFULLY!");
}

void RSCSummaryPage::initializePage()
{
    RSCRefineSpotColorsModel* data = model();
    const auto fail = [this](const std::string& reason) {
        m_result->clear();
        m_strategy->clear();
        m_warning->setWarning(
            translateReplacingToQString("ERROR UPDATING COLOR STRATEGY (%1)", {"%1", reason}, std::string()));
    };
    if (!data)
        return;
    try {
        const auto strategy = data->strategy();
        const auto failed = data->applyRefinedConversions();
        if (!failed.empty()) {
            // The others are written and saved, but the run is not complete:
            // it is not reported as a success and the wizard is not accepted.
            std::string names;
            for (const auto& ink : failed)
                names += (names.empty() ? "" : ", ") + (ink ? ink->name() : std::string());
            fail(names);
            return;
        }
        int refined = 0, onTarget = 0, notChecked = 0;
        for (const auto& ink : data->selectedInks()) {
            const auto entry = data->inkData(ink);
            const auto solid = entry ? entry->solidModel() : nullptr;
            if (!solid || !solid->isModified())
                continue;
            ++refined;
            const SpotColorCheck check = data->spotColorCheck(ink);
            onTarget += check == MeasuredOnTarget || check == ChosenOnPrint;
            notChecked += check == NotChecked;
        }
        m_result->setText(resultText(refined, onTarget, notChecked));
        m_strategy->setText(
            translateToQString("THE COLOR STRATEGY '%s' HAS BEEN UPDATED.")
                .replace(QStringLiteral("%s"), QString::fromUtf8(strategy ? strategy->name().c_str() : "")));
        m_warning->setWarning(QString());
        if (wizard())
            wizard()->setResult(QDialog::Accepted);
    } catch (const std::exception& e) {
        fail(e.what());
    }
}
