// The per-ink gamut reduction dialog and its input validator.
#include "Proofers/SelectGamutReductionDialog.h"

#include "AppServices/SignalForwarding.h"
#include "View/TranslatedTexts.h"
#include "Widgets/NumberEntry.h"

#include "Models/ProfileModel.h"

#include "Imported/HueCoreShared/InkSets.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReductionValidator::ReductionValidator(QObject* parent) : QDoubleValidator(0, 100, 0, parent)
{
    setNotation(QDoubleValidator::StandardNotation);
}

QValidator::State ReductionValidator::validate(QString& input, int&) const
{
    // Read whole, never key by key: a field that dropped a refused key would
    // join the digits left into a number never typed ("2,5" into 25).
    const TypedNumber r = readTypedNumber(input, locale(), 0);
    const bool reads =
        r.state == QValidator::Acceptable && r.value >= 0.0 && r.value <= 100.0 && !input.trimmed().startsWith(u'+');
    m_refusal.clear();
    if (reads)
        return Acceptable;
    if (r.state == QValidator::Intermediate && !input.contains(u'+'))
        return Intermediate;
    // A sign, a letter, a decimal or group sign or a number past 100: kept
    // as typed, never acceptable, the word beside the field typed in.
    m_refusal = translateToQString("NOT A WHOLE NUMBER FROM 0 TO 100: \"%1\".").arg(input);
    auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (focus && focus->validator() == this)
        showNumberRefusal(focus, m_refusal);
    return Intermediate;
}

void ReductionValidator::fixup(QString&) const {}

namespace {

std::vector<std::string> inkSetAbbreviations(int inkSet)
{
    std::vector<std::string> out;
    const char* letters = TIDB_GetInkAbbreviationsInInkSet(inkSet);
    for (const char* c = letters; c && *c; ++c)
        out.emplace_back(1, *c);
    return out;
}

} // namespace

SelectGamutReductionDialog::SelectGamutReductionDialog(const boost::shared_ptr<ProfileModel>& profile, QWidget* parent,
                                                       Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    build(profile ? profile->inkAbbreviations() : std::vector<std::string>());
}

SelectGamutReductionDialog::SelectGamutReductionDialog(int inkSet, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    build(inkSetAbbreviations(inkSet));
}

SelectGamutReductionDialog::~SelectGamutReductionDialog() = default;

void SelectGamutReductionDialog::build(const std::vector<std::string>& abbreviations)
{
    setWindowTitle(translateToQString("SHRINK GAMUT"));
    // Shown only once a message is set.
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->hide();
    auto* caption = new QLabel(translateToQString("REDUCTION PERCENTAGE"), this);

    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < abbreviations.size(); ++i) {
        const int row = int(i);
        grid->addWidget(
            new QLabel(QString("%1:").arg(QString::fromStdString(abbreviations[i]), 0, QChar(' ')).toUpper(), this),
            row, 1);
        auto* input = new QLineEdit("3", this);
        input->setMinimumWidth(50);
        input->setValidator(new ReductionValidator(input));
        grid->addWidget(input, row, 2);
        grid->addWidget(new QLabel("%", this), row, 3);
        m_inputs.push_back(input);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(4, 1);

    m_buttons = new QDialogButtonBox(this);
    m_ok = m_buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
    m_cancel = m_buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole);
    sigfwd::connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    sigfwd::connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(new QWidget(this));
    m_layout->addWidget(caption);
    m_layout->addLayout(grid);
    m_layout->addWidget(new QWidget(this));
    m_layout->addWidget(m_buttons, 0, Qt::AlignRight);
}

void SelectGamutReductionDialog::setValues(const std::vector<double>& values)
{
    for (std::size_t i = 0; i < values.size() && i < m_inputs.size(); ++i)
        m_inputs[i]->setText(QString::number(values[i], 'g', 6));
}

std::vector<double> SelectGamutReductionDialog::values() const
{
    std::vector<double> out;
    for (const QLineEdit* input : m_inputs) {
        // Read in the field's locale, as typed.
        double value = 0.0;
        out.push_back(readNumberField(input->text(), input->locale(), value) ? value : 0.0);
    }
    return out;
}

bool SelectGamutReductionDialog::focusRefusedInput()
{
    for (QLineEdit* input : m_inputs) {
        if (!input->isVisible() || input->hasAcceptableInput())
            continue;
        QString text = input->text();
        int position = 0;
        const auto* validator = static_cast<const ReductionValidator*>(input->validator());
        validator->validate(text, position);
        input->setFocus(Qt::OtherFocusReason);
        showNumberRefusal(input, validator->refusal().isEmpty()
                                     ? translateToQString("NOT A WHOLE NUMBER FROM 0 TO 100: \"%1\".").arg(text)
                                     : validator->refusal());
        return true;
    }
    return false;
}

void SelectGamutReductionDialog::accept()
{
    if (!focusRefusedInput())
        QDialog::accept();
}

void SelectGamutReductionDialog::setOkText(const QString& text)
{
    m_ok->setText(text);
    m_ok->setVisible(!text.isEmpty());
}

void SelectGamutReductionDialog::setCancelText(const QString& text)
{
    m_cancel->setText(text);
    m_cancel->setVisible(!text.isEmpty());
}

void SelectGamutReductionDialog::setMessage(const QString& text)
{
    if (!text.isEmpty() && m_layout->indexOf(m_message) < 0) {
        m_layout->insertWidget(0, m_message);
        m_message->show();
    }
    m_message->setText(text);
}
