// What a number field makes of what the user types. Users type the decimal
// sign of their locale or the other one (a point on a German keyboard's
// number pad, a comma out of habit): either reads as the decimal sign, so
// "7.5" and "7,5" are seven and a half in every locale. A text in the
// locale's grouped form ("1.000" or "18.205" in German, "1,000" in the C
// form), or grouped with the point or comma that is not the locale's
// decimal sign ("1.000" in French), is refused as such, whatever the
// field's decimals, since either reading of it may be the one meant; a
// second decimal sign, a group separator elsewhere, a space, a letter or
// digits of two scripts ("9１") are refused with a word too. A number is
// never read with a sign dropped, which would move it by a factor of ten or
// a thousand.
#pragma once

#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QLocale>
#include <QSpinBox>
#include <QString>
#include <QValidator>

struct TypedNumber
{
    // Acceptable: a whole number; Intermediate: on the way to one (empty,
    // a lone sign); Invalid: never a number.
    QValidator::State state = QValidator::Invalid;
    double value = 0.0;
    // Why the text is refused (Invalid only): the word the field shows.
    QString refusal;
};

// Reads typed text in the locale. decimals < 0 allows any number of
// decimals; 0 refuses a decimal sign; more decimals than allowed are refused.
TypedNumber readTypedNumber(const QString& text, const QLocale& locale, int decimals = -1);

// The number a model or a file holds for an editor: a number as it is, text
// read in the locale (as shown) or in the C form; false when it is neither.
bool numberOfVariant(const QVariant& value, const QLocale& locale, double& out);

// Shows a refusal's word beside the field (nothing for an empty word or a
// field not shown).
void showNumberRefusal(QWidget* field, const QString& refusal);

// A line edit's validator on the reading above, with a range. Text that is
// no number is kept as typed but never acceptable; the word shows beside
// the field typed in.
class TypedNumberValidator : public QDoubleValidator
{
public:
    TypedNumberValidator(double bottom, double top, int decimals, QObject* parent = nullptr);
    State validate(QString& input, int& position) const override;
    // Leaves a refused text as typed: the base class would round "3.5" to a
    // whole "4" or drop a group separator when the field is left, making a
    // number the user never typed.
    void fixup(QString& input) const override;
    // The word for the text last validated; empty when it reads.
    QString refusal() const { return m_refusal; }

private:
    mutable QString m_refusal;
};

// Reads the text of a line edit that has a TypedNumberValidator (or any
// typed text) in the widget's locale; false when it is no number.
bool readNumberField(const QString& text, const QLocale& locale, double& out);

// A decimal number field on the reading above. Text that is no number stays
// as typed, also when the field is left, while the field shows why beside
// it; the value then goes back to the one it had when it took the focus
// (or at the last Return), never one typed on the way ("4" of "4x"), and
// Return with a refused text is told rather than passed to the dialog. refusal() is the word for
// the text shown, empty when it reads. Shown values carry no group
// separator.
class NumberSpinBox : public QDoubleSpinBox
{
public:
    explicit NumberSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    QString refusal() const { return m_refusal; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    mutable QString m_refusal;
    double m_valueAtFocus = 0.0;
};

// A whole-number field on the same terms: a decimal sign or a group
// separator is refused with a word, never dropped ("7.5" is not 75).
class WholeNumberSpinBox : public QSpinBox
{
public:
    explicit WholeNumberSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    QString refusal() const { return m_refusal; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    mutable QString m_refusal;
    int m_valueAtFocus = 0;
};

// The first shown and enabled number field under within whose text is
// refused, focused and with its word shown; null when every field reads.
// A dialog asks it before it takes its fields' values: a refused field's
// value is the one it had before, not what its text shows.
QWidget* firstRefusedNumberField(QWidget* within);
