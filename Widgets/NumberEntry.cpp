// The reading of typed numbers, its validator and the number fields on it.
#include "Widgets/NumberEntry.h"

#include "Widgets/Style.h"

#include <QApplication>
#include <QLineEdit>
#include <QPoint>
#include <QToolTip>
#include <QVariant>

namespace {

// The locale's form of seven and a half, for the refusal texts.
QString example(const QLocale& locale) { return QStringLiteral("7") + locale.decimalPoint() + QStringLiteral("5"); }

// The words are keys of the program's catalogue, looked up through the
// widgets' translator, so that a translated build shows them in its language.
TypedNumber refused(const QString& why)
{
    TypedNumber r;
    r.state = QValidator::Invalid;
    r.refusal = why;
    return r;
}

// The text of a spin box without its prefix and suffix.
QString bodyOf(const QString& text, const QString& prefix, const QString& suffix)
{
    QString body = text;
    if (!prefix.isEmpty() && body.startsWith(prefix))
        body.remove(0, prefix.size());
    if (!suffix.isEmpty() && body.endsWith(suffix))
        body.chop(suffix.size());
    return body.trimmed();
}

// A number inside the range is taken; one that more typing could bring into
// it is on the way; one past it for good is refused.
TypedNumber inRange(TypedNumber r, double bottom, double top, const QLocale& locale, int decimals)
{
    if (r.state != QValidator::Acceptable || (r.value >= bottom && r.value <= top))
        return r;
    if ((r.value > top && r.value >= 0.0) || (r.value < bottom && r.value <= 0.0)) {
        QLocale shown = locale;
        shown.setNumberOptions(QLocale::OmitGroupSeparator);
        return refused(translate("OUT OF RANGE: FROM %1 TO %2.")
                           .arg(shown.toString(bottom, 'f', decimals), shown.toString(top, 'f', decimals)));
    }
    r.state = QValidator::Intermediate;
    return r;
}

void showRefusal(QWidget* field, const QString& refusal) { showNumberRefusal(field, refusal); }

} // namespace

void showNumberRefusal(QWidget* field, const QString& refusal)
{
    if (field && !refusal.isEmpty() && field->isVisible())
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), refusal, field);
}

TypedNumber readTypedNumber(const QString& text, const QLocale& locale, int decimals)
{
    const QString typed = text.trimmed();
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    QString c;
    bool hasDecimalSign = false;
    int fraction = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar ch = typed.at(i);
        if (i == 0 && (ch == u'-' || (!minus.isEmpty() && typed.startsWith(minus)))) {
            c += u'-';
            i += (ch == u'-' ? 1 : minus.size()) - 1;
            continue;
        }
        if (i == 0 && (ch == u'+' || (!plus.isEmpty() && typed.startsWith(plus)))) {
            i += (ch == u'+' ? 1 : plus.size()) - 1;
            continue;
        }
        if (ch.isDigit()) {
            c += QChar(u'0' + ch.digitValue());
            if (hasDecimalSign)
                ++fraction;
            continue;
        }
        const bool decimalSign = ch == u'.' || ch == u',' || QString(ch) == decimal;
        if (decimalSign && !hasDecimalSign) {
            if (decimals == 0)
                return refused(translate("NOT A WHOLE NUMBER: \"%1\".").arg(typed));
            hasDecimalSign = true;
            c += u'.';
            continue;
        }
        if (decimalSign || QString(ch) == group || ch.isSpace())
            return refused(translate("NOT A NUMBER: \"%1\". TYPE ONE DECIMAL SIGN AND NO GROUP SEPARATOR, AS IN %2.")
                               .arg(typed, example(locale)));
        return refused(
            translate("NOT A NUMBER: \"%1\". TYPE DIGITS AND ONE DECIMAL SIGN, AS IN %2.").arg(typed, example(locale)));
    }
    if (decimals > 0 && fraction > decimals)
        return refused(translate("AT MOST %1 DECIMALS: \"%2\".").arg(QString::number(decimals), typed));
    TypedNumber r;
    const QString digits = QString(c).remove(u'-').remove(u'.');
    if (digits.isEmpty()) {
        r.state = QValidator::Intermediate;
        return r;
    }
    if (c.startsWith(u'.') || c.startsWith(QStringLiteral("-.")))
        c.insert(c.indexOf(u'.'), u'0');
    if (c.endsWith(u'.'))
        c += u'0';
    bool ok = false;
    r.value = QLocale::c().toDouble(c, &ok);
    if (!ok)
        return refused(translate("NOT A NUMBER: \"%1\".").arg(typed));
    r.state = QValidator::Acceptable;
    return r;
}

bool numberOfVariant(const QVariant& value, const QLocale& locale, double& out)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        TypedNumber r = readTypedNumber(value.toString(), locale);
        if (r.state != QValidator::Acceptable)
            r = readTypedNumber(value.toString(), QLocale::c());
        if (r.state != QValidator::Acceptable)
            return false;
        out = r.value;
        return true;
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (ok)
        out = v;
    return ok;
}

bool readNumberField(const QString& text, const QLocale& locale, double& out)
{
    const TypedNumber r = readTypedNumber(text, locale);
    if (r.state != QValidator::Acceptable)
        return false;
    out = r.value;
    return true;
}

TypedNumberValidator::TypedNumberValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    setNotation(QDoubleValidator::StandardNotation);
}

QValidator::State TypedNumberValidator::validate(QString& input, int&) const
{
    const TypedNumber r = inRange(readTypedNumber(input, locale(), decimals()), bottom(), top(), locale(), decimals());
    m_refusal = r.refusal;
    if (r.state != QValidator::Invalid)
        return r.state;
    // One validator may serve several fields: the word goes to the one typed in.
    auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (focus && focus->validator() == this)
        showRefusal(focus, m_refusal);
    return QValidator::Intermediate;
}

void TypedNumberValidator::fixup(QString&) const {}

NumberSpinBox::NumberSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

QValidator::State NumberSpinBox::validate(QString& input, int&) const
{
    if (!specialValueText().isEmpty() && input == specialValueText())
        return QValidator::Acceptable;
    const TypedNumber r = inRange(readTypedNumber(bodyOf(input, prefix(), suffix()), locale(), decimals()), minimum(),
                                  maximum(), locale(), decimals());
    if (r.state != QValidator::Invalid)
        return r.state;
    // Kept as typed, so the user sees what is refused beside the word.
    m_refusal = r.refusal;
    m_refusedSinceFocus = true;
    showRefusal(const_cast<NumberSpinBox*>(this), m_refusal);
    return QValidator::Intermediate;
}

void NumberSpinBox::fixup(QString& input) const
{
    if (m_refusedSinceFocus)
        input = prefix() + textFromValue(m_valueAtFocus) + suffix();
}

double NumberSpinBox::valueFromText(const QString& text) const
{
    if (!specialValueText().isEmpty() && text == specialValueText())
        return minimum();
    const TypedNumber r = readTypedNumber(bodyOf(text, prefix(), suffix()), locale(), decimals());
    return r.state == QValidator::Acceptable ? r.value : value();
}

QString NumberSpinBox::textFromValue(double value) const
{
    QLocale shown = locale();
    shown.setNumberOptions(shown.numberOptions() | QLocale::OmitGroupSeparator);
    return shown.toString(value, 'f', decimals());
}

void NumberSpinBox::focusInEvent(QFocusEvent* event)
{
    m_valueAtFocus = value();
    m_refusedSinceFocus = false;
    QDoubleSpinBox::focusInEvent(event);
}

WholeNumberSpinBox::WholeNumberSpinBox(QWidget* parent) : QSpinBox(parent) {}

QValidator::State WholeNumberSpinBox::validate(QString& input, int&) const
{
    if (!specialValueText().isEmpty() && input == specialValueText())
        return QValidator::Acceptable;
    const TypedNumber r =
        inRange(readTypedNumber(bodyOf(input, prefix(), suffix()), locale(), 0), minimum(), maximum(), locale(), 0);
    if (r.state != QValidator::Invalid)
        return r.state;
    m_refusal = r.refusal;
    m_refusedSinceFocus = true;
    showRefusal(const_cast<WholeNumberSpinBox*>(this), m_refusal);
    return QValidator::Intermediate;
}

void WholeNumberSpinBox::fixup(QString& input) const
{
    if (m_refusedSinceFocus)
        input = prefix() + textFromValue(m_valueAtFocus) + suffix();
}

int WholeNumberSpinBox::valueFromText(const QString& text) const
{
    if (!specialValueText().isEmpty() && text == specialValueText())
        return minimum();
    const TypedNumber r = readTypedNumber(bodyOf(text, prefix(), suffix()), locale(), 0);
    return r.state == QValidator::Acceptable ? int(r.value) : value();
}

QString WholeNumberSpinBox::textFromValue(int value) const
{
    QLocale shown = locale();
    shown.setNumberOptions(shown.numberOptions() | QLocale::OmitGroupSeparator);
    return shown.toString(value);
}

void WholeNumberSpinBox::focusInEvent(QFocusEvent* event)
{
    m_valueAtFocus = value();
    m_refusedSinceFocus = false;
    QSpinBox::focusInEvent(event);
}
