// Description editor: the field, its save button and the focus tracking
// that decides when the button shows.
#include "View/ColorObjectDescriptionEditor.h"

#include "AppServices/SignalForwarding.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ColorObjectDescriptionEditor::ColorObjectDescriptionEditor(QWidget* parent)
    : QWidget(parent), m_field(new QPlainTextEdit(this)),
      m_button(newPushButton(TranslatedText(std::string("SAVE DESCRIPTION")), this))
{
    m_field->setFrameStyle(0);
    applyDefaultFontSize(m_field);
    // Tab goes on to the window's next control, as from any field of one
    // paragraph.
    m_field->setTabChangesFocus(true);

    m_button->setFixedHeight(20);
    m_button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Clicking the button must leave the focus in the field.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->hide();
    applyDefaultFontSize(m_button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_field);
    layout->addWidget(m_button);

    sigfwd::connect(m_field, &QPlainTextEdit::textChanged, this, &ColorObjectDescriptionEditor::onTextChanged);
    sigfwd::connect(m_button, &QPushButton::clicked, this, &ColorObjectDescriptionEditor::onSaveClicked);
    m_field->installEventFilter(this);
}

ColorObjectDescriptionEditor::~ColorObjectDescriptionEditor() { m_field->removeEventFilter(this); }

void ColorObjectDescriptionEditor::setText(const QString& text) { m_field->setPlainText(text); }

QString ColorObjectDescriptionEditor::text() const { return m_field->toPlainText(); }

void ColorObjectDescriptionEditor::setReadOnly(bool readOnly)
{
    m_field->setReadOnly(readOnly);
    // A text only to read is no stop of the Tab chain; a click still
    // reaches it, to select and copy.
    m_field->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    m_button->hide();
}

QSize ColorObjectDescriptionEditor::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    hint.setHeight(60);
    return hint;
}

bool ColorObjectDescriptionEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn) {
            m_hasFocus = true;
        } else if (event->type() == QEvent::FocusOut) {
            m_hasFocus = false;
            m_button->hide();
            editingFinished();
        }
    }
    return false;
}

void ColorObjectDescriptionEditor::onTextChanged()
{
    // Text put in by the program while the field is unfocused is no edit.
    if (m_hasFocus && !m_field->isReadOnly())
        m_button->show();
}

void ColorObjectDescriptionEditor::onSaveClicked()
{
    m_button->hide();
    saveRequested();
}
