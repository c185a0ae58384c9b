// The input/output section: the strategy's profiles and output inks.
#include "Strategies/SEInputOutputSection.h"

#include "Strategies/InkSetDisablerDialog.h"
#include "Strategies/StrategyEditorModel.h"

#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/WidgetFactories.h"
#include "Widgets/Labels.h"

#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>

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
      m_outputProfileLabel(valueLabel(this, "OUTPUT PROFILE:")), m_outputInksLabel(valueLabel(this, "OUTPUT INKS:")),
      m_turnOffLink(newHyperLink("SELECT OUTPUT CHANNELS", "SELECT OUTPUT CHANNELS", this))
{
    m_turnOffLink->setObjectName(QStringLiteral("TURN OFF CHANNELS BUTTON"));
    m_turnOffLink->setVisible(false);
    connect(m_turnOffLink, &QLabel::linkActivated, this, [this] { onTurnOffChannels(); });
    auto* form = new QFormLayout(this);
    form->addRow(translateToQString("INPUT PROFILE:"), m_inputProfileLabel);
    form->addRow(translateToQString("OUTPUT PROFILE:"), m_outputProfileLabel);
    form->addRow(translateToQString("OUTPUT INKS:"), m_outputInksLabel);
    form->addRow(QString(), m_turnOffLink);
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
    // The channels of an ICC output are the profile's own.
    const ProfileModelPtr output = strategy->destinationProfileOrNull();
    const ProfileModelPtr channelsOf = output ? output : strategy->sourceProfileOrNull();
    m_turnOffLink->setVisible(!model()->isReadOnly() && !(channelsOf && channelsOf->isICCProfile()));
}

void SEInputOutputSection::onTurnOffChannels()
{
    const auto strategy = model()->strategy();
    if (!strategy)
        return;
    InkSetDisablerDialog dialog(strategy, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const InkSetDisablerDialog::InkSet off = dialog.switchedOffInks();
    const bool recalculate = dialog.recalculateExceptions();
    if (off == strategy->inksForMC())
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(translateToQString("UPDATING OUTPUT CHANNELS FOR COLOR STRATEGY...").toStdString());
    const bool done = runWithProgressDialog(
        this, &progress, std::function<bool()>([&] { return strategy->setInksForMC(off, recalculate, &progress); }),
        false, false, nullptr, 1000);
    if (!done) {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("THERE WAS AN ERROR WHEN CHANGING THE OUTPUT CHANNELS."));
        return;
    }
    model()->strategyChanged();
    model()->setModified(true);
    refresh();
}
