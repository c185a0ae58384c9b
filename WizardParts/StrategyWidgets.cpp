// The strategy combo box and the strategy information dialog.
#include "WizardParts/StrategyWidgets.h"

#include "AppServices/SignalForwarding.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemPainting.h"

#include "AppServices/InkSetNames.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StrategyComboBox::StrategyComboBox(QWidget* parent) : ColorObjectComboBox(parent)
{
    if (const auto& database = colorObjectDatabaseModel())
        setParentModel(database->strategies());
}

// The signal goes first so that no slot hears the base's teardown.
StrategyComboBox::~StrategyComboBox() { strategyChanged.disconnect_all_slots(); }

void StrategyComboBox::setStrategies(const std::vector<boost::shared_ptr<StrategyModel>>& strategies)
{
    std::vector<boost::shared_ptr<ColorObjectModel>> objects(strategies.begin(), strategies.end());
    setColorObjects(objects);
}

boost::shared_ptr<StrategyModel> StrategyComboBox::currentStrategy() const
{
    // The box lists strategies only.
    return boost::static_pointer_cast<StrategyModel>(currentColorObject());
}

bool StrategyComboBox::setCurrentStrategy(boost::shared_ptr<StrategyModel> strategy)
{
    return setCurrentColorObject(strategy);
}

void StrategyComboBox::onCurrentColorObjectChanged() { strategyChanged(currentStrategy()); }

namespace {

QString iconAndName(const boost::shared_ptr<ColorObjectModel>& object, const std::string& name)
{
    return pixmapToHtmlImage(ColorObjectItem(object).smallIconPixmap()) + QLatin1Char(' ')
           + qStringFromUtf8(name).toHtmlEscaped();
}

} // namespace

StrategyInfoDialog::StrategyInfoDialog(const boost::shared_ptr<StrategyModel>& strategy, QWidget* parent,
                                       Qt::WindowFlags flags)
    : QDialog(parent, flags), m_nameLabel(new QLabel(this)), m_kindLabel(new QLabel(this)),
      m_inkSetLabel(new QLabel(this)), m_sourceProfileLabel(new QLabel(this)),
      m_destinationProfileLabel(new QLabel(this)), m_okButton(new QPushButton(translateToQString("OK"), this))
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(translateToQString("CHROMAPLAN"));
    m_okButton->setObjectName(QStringLiteral("OK"));
    m_nameLabel->setObjectName(QStringLiteral("COLOR STRATEGY NAME:"));
    m_kindLabel->setObjectName(QStringLiteral("KIND:"));
    m_inkSetLabel->setObjectName(QStringLiteral("INK SET:"));
    m_sourceProfileLabel->setObjectName(QStringLiteral("SOURCE PROFILE:"));
    m_destinationProfileLabel->setObjectName(QStringLiteral("DESTINATION PROFILE:"));
    // Names are escaped into the rich text; "<AUTOMATIC>" must not pass for a tag.
    for (QLabel* label : {m_nameLabel, m_sourceProfileLabel, m_destinationProfileLabel})
        label->setTextFormat(Qt::RichText);
    m_kindLabel->setTextFormat(Qt::PlainText);
    m_inkSetLabel->setTextFormat(Qt::PlainText);

    auto* line = new LineWidget(this, Qt::Horizontal);
    auto* title = new QLabel(translateToQString("COLOR STRATEGY INFO"), this);
    title->setObjectName(QStringLiteral("COLOR STRATEGY INFO"));

    auto* form = new QFormLayout;
    form->addRow(title);
    form->addRow(line);
    form->addRow(translateToQString("COLOR STRATEGY NAME:"), m_nameLabel);
    form->addRow(translateToQString("KIND:"), m_kindLabel);
    form->addRow(translateToQString("INK SET:"), m_inkSetLabel);
    form->addRow(translateToQString("SOURCE PROFILE:"), m_sourceProfileLabel);
    form->addRow(translateToQString("DESTINATION PROFILE:"), m_destinationProfileLabel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addSpacing(10);
    layout->addWidget(m_okButton, 0, Qt::AlignRight);

    setStrategy(strategy);
    sigfwd::connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
}

StrategyInfoDialog::~StrategyInfoDialog() = default;

void StrategyInfoDialog::setStrategy(const boost::shared_ptr<StrategyModel>& strategy)
{
    m_strategy = strategy;
    if (!strategy)
        return;
    setWindowTitle(qStringFromUtf8(strategy->strategyName()));
    m_nameLabel->setText(iconAndName(strategy, strategy->strategyName()));
    m_kindLabel->setText(qStringFromUtf8(strategy->typeName()));
    const ProfileModelPtr source = strategy->sourceProfileOrNull();
    const ProfileModelPtr destination = strategy->destinationProfileOrNull();
    m_inkSetLabel->setText(qStringFromUtf8(inkSetName(strategy->strategyInkSetNumber(), 1)));
    if (source)
        m_sourceProfileLabel->setText(iconAndName(source, source->profileName()));
    else if (destination)
        m_sourceProfileLabel->setText(translateToQString("<AUTOMATIC>").toHtmlEscaped());
    else
        m_sourceProfileLabel->setText(QStringLiteral("?"));
    m_destinationProfileLabel->setText(destination ? iconAndName(destination, destination->profileName())
                                                   : QStringLiteral("?"));
}
