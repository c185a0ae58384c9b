// The editor of a colour object's free-text description in the selected-
// object view: a borderless text field with a save button that shows only
// while the user edits the focused field. It stores nothing itself; its
// owner stores the text on saveRequested and puts the stored description
// back on editingFinished.
#pragma once

#include "AppServices/Signals.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class ColorObjectDescriptionEditor : public QWidget
{
    Q_OBJECT
public:
    boost::signals2::signal<void()> saveRequested;
    boost::signals2::signal<void()> editingFinished;

    explicit ColorObjectDescriptionEditor(QWidget* parent);
    ~ColorObjectDescriptionEditor() override;

    void setText(const QString& text);
    QString text() const;
    // Also hides the save button.
    void setReadOnly(bool readOnly);

    QSize sizeHint() const override;
    // Watches the field's focus; never swallows an event.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPlainTextEdit* textField() const { return m_field; }
    QPushButton* saveButton() const { return m_button; }

private:
    void onTextChanged();
    void onSaveClicked();

    QPlainTextEdit* m_field;
    QPushButton* m_button;
    bool m_hasFocus = false;
};
