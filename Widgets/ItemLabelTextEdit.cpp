// The growing label editor of icon views.
#include "Widgets/ItemLabelTextEdit.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ScopedConnection.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QVBoxLayout>

ItemLabelTextEditImpl::ItemLabelTextEditImpl(QWidget* parent, const QFont& font) : QTextEdit(parent)
{
    setFont(font);
    fontMetrics.reset(new QFontMetrics(font));
    setAlignment(Qt::AlignCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(false);
}

ItemLabelTextEditImpl::~ItemLabelTextEditImpl() = default;

void ItemLabelTextEditImpl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: event->ignore(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        committed(toPlainText());
        event->ignore();
        return;
    default: QTextEdit::keyPressEvent(event);
    }
}

void ItemLabelTextEditImpl::focusOutEvent(QFocusEvent* event)
{
    if (parentWidget()) {
        QFocusEvent forwarded(QEvent::FocusOut, event->reason());
        QApplication::sendEvent(parentWidget(), &forwarded);
    }
}

void ItemLabelTextEditImpl::hideEvent(QHideEvent*)
{
    if (parentWidget()) {
        QFocusEvent forwarded(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(parentWidget(), &forwarded);
    }
}

ItemLabelTextEdit::ItemLabelTextEdit(QWidget* parent, int maxWidth, int maxHeight, int alignMode, const QFont& font)
    : QWidget(parent), maxWidth(maxWidth), maxHeight(maxHeight), alignMode(alignMode),
      editor(new ItemLabelTextEditImpl(this, font))
{
    editor->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    setFocusProxy(editor);
    sigfwd::connect(editor, &QTextEdit::textChanged, this, [this] { adjustGeometry(); });
    editor->committed.connect([this](const QString& text) { committed(text); });
}

ItemLabelTextEdit::~ItemLabelTextEdit() = default;

void ItemLabelTextEdit::setText(const QString& text)
{
    editor->setPlainText(text);
    editor->setAlignment(Qt::AlignCenter);
}

void ItemLabelTextEdit::selectAll() { editor->selectAll(); }

QString ItemLabelTextEdit::text() const { return editor->toPlainText(); }

void ItemLabelTextEdit::adjustGeometry()
{
    const QRect old = geometry();
    const int frame = editor->frameWidth();
    const QFontMetrics& metrics = editor->metrics();
    const QString content = editor->toPlainText();
    int t = metrics.boundingRect(content).width() + 2 * frame + 10;
    const QRect wrap(old.x() + 6, old.y() + 2, maxWidth - 12, maxHeight - 4);
    int h = metrics.boundingRect(wrap, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, content).height()
            + 2 * frame + 2;
    if (t > maxWidth) {
        t = maxWidth;
        h = std::min(h, maxHeight);
    }
    const int w0 = old.width();
    QRect geometry;
    if (alignMode == 0) {
        geometry = QRect(old.x(), old.y(), t, h);
    } else if (alignMode == 2) {
        // The right edge stays where it is; it runs on every keystroke, so
        // an off-by-one here would walk the editor to the left.
        geometry = QRect(old.x() + w0 - t, old.y(), t, h);
    } else {
        if ((t % 2) != (w0 % 2))
            ++t;
        geometry = QRect(old.x() - (t - w0) / 2, old.y(), t, h);
    }
    setGeometry(geometry);
}
