// The message dialog and its button descriptions.
#include "Widgets/MessageDialog.h"

#include "Widgets/Style.h"

#include <QAbstractButton>
#include <QPushButton>

MessageDialogButton::MessageDialogButton(const std::string& key, QMessageBox::ButtonRole role)
    : text(translate(key)), role(role), objectName(QString::fromUtf8(key.data(), qsizetype(key.size())))
{}

MessageDialogButton::MessageDialogButton(const QString& text, QMessageBox::ButtonRole role, const QString& objectName)
    : text(text), role(role), objectName(objectName)
{}

bool operator==(const MessageDialogButton& a, const MessageDialogButton& b)
{
    return a.text == b.text && a.role == b.role && a.objectName == b.objectName;
}

bool operator!=(const MessageDialogButton& a, const MessageDialogButton& b) { return !(a == b); }

std::vector<MessageDialogButton> makeButtonList1(const MessageDialogButton& a) { return {a}; }

std::vector<MessageDialogButton> makeButtonList(const MessageDialogButton& a, const MessageDialogButton& b)
{
    return {a, b};
}

std::vector<MessageDialogButton> makeButtonList3(const MessageDialogButton& a, const MessageDialogButton& b,
                                                 const MessageDialogButton& c)
{
    return {a, b, c};
}

std::vector<MessageDialogButton> makeButtonList4(const MessageDialogButton& a, const MessageDialogButton& b,
                                                 const MessageDialogButton& c, const MessageDialogButton& d)
{
    return {a, b, c, d};
}

MessageDialog::MessageDialog(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                             const std::vector<MessageDialogButton>& buttons, const MessageDialogButton& defaultButton,
                             Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, QMessageBox::NoButton, parent, flags)
{
    for (const MessageDialogButton& description : buttons) {
        QPushButton* button = addButton(description.text, description.role);
        button->setObjectName(description.objectName);
        m_ordered.append(button);
        if (description == defaultButton)
            setDefaultButton(button);
        if (description.role == QMessageBox::RejectRole)
            setEscapeButton(button);
    }
}

MessageDialog::MessageDialog(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                             Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
    if (defaultButton != QMessageBox::NoButton)
        setDefaultButton(defaultButton);
}

MessageDialog::~MessageDialog() = default;

QAbstractButton* MessageDialog::findButton(const MessageDialogButton& description) const
{
    const QList<QAbstractButton*> all = m_ordered.isEmpty() ? buttons() : m_ordered;
    for (QAbstractButton* button : all) {
        if (button->text() == description.text && button->objectName() == description.objectName)
            return button;
    }
    return nullptr;
}
