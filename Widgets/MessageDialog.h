// Questions and warnings with buttons of the program's own wording. A button
// description names its button by a translation key; the button shows the
// translation and carries the key as object name, so callers find out which
// description was clicked whatever the language.
#pragma once

#include <QMessageBox>
#include <QString>

#include <string>
#include <vector>

struct MessageDialogButton
{
    MessageDialogButton(const std::string& key, QMessageBox::ButtonRole role);
    MessageDialogButton(const QString& text, QMessageBox::ButtonRole role, const QString& objectName);

    QString text;
    QMessageBox::ButtonRole role;
    QString objectName;
};

bool operator==(const MessageDialogButton& a, const MessageDialogButton& b);
bool operator!=(const MessageDialogButton& a, const MessageDialogButton& b);

std::vector<MessageDialogButton> makeButtonList1(const MessageDialogButton& a);
std::vector<MessageDialogButton> makeButtonList(const MessageDialogButton& a, const MessageDialogButton& b);
std::vector<MessageDialogButton> makeButtonList3(const MessageDialogButton& a, const MessageDialogButton& b,
                                                 const MessageDialogButton& c);
std::vector<MessageDialogButton> makeButtonList4(const MessageDialogButton& a, const MessageDialogButton& b,
                                                 const MessageDialogButton& c, const MessageDialogButton& d);

class MessageDialog : public QMessageBox
{
public:
    // A button with the reject role becomes the escape button (the last one
    // when there are several); the description equal to defaultButton
    // becomes the default button.
    MessageDialog(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  const std::vector<MessageDialogButton>& buttons, const MessageDialogButton& defaultButton,
                  Qt::WindowFlags flags);
    MessageDialog(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                  Qt::WindowFlags flags);
    ~MessageDialog() override;

    // The first button whose text and object name match (the role is not
    // compared); null when none.
    QAbstractButton* findButton(const MessageDialogButton& description) const;

private:
    // In the order of the descriptions: the box itself lists its buttons
    // grouped by role.
    QList<QAbstractButton*> m_ordered;
};
