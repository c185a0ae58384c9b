// The inline-measurement question and its installation.
#include "View/UseInlineWidget.h"
#include "AppServices/SignalForwarding.h"
#include "View/TranslatedTexts.h"

#include "Preferences/SpectroPreferences.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

UseInlineWidget::UseInlineWidget() : QDialog(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(
        translateToQString(
            "THIS DEVICE SUPPORTS INLINE MEASUREMENT. DO YOU WANT TO USE INLINE MEASUREMENT IN THIS WIZARD?"),
        this);
    question->setWordWrap(true);
    layout->addWidget(question);
    layout->addSpacing(16);
    m_dontAskAgain = new QCheckBox(translateToQString("DON'T ASK ME AGAIN"), this);
    m_dontAskAgain->setObjectName("DON'T ASK ME AGAIN");
    layout->addWidget(m_dontAskAgain);
    layout->addSpacing(16);
    layout->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    auto* inlineButton = buttons->addButton(translateToQString("INLINE"), QDialogButtonBox::YesRole);
    inlineButton->setObjectName("INLINE");
    auto* offlineButton = buttons->addButton(translateToQString("OFFLINE"), QDialogButtonBox::NoRole);
    offlineButton->setObjectName("OFFLINE");
    auto* cancelButton = buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName("CANCEL");
    layout->addWidget(buttons);

    sigfwd::connect(inlineButton, &QPushButton::clicked, this, [this] {
        m_answer = true;
        accept();
    });
    sigfwd::connect(offlineButton, &QPushButton::clicked, this, [this] {
        m_answer = false;
        accept();
    });
    sigfwd::connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

UseInlineWidget::~UseInlineWidget() = default;

bool UseInlineWidget::dontAskAgain() const { return m_dontAskAgain->isChecked(); }

bool UseInlineWidget::ask(bool* useInline, bool* dontAskAgain)
{
    if (useInline)
        *useInline = false;
    if (dontAskAgain)
        *dontAskAgain = false;
    UseInlineWidget dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (useInline)
        *useInline = dialog.answer();
    if (dontAskAgain)
        *dontAskAgain = dialog.dontAskAgain();
    return true;
}

void installUseInlineQuestion() { SpectroPreferences::setInlineQuestion(&UseInlineWidget::ask); }
