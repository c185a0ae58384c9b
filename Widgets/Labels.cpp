// Eliding label, tool label and hyperlink.
#include "Widgets/Labels.h"

#include "Widgets/LayoutHelpers.h"
#include "Widgets/WizardHistory.h"

#include "AppServices/TextUtilities.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTextOption>

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {}

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

ElidingLabel::~ElidingLabel() = default;

void ElidingLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    update();
}

void ElidingLabel::setElideFlags(int flags)
{
    m_elideFlags = flags;
    update();
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    const QFontMetrics metrics = fontMetrics();
    const QRect contents = contentsRect();
    if (metrics.horizontalAdvance(text()) > contents.width()) {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        const QString elided = metrics.elidedText(text(), m_elideMode, contents.width(), m_elideFlags);
        painter.drawText(QRectF(contents), elided, QTextOption());
        setToolTip(text());
    } else {
        QLabel::paintEvent(event);
        setToolTip(QString());
    }
}

ToolLabel::ToolLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {}

ToolLabel::ToolLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags) : QLabel(text, parent, flags) {}

ToolLabel::~ToolLabel() = default;

QString linkHtml(const QString& text, const QString& target)
{
    // With every blank escaped the target needs no quotation marks. The
    // text is what the user reads: its blanks stay blanks, not underscores.
    const std::string escapedTarget = xmlEscape(target.toUtf8().toStdString(), true);
    const std::string escapedText = xmlEscape(text.toUtf8().toStdString(), false);
    return QStringLiteral("<a href=") + QString::fromUtf8(escapedTarget.c_str()) + QStringLiteral(">")
           + QString::fromUtf8(escapedText.c_str()) + QStringLiteral("</a>");
}

namespace {

// Notes whether a dialog (a window other than the watched one) is shown
// while it lives.
class DialogShownWatch : public QObject
{
public:
    explicit DialogShownWatch(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~DialogShownWatch() override { qApp->removeEventFilter(this); }
    bool shown() const { return m_shown; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w != m_window && qobject_cast<QDialog*>(w))
                m_shown = true;
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_shown = false;
};

bool activatesLink(const QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// Marks the label's first (or, going back, last) link as Tab brings the
// focus: a Tab sent to the label moves its mark to the next link.
class LinkFocusMarker : public QObject
{
public:
    explicit LinkFocusMarker(QLabel* label) : QObject(label), m_label(label)
    {
        setObjectName(QStringLiteral("KEYBOARD LINKS"));
        label->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                // The label takes its focus first, then the mark.
                static_cast<QObject*>(m_label)->event(event);
                QKeyEvent key(QEvent::KeyPress, reason == Qt::TabFocusReason ? Qt::Key_Tab : Qt::Key_Backtab,
                              Qt::NoModifier);
                m_marking = true;
                QCoreApplication::sendEvent(m_label, &key);
                m_marking = false;
                return true;
            }
        }
        if (watched == m_label && event->type() == QEvent::FocusOut) {
            // The keyboard left: no link stays marked for a Return given
            // when the focus comes back otherwise than by Tab.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                m_label->setSelection(0, 0);
        }
        if (watched == m_label && !m_marking && !m_following && activatesLink(event))
            return followLink(event);
        if (watched == m_label && event->type() == QEvent::KeyPress && !m_marking) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool back =
                key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            if (back || (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))) {
                // The label finds its own link again from its last one (going
                // back from its only one, too): Tab would never leave it.
                const int before = m_label->selectionStart();
                m_marking = true;
                static_cast<QObject*>(m_label)->event(event);
                m_marking = false;
                const bool oneLink = m_label->text().count(QLatin1String("<a "), Qt::CaseInsensitive) <= 1;
                if (m_label->hasFocus() && (oneLink || m_label->selectionStart() == before))
                    leave(back);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A link that opened a dialog gives the keyboard, once the dialog has
    // closed, to what goes on from its place: Return would open the dialog
    // again.
    bool followLink(QEvent* event)
    {
        const QPointer<QLabel> label = m_label;
        QWidget* window = label->window();
        bool dialogShown = false;
        {
            DialogShownWatch watch(window);
            const QPointer<LinkFocusMarker> self = this;
            m_following = true;
            static_cast<QObject*>(label)->event(event);
            if (self)
                m_following = false;
            dialogShown = watch.shown();
        }
        if (label && dialogShown && label->window()->focusWidget() == label.data())
            if (QWidget* goesOn = controlThatGoesOn(label)) {
                // The link no longer looks as if it had the keyboard.
                label->setSelection(0, 0);
                goesOn->setFocus(Qt::OtherFocusReason);
            }
        return true;
    }

    // The focus to the control before (or after) the label in the Tab chain.
    void leave(bool back)
    {
        for (QWidget* w = back ? m_label->previousInFocusChain() : m_label->nextInFocusChain(); w && w != m_label;
             w = back ? w->previousInFocusChain() : w->nextInFocusChain()) {
            if (w->window() == m_label->window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
                && w->isEnabled() && !w->focusProxy()) {
                w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                return;
            }
        }
    }

    QLabel* m_label;
    bool m_marking = false;
    bool m_following = false;
};

} // namespace

void makeLinksKeyboardAccessible(QLabel* label)
{
    if (!label || label->findChild<QObject*>(QStringLiteral("KEYBOARD LINKS"), Qt::FindDirectChildrenOnly))
        return;
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    new LinkFocusMarker(label);
}

HyperLink::HyperLink(QWidget* parent, const QString& text, const QString& target)
    : QLabel(parent), m_plainText(text), m_linkHtml(linkHtml(text, target))
{
    setTextFormat(Qt::RichText);
    setText(m_linkHtml);
    makeLinksKeyboardAccessible(this);
    newEventSignaller(this, QEvent::EnabledChange, [this] { onEnabledChanged(); });
}

HyperLink::~HyperLink() = default;

void HyperLink::onEnabledChanged()
{
    if (isEnabled()) {
        setTextFormat(Qt::RichText);
        setText(m_linkHtml);
        return;
    }
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    // Shown as it is: the text is not markup.
    setTextFormat(Qt::PlainText);
    setText(m_plainText);
}
