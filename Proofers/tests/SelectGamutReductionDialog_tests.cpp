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

    SelectGamutReductionDialog unknown(12345, nullptr);
    EXPECT_TRUE(unknown.inputs().empty());
}

TEST(SelectGamutReductionDialogTest, TakesWholeNumbersOnly)
{
    ReductionValidator validator;
    // clang-format off
    const struct { const char* text; bool acceptable; bool invalid; } cases[] = {
        {"12",  true,  false},
        {"0",   true,  false},
        {"100", true,  false},
        {"1.5", false, true},
        {"+3",  false, true},
        {"1,5", false, true},
        {".",   false, true},
        {"150", false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        QString text = c.text;
        int position = text.size();
        const auto state = validator.validate(text, position);
        EXPECT_EQ(state == QValidator::Acceptable, c.acceptable) << c.text;
        EXPECT_EQ(state == QValidator::Invalid, c.invalid) << c.text;
    }
}

TEST(SelectGamutReductionDialogTest, ReadsBackWhatWasTypedAndShowsValuesShort)
{
    SelectGamutReductionDialog dialog(0, nullptr);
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
    EXPECT_LT(layout->indexOf(dialog.messageLabel()), 0);
    dialog.setMessage("REDUCE");
    EXPECT_EQ(layout->indexOf(dialog.messageLabel()), 0);
    EXPECT_EQ(dialog.messageLabel()->text(), "REDUCE");
    EXPECT_TRUE(dialog.messageLabel()->wordWrap());

    dialog.setOkText(QString());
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
        QTimer::singleShot(0, [&] { (ok ? dialog.okButton() : dialog.cancelButton())->click(); });
        EXPECT_EQ(dialog.exec(), ok ? 1 : 0);
    }
}

// A key the field refuses, a letter or a group separator as much as a sign,
// is refused with a word beside the field; what was typed of a number is
// read in the field's locale.
TEST(SelectGamutReductionDialogTest, RefusesEveryKeyThatIsNoDigitWithAWord)
{
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        SelectGamutReductionDialog dialog(0, nullptr);
        QLineEdit* input = dialog.inputs()[0];
        input->setLocale(locale);
        const_cast<QValidator*>(input->validator())->setLocale(locale);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        input->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), input);
        for (const QString& key : {QStringLiteral("x"), locale.groupSeparator(), QStringLiteral("+")}) {
            input->setText("4");
            QToolTip::hideText();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
            QApplication::sendEvent(input, &press);
            EXPECT_EQ(input->text(), "4") << key.toStdString();
            EXPECT_EQ(QToolTip::text(), translateToQString("NOT A WHOLE NUMBER FROM 0 TO 100: \"%1\".").arg("4" + key))
                << key.toStdString();
        }
        input->setText("12");
        EXPECT_EQ(dialog.values()[0], 12);
    }
}
