// The output-channel dialog of the strategy editor.
#include "Strategies/InkSetDisablerDialog.h"

#include "AppServices/SignalForwarding.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/WarningWidget.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr std::size_t kBlack = 3;

bool anyPressSupportsEpm()
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    return database && database->digitalPresses() && !database->digitalPresses()->epmPresses().empty();
}

} // namespace

InkSetDisablerDialog::InkSetDisablerDialog(const boost::shared_ptr<StrategyModel>& strategy, QWidget* parent)
    : QDialog(parent), m_strategy(strategy), m_buttonBox(new QDialogButtonBox(this)),
      m_cancelButton(newPushButton(TranslatedText(std::string("CANCEL")), this)),
      m_okButton(newPushButton(TranslatedText(std::string("OK")), this)), m_epmInfoLabel(new QLabel(this)),
      m_epmWarning(new WarningWidget(this))
{
    setSizeGripEnabled(false);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::CustomizeWindowHint);
    setWindowTitle(translateToQString("SELECT OUTPUT CHANNELS"));
    if (strategy)
        m_offInks = strategy->inksForMC();

    auto* label = new QLabel(translateToQString("NO INK CHANNELS AVAILABLE TO TURN OFF"), this);
    label->setObjectName(QStringLiteral("DISABLE INKS DIALOG LABEL"));
    m_epmInfoLabel->setObjectName(QStringLiteral("EPM INFO"));
    m_epmInfoLabel->setWordWrap(true);
    m_epmInfoLabel->setText(
        translateToQString("THIS COLOR STRATEGY IS CONFIGURED FOR ENHANCED PRODUCTIVITY (EPM) MODE.")
        + QStringLiteral("\n\n")
        + translateToQString("EHANCED PRODUCTIVITY MODE (EPM) INCREASES ACTUAL PRINTING SPEED BY ELIMINATING THE BLACK "
                             "SEPARATION FROM CMYK JOBS.")
        + QStringLiteral("\n\n")
        + translateToQString("YOU WILL ONLY BE ABLE TO USE THIS COLOR STRATEGY ON DEVICES THAT SUPPORT EPM."));
    m_buttonBox->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    m_buttonBox->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setWidgetBackgroundColor(frame, Qt::white);
    auto* frameLayout = new QVBoxLayout(frame);
    const std::vector<InkModelPtr> inks = strategy ? strategy->profileInks() : std::vector<InkModelPtr>();
    for (std::size_t i = 0; i < inks.size(); ++i) {
        // Ink names are UTF-8.
        auto* box = new QCheckBox(inks[i] ? qStringFromUtf8(inks[i]->displayName()) : QString(), frame);
        if (inks[i])
            box->setIcon(QIcon(ColorObjectItem(inks[i]).smallIconPixmap()));
        box->setChecked(true);
        box->setEnabled(i >= kBlack);
        frameLayout->addWidget(box);
        m_channelCheckBoxes.push_back(box);
        const int channel = int(i);
        sigfwd::connect(box, &QCheckBox::toggled, this, [this, channel] { onChannelToggled(channel); });
    }
    if (!inks.empty())
        label->setText(translateToQString("SELECT WHICH OUTPUT CHANNELS TO USE FOR CONVERSIONS:"));
    frameLayout->addStretch();
    for (std::size_t i = 0; i < inks.size(); ++i)
        if (inks[i] && m_offInks.count(inks[i]))
            m_channelCheckBoxes[i]->setChecked(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(frame, 1);
    layout->addWidget(m_epmInfoLabel);
    layout->addWidget(m_epmWarning);
    layout->addWidget(m_buttonBox);
    m_epmInfoLabel->setVisible(m_channelCheckBoxes.size() > kBlack && !isChecked(kBlack));

    sigfwd::connect(m_okButton, &QPushButton::clicked, this, &InkSetDisablerDialog::accept);
    sigfwd::connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    updateEpmInfo();
    m_updating = false;
}

InkSetDisablerDialog::~InkSetDisablerDialog() = default;

bool InkSetDisablerDialog::isChecked(std::size_t channel) const
{
    return channel < m_channelCheckBoxes.size() && m_channelCheckBoxes[channel]->isChecked();
}

bool InkSetDisablerDialog::ask(const QString& text, const char* rejectKey, const char* acceptKey)
{
    const MessageDialogButton reject(rejectKey, QMessageBox::RejectRole);
    const MessageDialogButton acceptButton(acceptKey, QMessageBox::AcceptRole);
    MessageDialog question(this, QMessageBox::Question, translateToQString("CHROMAPLAN"), text,
                           makeButtonList(reject, acceptButton), acceptButton,
                           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    question.exec();
    return question.clickedButton() != question.findButton(reject);
}

void InkSetDisablerDialog::onChannelToggled(int channel)
{
    if (m_updating)
        return;
    m_updating = true;
    const bool black = isChecked(kBlack);
    QStringList names;
    bool after = false;
    const std::vector<InkModelPtr> inks = m_strategy ? m_strategy->profileInks() : std::vector<InkModelPtr>();
    for (std::size_t i = kBlack + 1; i < m_channelCheckBoxes.size(); ++i) {
        if (i < inks.size() && inks[i])
            names << qStringFromUtf8(inks[i]->displayName());
        after |= isChecked(i);
    }
    const QString continueText = QStringLiteral("\n\n") + translateToQString("DO YOU WANT TO CONTINUE?");
    if (channel == int(kBlack) && !black && after) {
        const QString text =
            translateToQString("WHEN THE BLACK CHANNEL IS SWITCHED OFF, THESE CHANNELS MUST ALSO BE SWITCHED OFF: %1.")
                .arg(names.join(QStringLiteral(", ")))
            + continueText;
        if (ask(text, "CANCEL", "CONTINUE"))
            for (std::size_t i = kBlack + 1; i < m_channelCheckBoxes.size(); ++i)
                m_channelCheckBoxes[i]->setChecked(false);
        else
            m_channelCheckBoxes[kBlack]->setChecked(true);
    } else if (channel > int(kBlack) && isChecked(std::size_t(channel)) && !black) {
        const QString text =
            translateToQString(
                "WHEN ONE OF THESE CHANNELS IS SWITCHED ON: %1, THE BLACK CHANNEL MUST ALSO BE SWITCHED ON.")
                .arg(names.join(QStringLiteral(", ")))
            + continueText;
        if (ask(text, "CANCEL", "CONTINUE"))
            m_channelCheckBoxes[kBlack]->setChecked(true);
        else
            m_channelCheckBoxes[std::size_t(channel)]->setChecked(false);
    }
    updateEpmInfo();
    adjustSize();
    m_updating = false;
}

void InkSetDisablerDialog::updateEpmInfo()
{
    if (m_channelCheckBoxes.size() <= kBlack)
        return;
    if (isChecked(kBlack)) {
        m_epmWarning->setWarning(QString());
        m_epmInfoLabel->setVisible(false);
        return;
    }
    if (!anyPressSupportsEpm())
        m_epmWarning->setWarning(translateToQString("CURRENTLY YOU HAVE NO DEVICES THAT SUPPORT EPM."));
    m_epmInfoLabel->setVisible(true);
}

InkSetDisablerDialog::InkSet InkSetDisablerDialog::collectSwitchedOffInks() const
{
    InkSet off;
    const std::vector<InkModelPtr> inks = m_strategy ? m_strategy->profileInks() : std::vector<InkModelPtr>();
    for (std::size_t i = kBlack; i < m_channelCheckBoxes.size() && i < inks.size(); ++i)
        if (!isChecked(i) && inks[i])
            off.insert(inks[i]);
    return off;
}

void InkSetDisablerDialog::accept()
{
    m_recalculate = true;
    m_offInks = collectSwitchedOffInks();
    const InkSet current = m_strategy ? m_strategy->inksForMC() : InkSet();
    if (m_offInks == current || !m_strategy || m_strategy->numExceptions() < 1) {
        QDialog::accept();
        return;
    }
    bool switchedOn = false, switchedOff = false;
    for (const InkModelPtr& ink : current)
        switchedOn |= !m_offInks.count(ink);
    for (const InkModelPtr& ink : m_offInks)
        switchedOff |= !current.count(ink);
    bool accepting = true;
    if (switchedOff
        && !ask(translateToQString("AN OUTPUT INK WILL BE SWITCHED OFF. ANY EXCEPTIONS WHICH CONTAIN THAT INK WILL BE "
                                   "RECALCULATED. DO YOU WANT TO CONTINUE?"),
                "CANCEL", "CONTINUE")) {
        m_offInks = current;
        accepting = false;
    }
    if (switchedOn
        && !ask(translateToQString("AN OUTPUT INK WILL BE SWITCHED ON. DO YOU WANT TO RECALCULATE THE "
                                   "CONVERSION VALUES FOR EXCEPTIONS WHICH COULD USE THAT INK?"),
                "DON'T RECALCULATE", "RECALCULATE"))
        m_recalculate = false;
    if (accepting)
        QDialog::accept();
}
