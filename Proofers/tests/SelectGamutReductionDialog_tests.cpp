/*
 * Drives the dialog that asks for one reduction per ink, and the validator behind its fields.
 * Values go in through setValues or typed keys and come back through values, which reads the
 * fields' current texts. The validator never answers Invalid; it marks a bad text as Intermediate
 * and gives a refusal to show, so the text stays in the field. The check that counts therefore
 * happens at OK, which keeps the dialog open and returns the focus to the refused field.
 */
#include "Proofers/SelectGamutReductionDialog.h"

#include "View/TranslatedTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Ink labels are told from other labels by their closing colon. The order is that of the object
// tree, not of the positions on screen.
std::vector<QString> rowLabels(const SelectGamutReductionDialog& dialog)
{
    std::vector<QString> out;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().endsWith(':'))
            out.push_back(label->text());
    return out;
}

} // namespace

TEST(SelectGamutReductionDialogTest, OffersOneInputPerInkOfTheSet)
{
    SelectGamutReductionDialog dialog(0, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "SHRINK GAMUT");
    EXPECT_EQ(rowLabels(dialog), (std::vector<QString>{"C:", "M:", "Y:", "K:"}));
    ASSERT_EQ(dialog.inputs().size(), 4u);
    for (const QLineEdit* input : dialog.inputs()) {
        EXPECT_EQ(input->text(), "3");
        EXPECT_EQ(input->minimumWidth(), 50);
    }
    EXPECT_EQ(dialog.okButton()->text(), "OK");
    EXPECT_EQ(dialog.cancelButton()->text(), "CANCEL");
    EXPECT_EQ(dialog.values(), (std::vector<double>{3, 3, 3, 3}));

    // An ink set that is not known gives a dialog without fields instead of a failure.
    SelectGamutReductionDialog unknown(12345, nullptr);
    EXPECT_TRUE(unknown.inputs().empty());
}

TEST(SelectGamutReductionDialogTest, TakesWholeNumbersOnly)
{
    // QLineEdit drops a key when the validator says Invalid, which would turn "2,5" into "25". An
    // empty text is merely unfinished, so it is Intermediate without a refusal.
    ReductionValidator validator;
    // Nothing is Invalid: a refused text is kept whole, never key by key.
    // clang-format off
    const struct { const char* text; QValidator::State state; bool word; } cases[] = {
        {"12",  QValidator::Acceptable,   false},
        {"0",   QValidator::Acceptable,   false},
        {"100", QValidator::Acceptable,   false},
        {"",    QValidator::Intermediate, false},
        {"1.5", QValidator::Intermediate, true},
        {"+3",  QValidator::Intermediate, true},
        {"1,5", QValidator::Intermediate, true},
        {".",   QValidator::Intermediate, true},
        {"150", QValidator::Intermediate, true},
        {"101", QValidator::Intermediate, true},
        {"4x",  QValidator::Intermediate, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        QString text = c.text;
        int position = text.size();
        EXPECT_EQ(validator.validate(text, position), c.state) << c.text;
        // A validator receives the text by reference and may rewrite it; this one must leave it
        // alone.
        EXPECT_EQ(text, c.text);
        // The refusal is read after validate because it belongs to the text just checked.
        EXPECT_EQ(validator.refusal().isEmpty(), !c.word) << c.text;
    }
}

TEST(SelectGamutReductionDialogTest, ReadsBackWhatWasTypedAndShowsValuesShort)
{
    SelectGamutReductionDialog dialog(0, nullptr);
    // Three values for four fields: the last field keeps its default of 3. Below, six values are
    // given and the two surplus ones are dropped.
    dialog.setValues({2.5, 3, 10});
    EXPECT_EQ(dialog.inputs()[0]->text(), "2.5");
    EXPECT_EQ(dialog.inputs()[1]->text(), "3");
    EXPECT_EQ(dialog.inputs()[2]->text(), "10");
    EXPECT_EQ(dialog.inputs()[3]->text(), "3");
    dialog.setValues({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(dialog.values(), (std::vector<double>{1, 2, 3, 4}));
    // Text the validator lets through but does not accept comes back as
    // typed; text that is no number reads as 0.
    dialog.inputs()[0]->setText("150");
    dialog.inputs()[1]->setText("");
    dialog.inputs()[2]->setText("abc");
    EXPECT_EQ(dialog.values(), (std::vector<double>{150, 0, 0, 4}));
}

TEST(SelectGamutReductionDialogTest, ShowsButtonsAndMessageOnlyWithText)
{
    SelectGamutReductionDialog dialog(0, nullptr);
    auto* layout = static_cast<QVBoxLayout*>(dialog.layout());
    dialog.setMessage(QString());
    // Until it has a text, the label exists but is not part of the layout, so indexOf gives -1.
    // The first text puts it at the top.
    EXPECT_LT(layout->indexOf(dialog.messageLabel()), 0);
    dialog.setMessage("REDUCE");
    EXPECT_EQ(layout->indexOf(dialog.messageLabel()), 0);
    EXPECT_EQ(dialog.messageLabel()->text(), "REDUCE");
    EXPECT_TRUE(dialog.messageLabel()->wordWrap());

    dialog.setOkText(QString());
    // The dialog is never shown in this test, so isVisible would be false for every button.
    // isHidden tells whether the button itself was hidden.
    EXPECT_TRUE(dialog.okButton()->isHidden());
    dialog.setOkText("APPLY REDUCTION");
    EXPECT_FALSE(dialog.okButton()->isHidden());
    EXPECT_EQ(dialog.okButton()->text(), "APPLY REDUCTION");
    dialog.setCancelText(QString());
    EXPECT_TRUE(dialog.cancelButton()->isHidden());
}

TEST(SelectGamutReductionDialogTest, AnswersOneForOkAndZeroForCancel)
{
    for (bool ok : {true, false}) {
        SelectGamutReductionDialog dialog(0, nullptr);
        // exec blocks until the dialog closes, so the click is queued beforehand and runs once the
        // dialog's event loop starts.
        QTimer::singleShot(0, [&] { (ok ? dialog.okButton() : dialog.cancelButton())->click(); });
        EXPECT_EQ(dialog.exec(), ok ? 1 : 0);
    }
}

// Typed key by key in each locale, a text with a refused character stays
// whole as typed beside its word: "2,5" is not joined into 25, "1.000" into
// 100, "4 5" into 45, "4x" into 4. OK stays open on it; the whole number
// just past each refusal is taken.
TEST(SelectGamutReductionDialogTest, KeepsARefusedTextWholeWithAWordAndStaysOpen)
{
    // The locales differ in their decimal and grouping signs: in German the comma is the decimal
    // sign and "1.000" means one thousand. The outcome must be the same in all three.
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // clang-format off
        const struct { QString typed; bool refused; double value; } cases[] = {
            {"2,5",   true,  0},   {"2.5", true, 0},  {"1.000", true, 0}, {"4 5", true, 0},
            {"4x",    true,  0},   {"+3",  true, 0},  {"101",   true, 0},
            {"4" + locale.groupSeparator() + "5", true, 0},
            {"25",    false, 25},  {"100", false, 100}, {"0", false, 0}, {"45", false, 45},
        };
        // clang-format on
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            SelectGamutReductionDialog dialog(0, nullptr);
            QLineEdit* input = dialog.inputs()[0];
            input->setLocale(locale);
            // The field hands out its validator as const, hence the cast. Field and validator each
            // have their own locale, so both are set.
            const_cast<QValidator*>(input->validator())->setLocale(locale);
            // Stays -1 as long as the dialog has not finished, which sets it apart from both
            // answers, 0 and 1.
            int result = -1;
            QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
            dialog.show();
            // Qt reports a focus widget only for an active window, and the focus checks below rely
            // on it.
            QApplication::setActiveWindow(&dialog);
            input->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), input);
            // Removes the default 3, which would otherwise stay in front of the typed text.
            input->clear();
            QToolTip::hideText();
            for (const QChar ch : c.typed) {
                // The line edit inserts the text the event carries, so the key code does not
                // matter. One event per character lets the validator see every partial text, as
                // with real typing.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(input, &press);
            }
            EXPECT_EQ(input->text(), c.typed);
            // Moving to the second field first makes the later focus check meaningful: the focus
            // can be back on the first field only if OK put it there.
            dialog.inputs()[1]->setFocus();
            EXPECT_EQ(input->text(), c.typed) << "kept when the field is left";
            dialog.okButton()->click();
            if (c.refused) {
                EXPECT_EQ(result, -1) << "closed on a refused text";
                EXPECT_EQ(QApplication::focusWidget(), input);
                EXPECT_EQ(QToolTip::text(),
                          translateToQString("NOT A WHOLE NUMBER FROM 0 TO 100: \"%1\".").arg(c.typed));
                // Digits joined across a refused character would read as 25 for "2,5" or 45 for "4
                // 5".
                EXPECT_NE(dialog.values()[0], 25);
                EXPECT_NE(dialog.values()[0], 45);
            } else {
                EXPECT_EQ(result, int(QDialog::Accepted));
                EXPECT_EQ(dialog.values()[0], c.value);
            }
        }
    }
}
