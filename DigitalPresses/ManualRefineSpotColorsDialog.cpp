#include "DigitalPresses/ManualRefineSpotColorsDialog.h"

#include "DigitalPresses/ManualRefineSpotConversionWidget.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSpotConversionsSummaryWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Kinds, counts and every number must agree.
bool sameValues(const ColorValues& a, const ColorValues& b) { return a.unset == b.unset && a.values == b.values; }

} // namespace

ManualRefineSpotColorsDialog::ItemList
convertSpotColorsForManualRefinement(RSCRefineSpotColorsModel* model, const boost::shared_ptr<StrategyModel>& strategy,
                                     const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    ManualRefineSpotColorsDialog::ItemList items;
    if (!strategy)
        return items;
    std::vector<double> buffer(std::size_t(std::max(strategy->numOutputInks(), 0)), 0.0);
    for (const auto& ink : inks) {
        strategy->convertSpotColor(ink, buffer, nullptr);
        items.push_back(boost::make_shared<InkRefinementModel>(model, ink, buffer));
    }
    return items;
}

ManualRefineSpotColorsDialog::ManualRefineSpotColorsDialog(const boost::shared_ptr<StrategyModel>& strategy,
                                                           const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                           QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setWindowTitle(translateToQString("REFINE SPOT COLORS"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::CustomizeWindowHint);
    auto* label = new QLabel(
        translateReplacingToQString("TO REFINE A SPOT COLOR MANUALLY, CLICK A VALUE IN THE ROW '%1' AND CHANGE IT.",
                                    {"%1", translateToQString("NEW VALUES").toStdString()}, std::string()),
        this);
    label->setObjectName(QStringLiteral("INSTRUCTION"));
    label->setWordWrap(true);
    m_summary = new RSCSpotConversionsSummaryWidget(this);
    m_conversionWidget = new ManualRefineSpotConversionWidget(m_summary);
    m_summary->setConversionWidget(m_conversionWidget);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    sigfwd::connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { accept(); });
    sigfwd::connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addSpacing(12);
    layout->addWidget(m_summary, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addStretch();
    layout->addWidget(buttons);

    m_wizardData = boost::make_shared<RSCRefineSpotColorsModel>();
    m_wizardData->setInks(inks, true, nullptr, nullptr, nullptr);
    m_wizardData->setCycleSpotColors(inks);
    m_wizardData->setStrategy(strategy, true, nullptr, nullptr, nullptr);

    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(translateToQString("CONVERTING SPOT COLORS...").toStdString());
    ItemList items;
    RSCRefineSpotColorsModel* data = m_wizardData.get();
    // The worker reads the strategy and makes the items; no widget is touched.
    runWithProgressDialog(this, &progress, std::function<void()>([&items, data, strategy, inks] {
                              items = convertSpotColorsForManualRefinement(data, strategy, inks);
                          }),
                          false, false, nullptr, 1000);
    m_items = items;
    m_summary->setSpotConversions(m_items);
}

ManualRefineSpotColorsDialog::~ManualRefineSpotColorsDialog() = default;

void ManualRefineSpotColorsDialog::accept()
{
    // Moving the current index commits and closes an open cell editor.
    m_conversionWidget->listView()->setCurrentIndex(QModelIndex());
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(m_wizardData->strategy());
    int failures = 0;
    for (const auto& item : m_items) {
        const auto solid = item ? item->solidModel() : nullptr;
        if (!solid || sameValues(solid->values(2), solid->values(0)))
            continue;
        const std::vector<double>& values = solid->values(2).values;
        if (!strategy || !strategy->setException(item->ink(), values.empty() ? nullptr : values.data(), 0, nullptr))
            ++failures;
    }
    if (failures > 0)
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("SOME OF THE EXCEPTIONS WERE NOT UPDATED"), QMessageBox::Ok);
    QDialog::accept();
}

ManualRefineSpotColorsOutcome ManualRefineSpotColorsDialog::outcome() const
{
    ManualRefineSpotColorsOutcome outcome;
    outcome.result = result();
    for (const auto& item : m_items)
        outcome.inks.push_back(item->ink());
    return outcome;
}
