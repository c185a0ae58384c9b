// The reading of typed numbers, its validator and the number fields on it.
#include "Widgets/NumberEntry.h"

#include "Widgets/Style.h"

#include <QApplication>
#include <QKeyEvent>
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

// A sign digits are grouped with; a locale that groups with a space (a
// no-break or narrow one) is typed with any of them.
bool isGroupSign(QChar ch, const QString& group)
{
    if (group.size() != 1)
        return false;
    const QChar g = group.at(0);
    if (g.isSpace())
        return ch.isSpace();
    return ch == g;
}

// A text in a grouped form: one to three digits, then one or more groups
// of three after the group sign, then maybe the locale's decimal sign and
// digits ("1.000", "18.205", "1.000,5" in German). Such a text is refused
// whole, whatever the field's decimals: read with the group sign as a
// decimal sign it would be a thousandth of the number meant. Returns the
// text without its group signs for the word, or an empty text.
QString ungroupedForm(const QString& body, const QLocale& locale, const QString& group)
{
    const QString decimal = locale.decimalPoint();
    qsizetype i = 0;
    while (i < body.size() && body.at(i).isDigit())
        ++i;
    if (i < 1 || i > 3)
        return QString();
    QString plain = body.left(i);
    int groups = 0;
    while (i < body.size() && isGroupSign(body.at(i), group)) {
        qsizetype j = i + 1;
        while (j < body.size() && body.at(j).isDigit())
            ++j;
        if (j - i - 1 != 3)
            return QString();
        plain += body.mid(i + 1, 3);
        ++groups;
        i = j;
    }
    if (groups == 0)
        return QString();
    if (i < body.size()) {
        if (QString(body.at(i)) != decimal)
            return QString();
        for (qsizetype j = i + 1; j < body.size(); ++j)
            if (!body.at(j).isDigit())
                return QString();
        plain += body.mid(i);
    }
    return plain;
}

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
    {
        qsizetype at = 0;
        QString sign;
        if (typed.startsWith(u'-') || typed.startsWith(u'+')) {
            sign = typed.left(1);
            at = 1;
        } else if (!minus.isEmpty() && typed.startsWith(minus)) {
            sign = minus;
            at = minus.size();
        } else if (!plus.isEmpty() && typed.startsWith(plus)) {
            sign = plus;
            at = plus.size();
        }
        // The locale's own grouped form, and the form grouped with the point
        // or comma that is not its decimal sign: a dot groups thousands in
        // print where a comma is the decimal sign ("1.000" in French), a
        // comma where a point is; either sign is read as a decimal sign
        // otherwise, so "1.000" would be one where a thousand was meant.
        QString plain = ungroupedForm(typed.mid(at), locale, group);
        for (const QString& other : {QStringLiteral("."), QStringLiteral(",")})
            if (plain.isEmpty() && other != decimal && other != group)
                plain = ungroupedForm(typed.mid(at), locale, other);
        if (!plain.isEmpty())
            return refused(translate("NOT TAKEN: \"%1\" HAS A GROUP SEPARATOR. TYPE THE NUMBER WITHOUT ONE, AS IN %2.")
                               .arg(typed, sign + plain));
    }
    QString c;
    bool hasDecimalSign = false;
    int fraction = 0;
    // The zero of the digits typed: each script's digits run from its own
    // zero, and "9１" or "2٢" mixes two of them.
    char16_t zero = 0;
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
            const char16_t own = char16_t(ch.unicode() - ch.digitValue());
            if (zero != 0 && own != zero)
                return refused(
                    translate("NOT A NUMBER: \"%1\" HAS DIGITS OF TWO SCRIPTS. TYPE EVERY DIGIT IN ONE.").arg(typed));
            zero = own;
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
        // A whole-number field names what it takes, not a decimal sign.
        if (decimals == 0)
            return refused(translate("NOT A WHOLE NUMBER: \"%1\".").arg(typed));
        if (decimalSign || QString(ch) == group || ch.isSpace())
            return refused(translate("NOT A NUMBER: \"%1\". TYPE ONE DECIMAL SIGN AND NO GROUP SEPARATOR, AS IN %2.")
                               .arg(typed, example(locale)));
        return refused(
            translate("NOT A NUMBER: \"%1\". TYPE DIGITS AND ONE DECIMAL SIGN, AS IN %2.").arg(typed, example(locale)));
    }
    if (decimals == 1 && fraction > 1)
        return refused(translate("AT MOST ONE DECIMAL: \"%1\".").arg(typed));
    if (decimals > 1 && fraction > decimals)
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
    const QString before = m_refusal;
    m_refusal = r.refusal;
    if (r.state != QValidator::Invalid) {
        // The word on screen is the text's: one that reads again (by Ctrl+Z)
        // takes it back.
        if (!before.isEmpty() && QToolTip::isVisible() && QToolTip::text() == before)
            QToolTip::hideText();
        return r.state;
    }
    // One validator may serve several fields: the word goes to the one typed in.
    auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (focus && focus->validator() == this)
        showRefusal(focus, m_refusal);
    return QValidator::Intermediate;
}

void TypedNumberValidator::fixup(QString&) const {}

namespace {

// The state a spin box gives its text, and the word for it kept in refusal:
// a refused text stays as typed (Intermediate) beside its word; a text that
// reads takes the word back, so the word on screen is always the text's.
QValidator::State spinBoxState(QAbstractSpinBox* box, const TypedNumber& r, QString& refusal)
{
    const QString before = refusal;
    refusal = r.state == QValidator::Invalid ? r.refusal : QString();
    if (!refusal.isEmpty()) {
        showRefusal(box, refusal);
        return QValidator::Intermediate;
    }
    if (!before.isEmpty() && QToolTip::isVisible() && QToolTip::text() == before)
        QToolTip::hideText();
    return r.state;
}

// Return with a refused text is told and goes no further: the dialog
// around the field would otherwise close as if the old number were meant.
bool refusesReturn(QAbstractSpinBox* box, QKeyEvent* event, const QString& refusal)
{
    if (refusal.isEmpty() || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    showNumberRefusal(box, refusal);
    event->accept();
    return true;
}

} // namespace

NumberSpinBox::NumberSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

QValidator::State NumberSpinBox::validate(QString& input, int&) const
{
    if (!specialValueText().isEmpty() && input == specialValueText())
        return spinBoxState(const_cast<NumberSpinBox*>(this), TypedNumber{QValidator::Acceptable, 0.0, {}}, m_refusal);
    return spinBoxState(const_cast<NumberSpinBox*>(this),
                        inRange(readTypedNumber(bodyOf(input, prefix(), suffix()), locale(), decimals()), minimum(),
                                maximum(), locale(), decimals()),
                        m_refusal);
}

void NumberSpinBox::fixup(QString&) const {}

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
    QDoubleSpinBox::focusInEvent(event);
}

void NumberSpinBox::focusOutEvent(QFocusEvent* event)
{
    // The base shows the value again when the field is left; a refused
    // text is put back so that the old number does not look taken, and the
    // value goes back to the one the field had, not one typed on the way
    // ("4" of "4x").
    const QString typed = lineEdit()->text();
    const bool keep = !m_refusal.isEmpty();
    if (keep)
        setValue(m_valueAtFocus);
    QDoubleSpinBox::focusOutEvent(event);
    if (keep)
        lineEdit()->setText(typed);
}

void NumberSpinBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = lineEdit()->text();
    if (!m_refusal.isEmpty() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        setValue(m_valueAtFocus);
        lineEdit()->setText(typed);
    }
    if (refusesReturn(this, event, m_refusal))
        return;
    QDoubleSpinBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_valueAtFocus = value();
}

WholeNumberSpinBox::WholeNumberSpinBox(QWidget* parent) : QSpinBox(parent) {}

QValidator::State WholeNumberSpinBox::validate(QString& input, int&) const
{
    if (!specialValueText().isEmpty() && input == specialValueText())
        return spinBoxState(const_cast<WholeNumberSpinBox*>(this), TypedNumber{QValidator::Acceptable, 0.0, {}},
                            m_refusal);
    return spinBoxState(
        const_cast<WholeNumberSpinBox*>(this),
        inRange(readTypedNumber(bodyOf(input, prefix(), suffix()), locale(), 0), minimum(), maximum(), locale(), 0),
        m_refusal);
}

void WholeNumberSpinBox::fixup(QString&) const {}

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
    QSpinBox::focusInEvent(event);
}

void WholeNumberSpinBox::focusOutEvent(QFocusEvent* event)
{
    const QString typed = lineEdit()->text();
    const bool keep = !m_refusal.isEmpty();
    if (keep)
        setValue(m_valueAtFocus);
    QSpinBox::focusOutEvent(event);
    if (keep)
        lineEdit()->setText(typed);
}

void WholeNumberSpinBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = lineEdit()->text();
    if (!m_refusal.isEmpty() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        setValue(m_valueAtFocus);
        lineEdit()->setText(typed);
    }
    if (refusesReturn(this, event, m_refusal))
        return;
    QSpinBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_valueAtFocus = value();
}

QWidget* firstRefusedNumberField(QWidget* within)
{
    if (!within)
        return nullptr;
    for (QWidget* field : within->findChildren<QWidget*>()) {
        if (!field->isVisibleTo(within) || !field->isEnabled())
            continue;
        QString refusal;
        if (auto* n = dynamic_cast<NumberSpinBox*>(field))
            refusal = n->refusal();
        else if (auto* w = dynamic_cast<WholeNumberSpinBox*>(field))
            refusal = w->refusal();
        if (refusal.isEmpty())
            continue;
        field->setFocus(Qt::OtherFocusReason);
        showNumberRefusal(field, refusal);
        return field;
    }
    return nullptr;
}
