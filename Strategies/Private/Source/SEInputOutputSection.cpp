// The input/output section: the strategy's profiles and output inks.
#include "Strategies/SEInputOutputSection.h"

#include "Strategies/StrategyEditorModel.h"

#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include <QFormLayout>
#include <QLabel>

namespace {

QLabel* valueLabel(QWidget* parent, const char* key)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(key));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString profileText(const ProfileModelPtr& profile)
{
    return profile ? qStringFromUtf8(profile->profileName()) : translateToQString("<NONE>");
}

} // namespace

SEInputOutputSection::SEInputOutputSection(StrategyEditorWidget* editor)
    : StrategyEditorSection(editor), m_inputProfileLabel(valueLabel(this, "INPUT PROFILE:")),
      m_outputProfileLabel(valueLabel(this, "OUTPUT PROFILE:")), m_outputInksLabel(valueLabel(this, "OUTPUT INKS:"))
{
    auto* form = new QFormLayout(this);
    form->addRow(translateToQString("INPUT PROFILE:"), m_inputProfileLabel);
    form->addRow(translateToQString("OUTPUT PROFILE:"), m_outputProfileLabel);
    form->addRow(translateToQString("OUTPUT INKS:"), m_outputInksLabel);
}

SEInputOutputSection::~SEInputOutputSection() = default;

bool SEInputOutputSection::isInputOutput() const { return true; }

std::string SEInputOutputSection::sectionTitle() const { return "INPUT/OUTPUT"; }

void SEInputOutputSection::refresh()
{
    const auto strategy = model()->strategy();
    if (!strategy)
        return;
    m_inputProfileLabel->setText(profileText(strategy->sourceProfileOrNull()));
    m_outputProfileLabel->setText(profileText(strategy->destinationProfileOrNull()));
    const std::set<InkModelPtr> off = strategy->inksForMC();
    QStringList inks;
    for (const InkModelPtr& ink : strategy->outputInks())
        if (ink && !off.count(ink))
            inks << qStringFromUtf8(ink->displayName());
    m_outputInksLabel->setText(inks.join(QStringLiteral(", ")));
}
