// Where the texts of a page are drawn: the rectangles of its visible labels,
// buttons and group titles, the pairs that cover each other and the texts
// cut at their widget's size; with the English catalogue of EnglishTexts.h,
// loaded for a test that must see the lengths the user reads.
#pragma once

#include "View/tests/EnglishTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace TextLayout {

struct TextBox
{
    QString text;
    QString path;
    QRect rect; // in the root's coordinates
};

inline QString pathOf(const QWidget* w, const QWidget* root)
{
    QStringList parts;
    for (; w && w != root; w = w->parentWidget())
        parts.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return parts.join('/');
}

inline QString shownText(const QLabel* label)
{
    const QString text = label->text();
    if (label->textFormat() == Qt::PlainText || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The rectangle a label's text takes inside the label.
inline QRect labelTextRect(const QLabel* label)
{
    const QString text = shownText(label);
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return label->fontMetrics().boundingRect(room, flags, text).intersected(label->contentsRect());
}

inline std::vector<TextBox> visibleTextBoxes(QWidget* root)
{
    std::vector<TextBox> boxes;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->width() <= 0 || w->height() <= 0)
            continue;
        const QPoint origin = w->mapTo(root, QPoint(0, 0));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (shownText(label).trimmed().isEmpty())
                continue;
            boxes.push_back({shownText(label), pathOf(w, root), labelTextRect(label).translated(origin)});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().trimmed().isEmpty())
                boxes.push_back({button->text(), pathOf(w, root), QRect(origin, w->size())});
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (box->title().isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            option.lineWidth = 1;
            option.textAlignment = box->alignment();
            const QRect title =
                box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            boxes.push_back({box->title(), pathOf(w, root), title.translated(origin)});
        }
    }
    return boxes;
}

// "a over b" for every two texts whose rectangles cover each other.
inline QStringList overlappingTexts(QWidget* root)
{
    QStringList out;
    const std::vector<TextBox> boxes = visibleTextBoxes(root);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].rect.intersects(boxes[j].rect))
                out << QString("\"%1\" (%2) over \"%3\" (%4)")
                           .arg(boxes[i].text, boxes[i].path, boxes[j].text, boxes[j].path);
    return out;
}

// Single-line labels whose text is wider than the label: cut or elided.
inline QStringList cutTexts(QWidget* root)
{
    QStringList out;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        const QString text = shownText(label);
        if (!label->isVisibleTo(root) || label->wordWrap() || text.trimmed().isEmpty() || text.contains('\n'))
            continue;
        const int room = label->contentsRect().width() - 2 * label->margin();
        const int needed = label->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            out << QString("\"%1\" (%2): %3 of %4 px").arg(text, pathOf(label, root)).arg(room).arg(needed);
    }
    return out;
}

// Labels lower than their text needs at their width, one line or wrapped:
// cut at the top or the bottom.
inline QStringList cutLines(QWidget* root)
{
    QStringList out;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        const QString text = shownText(label);
        if (!label->isVisibleTo(root) || text.trimmed().isEmpty())
            continue;
        const QRect room =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        const int needed =
            label->fontMetrics().boundingRect(QRect(0, 0, std::max(1, room.width()), 1 << 20), flags, text).height();
        if (needed > room.height())
            out << QString("\"%1\" (%2): %3 of %4 px high")
                       .arg(text, pathOf(label, root))
                       .arg(room.height())
                       .arg(needed);
    }
    return out;
}

// Check boxes, radio buttons and push buttons whose text does not fit the
// button: cut. One that wraps its text (height for width) is cut when it is
// lower than its text needs at its width.
inline QStringList cutButtons(QWidget* root)
{
    QStringList out;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(root) || button->text().trimmed().isEmpty())
            continue;
        const QString where = QString("\"%1\" (%2)").arg(button->text(), pathOf(button, root));
        if (button->hasHeightForWidth()) {
            const int needed = button->heightForWidth(button->width());
            if (needed > button->height())
                out << QString("%1: %2 of %3 px high").arg(where).arg(button->height()).arg(needed);
        } else if (button->sizeHint().width() > button->width()) {
            out << QString("%1: %2 of %3 px").arg(where).arg(button->width()).arg(button->sizeHint().width());
        }
    }
    return out;
}

// Column titles and cells of the visible lists whose text is wider than the
// column: drawn elided. The last column may stretch and is left out.
inline QStringList cutCells(QWidget* root, int maxRows = 20)
{
    QStringList out;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(root) || qobject_cast<QHeaderView*>(view) || !view->model())
            continue;
        QAbstractItemModel* model = view->model();
        const int columns = model->columnCount();
        const QString where = pathOf(view, root);
        const QFontMetrics metrics(view->font());
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        for (int column = 0; column + 1 < columns; ++column) {
            const int width = view->visualRect(model->index(0, column)).width();
            QHeaderView* header = nullptr;
            if (auto* table = qobject_cast<QTableView*>(view))
                header = table->horizontalHeader();
            else if (auto* tree = qobject_cast<QTreeView*>(view))
                header = tree->header();
            if (header && header->isVisible()) {
                const QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
                const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
                const int needed = header->fontMetrics().horizontalAdvance(title) + 2 * headerMargin;
                if (!header->isSectionHidden(column) && header->sectionSize(column) > 0
                    && needed > header->sectionSize(column))
                    out << QString("\"%1\" (%2, column title %3): %4 of %5 px")
                               .arg(title, where)
                               .arg(column)
                               .arg(header->sectionSize(column))
                               .arg(needed);
            }
            for (int row = 0; row < std::min(maxRows, model->rowCount()); ++row) {
                const QModelIndex index = model->index(row, column);
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty() || width <= 0)
                    continue;
                int needed = metrics.horizontalAdvance(text) + 2 * margin;
                if (!index.data(Qt::DecorationRole).isNull())
                    needed += view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
                if (needed > width)
                    out << QString("\"%1\" (%2, row %3, column %4): %5 of %6 px")
                               .arg(text, where)
                               .arg(row)
                               .arg(column)
                               .arg(width)
                               .arg(needed);
            }
        }
    }
    return out;
}

// Visible texts that are upper-case keys shown raw: two or more capitalised
// words and no lower-case letter (the user's names in lists are not read).
inline QStringList rawKeys(QWidget* root)
{
    QStringList out;
    const auto check = [&out](const QString& text, const QString& where) {
        int words = 0;
        bool lower = false;
        for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
            for (const QChar c : word)
                lower = lower || c.isLower();
            if (word.size() >= 2 && word.at(0).isLetter())
                ++words;
        }
        if (!lower && words >= 2)
            out << QString("\"%1\" (%2)").arg(text, where);
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root))
            continue;
        const QString where = pathOf(w, root);
        if (auto* label = qobject_cast<QLabel*>(w))
            check(shownText(label), where);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            check(QString(button->text()).remove('&'), where);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            check(box->title(), where);
        if (!w->toolTip().isEmpty())
            check(w->toolTip(), where + "[tooltip]");
    }
    return out;
}

} // namespace TextLayout
