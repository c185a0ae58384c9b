// The strategy combo box and information dialog of the refining wizards.
#include "WizardParts/StrategyWidgets.h"

#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

StrategyComboBox::StrategyComboBox(QWidget* parent) : QComboBox(parent) {}

StrategyComboBox::~StrategyComboBox() = default;

void StrategyComboBox::setStrategies(const std::vector<boost::shared_ptr<StrategyModel>>& strategies)
{
    QSignalBlocker blocker(this);
    clear();
    m_strategies.clear();
    for (const auto& strategy : strategies)
        if (strategy) {
            m_strategies.push_back(strategy);
            addItem(qStringFromUtf8(strategy->name()));
        }
    blocker.unblock();
    setCurrentIndex(-1);
}

boost::shared_ptr<StrategyModel> StrategyComboBox::currentStrategy() const
{
    const int index = currentIndex();
    return index >= 0 && index < int(m_strategies.size()) ? m_strategies[std::size_t(index)] : nullptr;
}

bool StrategyComboBox::setCurrentStrategy(const boost::shared_ptr<StrategyModel>& strategy)
{
    if (!strategy)
        return false;
    for (std::size_t i = 0; i < m_strategies.size(); ++i)
        if (m_strategies[i]->isSameObject(*strategy)) {
            setCurrentIndex(int(i));
            return true;
        }
    return false;
}

StrategyInfoDialog::StrategyInfoDialog(const boost::shared_ptr<StrategyModel>& strategy, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(translateToQString("COLOR STRATEGY INFO"));
    auto* form = new QFormLayout;
    if (strategy) {
        auto profileName = [](const boost::shared_ptr<ProfileModel>& profile) {
            return profile ? qStringFromUtf8(profile->name()) : QString();
        };
        form->addRow(translateToQString("NAME:"), new QLabel(qStringFromUtf8(strategy->name()), this));
        form->addRow(translateToQString("TYPE:"), new QLabel(qStringFromUtf8(strategy->typeName()), this));
        form->addRow(translateToQString("SOURCE PROFILE:"),
                     new QLabel(profileName(strategy->sourceProfileOrNull()), this));
        form->addRow(translateToQString("DESTINATION PROFILE:"),
                     new QLabel(profileName(strategy->destinationProfileOrNull()), this));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

StrategyInfoDialog::~StrategyInfoDialog() = default;
