#include "Widgets/AutoDefaultStealer.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWizard>
#include <QWizardPage>
#include <gtest/gtest.h>

namespace {

TEST(AutoDefaultStealer, TakesTheDefaultWhileTheEditHasTheFocus)
{
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* other = new QPushButton(QStringLiteral("OTHER"), &dialog);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    other->setAutoDefault(true);
    auto* stealer = new AutoDefaultStealer(&dialog);
    stealer->addWatched(edit);
    stealer->addButton(ok);
    stealer->addButton(other);

    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(edit, &in);
    EXPECT_FALSE(ok->autoDefault());
    EXPECT_FALSE(ok->isDefault());
    EXPECT_FALSE(other->autoDefault());
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_TRUE(ok->autoDefault());
    EXPECT_TRUE(ok->isDefault());
    EXPECT_TRUE(other->autoDefault());
    EXPECT_FALSE(other->isDefault());
    // Focus on another widget changes nothing.
    QCoreApplication::sendEvent(ok, &in);
    EXPECT_TRUE(ok->autoDefault());
}

TEST(AutoDefaultStealer, TakesTheWizardsNextAndFinishWhileTheEditHasTheFocus)
{
    QWizard wizard;
    auto* page = new QWizardPage;
    auto* edit = new QLineEdit(page);
    wizard.addPage(page);
    auto* next = qobject_cast<QPushButton*>(wizard.button(QWizard::NextButton));
    auto* finish = qobject_cast<QPushButton*>(wizard.button(QWizard::FinishButton));
    ASSERT_TRUE(next && finish);
    next->setAutoDefault(true);
    finish->setAutoDefault(true);
    finish->setDefault(true);
    auto* stealer = new AutoDefaultStealer(&wizard);
    stealer->setWizard(&wizard);
    stealer->addWatched(edit);

    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(edit, &in);
    EXPECT_FALSE(next->autoDefault());
    EXPECT_FALSE(finish->autoDefault());
    EXPECT_FALSE(finish->isDefault());
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_TRUE(next->autoDefault());
    EXPECT_FALSE(next->isDefault());
    EXPECT_TRUE(finish->autoDefault());
    EXPECT_TRUE(finish->isDefault());
}

} // namespace
