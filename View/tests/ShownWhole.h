// Whether a window shows what it holds whole, as a user reads it: its title
// in a window manager's bar, every single-line text within its label, every
// text at the height it needs without running into its neighbours, nothing
// past the window's edge, and the whole window, frame included, on the
// smallest screen the program runs on.
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace ShownWhole {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
// The least a window manager's title bar takes above a window.
inline constexpr int kTitleBarHeight = 30;
// The room a title bar's icon, buttons and margins take from the title.
inline constexpr int kTitleBarFurniture = 110;

inline QString plainTextOf(const QLabel* label)
{
    const QString text = label->text();
    if (label->textFormat() == Qt::PlainText || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

inline QString nameOf(const QWidget* w, const QWidget* window)
{
    QStringList parts;
    for (; w && w != window; w = w->parentWidget())
        parts.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return parts.join('/');
}

// The window with its frame as the platform gives it, its title bar at
// least as high as a window manager's.
inline QSize wholeSizeOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    return QSize(frame.width(), window->height() + std::max(kTitleBarHeight, frame.height() - window->height()));
}

// Each fault as "what: text (where, figures)"; empty when all shows whole.
inline QStringList faultsOf(QWidget* window)
{
    QStringList faults;
    QFont bold = window->font();
    bold.setBold(true);
    const QString title = window->windowTitle();
    const int titleNeeds = QFontMetrics(bold).horizontalAdvance(title) + kTitleBarFurniture;
    if (!title.isEmpty() && titleNeeds > window->width())
        faults << QString("title cut: %1 (%2 of %3 px)").arg(title).arg(window->width()).arg(titleNeeds);

    // The text each widget shows and the rectangle it needs, to find those
    // that run into another.
    struct Need
    {
        QWidget* widget;
        QString text;
        QRect rect;
    };
    std::vector<Need> needs;
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        const QString where = nameOf(w, window);
        QString text;
        QSize needed;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = plainTextOf(label);
            if (text.trimmed().isEmpty() || !label->pixmap().isNull())
                continue;
            const QMargins m = label->contentsMargins();
            const int frame = 2 * (label->frameWidth() + label->margin());
            if (label->wordWrap()) {
                needed = QSize(label->width(), label->heightForWidth(label->width()));
            } else {
                const QSize textSize = label->fontMetrics().size(0, text);
                needed = QSize(textSize.width() + m.left() + m.right() + frame + std::max(0, label->indent()),
                               textSize.height() + m.top() + m.bottom() + frame);
                if (needed.width() > label->width())
                    faults << QString("text cut: %1 (%2, %3 of %4 px)")
                                  .arg(text, where)
                                  .arg(label->width())
                                  .arg(needed.width());
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = QString(button->text()).remove('&');
            if (text.trimmed().isEmpty())
                continue;
            needed = button->minimumSizeHint();
            if (needed.width() > button->width())
                faults << QString("button cut: %1 (%2, %3 of %4 px)")
                              .arg(text, where)
                              .arg(button->width())
                              .arg(needed.width());
        } else {
            continue;
        }
        if (needed.height() > w->height())
            faults << QString("text squeezed: %1 (%2, %3 of %4 px high)")
                          .arg(text, where)
                          .arg(w->height())
                          .arg(needed.height());
        const QRect rect(w->mapTo(window, QPoint(0, 0)),
                         QSize(std::max(w->width(), needed.width()), std::max(w->height(), needed.height())));
        if (!inside.contains(rect))
            faults << QString("past the window's edge: %1 (%2)").arg(text, where);
        needs.push_back({w, text, rect});
    }
    for (std::size_t i = 0; i < needs.size(); ++i)
        for (std::size_t j = i + 1; j < needs.size(); ++j) {
            const Need& a = needs[i];
            const Need& b = needs[j];
            if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget) || !a.rect.intersects(b.rect))
                continue;
            faults << QString("texts overlap: %1 (%2) / %3 (%4)")
                          .arg(a.text, nameOf(a.widget, window), b.text, nameOf(b.widget, window));
        }

    const QSize whole = wholeSizeOf(window);
    if (whole.width() > kScreenWidth || whole.height() > kScreenHeight)
        faults << QString("larger than a %1 x %2 screen: %3 x %4")
                      .arg(kScreenWidth)
                      .arg(kScreenHeight)
                      .arg(whole.width())
                      .arg(whole.height());
    return faults;
}

} // namespace ShownWhole
