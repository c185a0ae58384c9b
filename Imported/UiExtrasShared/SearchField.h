// A search text field with an optional menu arrow.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace UiExtras {

class SearchField : public QWidget
{
    Q_OBJECT
public:
    explicit SearchField(QWidget* parent);
    ~SearchField() override;

    void SetPlaceholderText(const QString& text);
    QString GetSearchString() const;
    // Programmatic changes do not signal SearchFieldChanged.
    void SetSearchString(const QString& text);
    void ClearSearchString();
    void SetHasMenuDropDown(bool on);
    bool HasMenuDropDown() const;
    QWidget* GetImpl() const;
    QToolButton* MenuButton() const { return m_menuButton; }

Q_SIGNALS:
    // The user edited the text.
    void SearchFieldChanged();
    // The menu arrow was pressed; the menu opens at the global position.
    void ShowMenu(const QPoint& position);

private:
    QLineEdit* m_edit;
    QToolButton* m_menuButton;
};

} // namespace UiExtras
