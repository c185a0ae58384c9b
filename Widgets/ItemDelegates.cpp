// Painting and editing of list and tree cells.
#include "Widgets/ItemDelegates.h"

#include "AppServices/PostedCalls.h"
#include "AppServices/SignalForwarding.h"
#include "Widgets/BorderLines.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemQtModelBase.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/RevertingLineEdit.h"
#include "Widgets/Style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QToolTip>

#include <functional>

namespace {

// Properties of a number editor: its value is not the model's yet, and the
// delegate is the one setting it.
constexpr const char* kValueUnread = "numberEditorValueUnread";
constexpr const char* kSettingEditorData = "numberEditorSettingData";
constexpr const char* kWritingModel = "numberEditorWritingModel";

ItemQtModelBase* switchesOf(const QModelIndex& index)
{
    return dynamic_cast<ItemQtModelBase*>(const_cast<QAbstractItemModel*>(index.model()));
}

int centredOffset(int extent, int size) { return static_cast<int>(extent / 2.0 - size / 2.0); }

QEvent::Type probeEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

StyledItemDelegate::StyledItemDelegate(QAbstractItemView* owner) : QStyledItemDelegate(owner), owner_(owner)
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        sigfwd::connect(app, &QApplication::focusChanged, this,
                        [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
}

StyledItemDelegate::~StyledItemDelegate() = default;

void StyledItemDelegate::setRepaintTimer(bool on, int intervalMs)
{
    repaintTimer.reset();
    if (!on)
        return;
    repaintTimer = std::make_unique<QTimer>();
    sigfwd::connect(repaintTimer.get(), &QTimer::timeout, this, [this] { repaintTick(); });
    repaintTimer->start(intervalMs);
}

void StyledItemDelegate::onRepaintTick() {}

void StyledItemDelegate::repaintTick()
{
    // A delegate made without a view has nothing to repaint.
    QAbstractItemModel* model = owner_ ? owner_->model() : nullptr;
    if (!model || !owner_->isVisible() || model->rowCount() < 1 || model->columnCount() < 1)
        return;
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (owner_->itemDelegateForColumn(c) == this) {
            column = c;
            break;
        }
    }
    if (column < 0)
        return;
    onRepaintTick();
    const QRect area = owner_->viewport()->rect();
    QModelIndex first = owner_->indexAt(area.topLeft() + QPoint(1, 1));
    if (!first.isValid())
        first = model->index(0, 0);
    QModelIndex last = owner_->indexAt(area.bottomRight() - QPoint(1, 1));
    if (!last.isValid())
        last = model->index(model->rowCount() - 1, model->columnCount() - 1);
    if (column < first.column() || column > last.column())
        return;
    const QRect top = owner_->visualRect(model->index(first.row(), column));
    const QRect bottom = owner_->visualRect(model->index(last.row(), column));
    owner_->viewport()->update(QRect(top.topLeft(), QPoint(top.right(), bottom.bottom() - 1)));
}

void StyledItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    if (hideFocusRect_)
        copy.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, copy, index);
}

QWidget* StyledItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return new RevertingLineEdit(parent);
}

bool StyledItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (event->type() == probeEventType()) {
        probed_ = true;
        return true;
    }
    if (!editor || (commitOnClose_ && moveOnTab_))
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            if (commitOnClose_)
                Q_EMIT commitData(editor);
            const EndEditHint hint = !moveOnTab_ ? NoHint : (key == Qt::Key_Tab ? EditNextItem : EditPreviousItem);
            Q_EMIT closeEditor(editor, hint);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
    if (event->type() == QEvent::FocusOut || (event->type() == QEvent::Hide && editor->isWindow())) {
        QWidget* focus = QApplication::focusWidget();
        if (editor->isActiveWindow() && focus == editor)
            return QStyledItemDelegate::eventFilter(object, event);
        for (QWidget* w = focus; w; w = w->parentWidget())
            if (w == editor)
                return false;
        endEdit(editor);
        return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void StyledItemDelegate::focusMoved(QWidget* old, QWidget* now)
{
    if (!old)
        return;
    // The editor's own focus loss reaches the filter; here only its fields count.
    QWidget* editor = nullptr;
    for (QWidget* w = old->parentWidget(); w && !editor; w = w->parentWidget())
        if (filters(w))
            editor = w;
    // A hidden editor is already being closed.
    if (!editor || !editor->isVisible())
        return;
    // A popup the editor opened (a combo box's list) has the editor among its parents.
    for (QWidget* w = now; w; w = w->parentWidget())
        if (w == editor)
            return;
    endEdit(editor);
}

bool StyledItemDelegate::filters(QWidget* widget)
{
    probed_ = false;
    QEvent probe(probeEventType());
    QCoreApplication::sendEvent(widget, &probe);
    return probed_;
}

void StyledItemDelegate::endEdit(QWidget* editor)
{
    if (commitOnClose_)
        Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, NoHint);
}

void StyledItemDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    if (ItemQtModelBase* model = switchesOf(index)) {
        model->setSuppressText(true);
        StyledItemDelegate::paint(painter, option, index);
        model->setSuppressText(false);
        return;
    }
    painter->fillRect(option.rect, backgroundBrush(option, index));
}

void StyledItemDelegate::paintInRect(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                     const QRect& rect) const
{
    QStyleOptionViewItem copy(option);
    copy.rect = rect;
    StyledItemDelegate::paint(painter, copy, index);
}

QBrush StyledItemDelegate::backgroundBrush(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    if (!selected) {
        QStyleOptionViewItem filled(option);
        initStyleOption(&filled, index);
        if (filled.backgroundBrush.style() != Qt::NoBrush)
            return filled.backgroundBrush;
    }
    QPalette::ColorGroup group = QPalette::Disabled;
    if (owner_->isEnabled())
        group = owner_->hasFocus() ? QPalette::Active : QPalette::Inactive;
    QPalette::ColorRole role = QPalette::Base;
    if (selected)
        role = QPalette::Highlight;
    else if (index.row() % 2 == 1 && owner_->alternatingRowColors())
        role = QPalette::AlternateBase;
    return owner_->palette().brush(group, role);
}

QColor StyledItemDelegate::textColor(const QStyleOptionViewItem& option) const
{
    QPalette::ColorGroup group = QPalette::Inactive;
    if (!(option.state & QStyle::State_Enabled))
        group = QPalette::Disabled;
    else if (option.state & QStyle::State_Active)
        group = QPalette::Active;
    const QPalette::ColorRole role =
        (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    return option.palette.color(group, role);
}

BaseItemDelegate::BaseItemDelegate(QAbstractItemView* owner) : StyledItemDelegate(owner) {}

void BaseItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    StyledItemDelegate::paint(painter, option, index);
    paintLines(painter, option, index);
}

void BaseItemDelegate::paintLines(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    drawBorderLines(painter, option.rect, index.data(BorderLinesRole).toInt());
}

QSize BaseItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int lines = index.data(BorderLinesRole).toInt();
    if (lines & 1)
        size.rheight() += 1;
    if (lines & 2)
        size.rheight() += 1;
    return size;
}

AlignedIconItemDelegate::AlignedIconItemDelegate(QAbstractItemView* owner, int alignment)
    : BaseItemDelegate(owner), alignment(alignment)
{}

void AlignedIconItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    StyledItemDelegate::paint(painter, option, index);
    paintLines(painter, option, index);
    const QPixmap picture = pixmap(index);
    if (!picture.isNull()) {
        const QRect& r = option.rect;
        painter->setClipRect(r, Qt::ReplaceClip);
        const int y = r.top() + centredOffset(r.height(), picture.height());
        int x = r.left() + 4;
        if (alignment == 1)
            x = r.left() + centredOffset(r.width(), picture.width());
        else if (alignment == 2)
            x = r.right() - picture.width() - 4;
        painter->drawPixmap(x, y, picture);
        painter->setClipping(false);
    }
    paintLines(painter, option, index);
}

ColumnItemDelegate::ColumnItemDelegate(QAbstractItemView* owner) : BaseItemDelegate(owner) {}

int ColumnItemDelegate::leftWidth(const QStyleOptionViewItem&, const QModelIndex&) const { return 0; }

int ColumnItemDelegate::rightWidth(const QStyleOptionViewItem&, const QModelIndex&) const { return 0; }

void ColumnItemDelegate::paintLeft(QPainter*, const QStyleOptionViewItem&, const QModelIndex&, const QRect&) const {}

void ColumnItemDelegate::paintMiddle(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                     const QRect& rect) const
{
    paintInRect(painter, option, index, rect);
}

void ColumnItemDelegate::paintRight(QPainter*, const QStyleOptionViewItem&, const QModelIndex&, const QRect&) const {}

void ColumnItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect& r = option.rect;
    const bool saved = painter->hasClipping();
    if (saved) {
        painter->save();
        painter->setClipRect(r, Qt::ReplaceClip);
    }
    paintCell(painter, option, index);
    const int width = r.width();
    const int left = std::min(width, leftWidth(option, index));
    if (left > 0)
        paintLeft(painter, option, index, QRect(QPoint(r.left(), r.top()), QPoint(r.left() + left - 1, r.bottom())));
    const int remaining = width - left;
    const int right = std::min(remaining, rightWidth(option, index));
    if (right > 0)
        paintRight(painter, option, index,
                   QRect(QPoint(r.right() - right, r.top()), QPoint(r.right() - 1, r.bottom())));
    if (remaining - right > 0)
        paintMiddle(
            painter, option, index,
            QRect(QPoint(r.left() + left, r.top()), QPoint(r.left() + left + remaining - right - 1, r.bottom())));
    paintLines(painter, option, index);
    if (saved)
        painter->restore();
}

void ColumnItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    const int left = leftWidth(option, index);
    const int right = rightWidth(option, index);
    if (left + right < editor->width())
        editor->setGeometry(editor->geometry().adjusted(left, 0, -right, 0));
    owner()->update(index);
}

DoubleIconItemDelegate::DoubleIconItemDelegate(QAbstractItemView* owner, ColumnDelegate* column)
    : ColumnItemDelegate(owner), column(column)
{}

QPixmap DoubleIconItemDelegate::leftPixmap(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return column ? column->data(index, Qt::DecorationRole).value<QPixmap>() : QPixmap();
}

QPixmap DoubleIconItemDelegate::rightPixmap(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return column ? column->data(index, RightPixmapRole).value<QPixmap>() : QPixmap();
}

int DoubleIconItemDelegate::leftWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPixmap p = leftPixmap(option, index);
    return p.isNull() ? 0 : p.width() + 8;
}

int DoubleIconItemDelegate::rightWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPixmap p = rightPixmap(option, index);
    return p.isNull() ? 0 : p.width() + 8;
}

void DoubleIconItemDelegate::paintLeft(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                       const QRect& rect) const
{
    const QPixmap p = leftPixmap(option, index);
    painter->drawPixmap(rect.left() + 4, rect.top() + centredOffset(rect.height(), p.height()), p);
}

void DoubleIconItemDelegate::paintRight(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                        const QRect& rect) const
{
    const QPixmap p = rightPixmap(option, index);
    painter->drawPixmap(rect.right() - p.width() - 4, rect.top() + centredOffset(rect.height(), p.height()), p);
}

void DoubleIconItemDelegate::paintMiddle(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index, const QRect& rect) const
{
    ItemQtModelBase* model = switchesOf(index);
    if (model)
        model->setSuppressDecoration(true);
    paintInRect(painter, option, index, rect);
    if (model)
        model->setSuppressDecoration(false);
}

DoubleSpinBoxItemDelegate::DoubleSpinBoxItemDelegate(QAbstractItemView* owner, const Configure& configure,
                                                     bool fillCell)
    : BaseItemDelegate(owner), configure(configure), fillCell(fillCell)
{
    setCommitOnClose(true);
}

void DoubleSpinBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    paintCell(painter, option, index);
    QRect rect = option.rect;
    if (fillCell)
        rect.setRight(rect.right() - 18);
    paintInRect(painter, option, index, rect);
    paintLines(painter, option, index);
}

namespace {

// Why a cell's number editor cannot take its text: the number field's
// refusal, or that it holds no number (emptied, a sign alone); empty when
// the text reads.
QString cellRefusal(const QDoubleSpinBox* box)
{
    if (!box)
        return QString();
    if (const auto* number = dynamic_cast<const NumberSpinBox*>(box); number && !number->refusal().isEmpty())
        return number->refusal();
    // Emptied, or a sign alone: the cell would silently keep its number.
    if (readTypedNumber(box->cleanText(), box->locale(), box->decimals()).state != QValidator::Acceptable)
        return translate("NO NUMBER TYPED: THE CELL KEEPS ITS VALUE.");
    return QString();
}

// Shows the word beside the editor's cell, where it stays once the editor
// is gone: once the key that ends the edit has moved the focus, which hides
// any tool tip shown before.
void tellBesideCell(const QWidget* editor, const QString& word)
{
    QWidget* cells = editor ? editor->parentWidget() : nullptr;
    if (!cells || !cells->isVisible() || word.isEmpty())
        return;
    const QPoint at = cells->mapToGlobal(editor->geometry().bottomLeft());
    QToolTip::showText(at, word, cells);
    sigfwd::singleShot(0, cells, [cells, at, word] {
        if (cells->isVisible())
            QToolTip::showText(at, word, cells);
    });
}

// The cell's editor knows whether a change of its value comes from typing:
// a typed text is taken when the editor closes, so that nothing follows a
// text on its way to one refused ("4" of "4x"), nor one Escape cancels.
// An editor closed without a commit (the list views drop an open editor's
// data when the current cell moves) writes a typed value as it hides,
// unless Escape cancelled it or its text is refused or holds no number,
// which is then told.
class CellSpinBox : public DoubleSpinBox
{
public:
    using DoubleSpinBox::DoubleSpinBox;
    bool typing() const { return m_typing; }
    // Whether the user changed the text since the editor opened.
    bool edited() const { return m_edited; }
    void setPending(bool pending) { m_pending = pending; }
    void cancel() { m_cancelled = true; }
    std::function<void()> writePending;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        const bool step = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        m_typing = !step;
        const QString before = text();
        DoubleSpinBox::keyPressEvent(event);
        if (text() != before) {
            m_edited = true;
            m_leftWord.clear();
        }
        m_typing = false;
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        m_typing = true;
        DoubleSpinBox::inputMethodEvent(event);
        m_edited = true;
        m_leftWord.clear();
        m_typing = false;
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        // Left emptied, the field shows its last number again, which may be
        // one passed on the way ("1" of "1.6" cleared): that is no edit.
        if (m_edited && !m_cancelled && m_leftWord.isEmpty())
            m_leftWord = cellRefusal(this);
        DoubleSpinBox::focusOutEvent(event);
    }
    void hideEvent(QHideEvent* event) override
    {
        QString word = m_leftWord;
        if (word.isEmpty() && m_edited && !m_cancelled)
            word = cellRefusal(this);
        const bool write = m_pending && !m_cancelled && word.isEmpty() && writePending;
        m_pending = false;
        if (write)
            writePending();
        else if (!word.isEmpty())
            tellBesideCell(this, word);
        DoubleSpinBox::hideEvent(event);
    }

private:
    bool m_typing = false;
    bool m_edited = false;
    bool m_pending = false;
    bool m_cancelled = false;
    QString m_leftWord;
};

} // namespace

QWidget* DoubleSpinBoxItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new CellSpinBox(parent);
    if (configure)
        configure(editor);
    editor->setAutoFillBackground(true);
    // A value the editor did not read stays the model's until the user
    // gives one: the spin box's own value (its minimum) is no edit.
    editor->setProperty(kValueUnread, true);
    sigfwd::connect(editor, &QDoubleSpinBox::valueChanged, editor, [editor] {
        if (!editor->property(kSettingEditorData).toBool())
            editor->setProperty(kValueUnread, false);
    });
    if (commitOnValueChange_) {
        // Every step (arrow keys, wheel, the buttons) reaches the model at
        // once; typed text when the editor closes.
        auto* self = const_cast<DoubleSpinBoxItemDelegate*>(this);
        sigfwd::connect(editor, &QDoubleSpinBox::valueChanged, self, [self, editor] {
            if (editor->property(kValueUnread).toBool() || editor->property(kSettingEditorData).toBool())
                return;
            if (editor->typing())
                editor->setPending(true);
            else
                Q_EMIT self->commitData(editor);
        });
    }
    return editor;
}

void DoubleSpinBoxItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QDoubleSpinBox*>(editor);
    // The view hands a cell's change back to its open editor, also the
    // change the editor itself wrote: that one leaves the text as typed.
    if (!box || box->property(kWritingModel).toBool())
        return;
    // Models hand their numbers as numbers or as the text they show, which
    // is in the user's locale ("26,3"); both read as the value shown.
    double value = 0.0;
    const bool read = numberOfVariant(index.data(Qt::EditRole), box->locale(), value);
    box->setProperty(kSettingEditorData, true);
    if (read)
        box->setValue(value);
    else
        box->clear();
    box->setProperty(kSettingEditorData, false);
    box->setProperty(kValueUnread, !read);
    if (auto* cell = dynamic_cast<CellSpinBox*>(box)) {
        QPointer<QObject> self(const_cast<DoubleSpinBoxItemDelegate*>(this));
        QPointer<QAbstractItemModel> model(const_cast<QAbstractItemModel*>(index.model()));
        const QPersistentModelIndex at(index);
        cell->writePending = [self, model, at, cell] {
            if (self && model && at.isValid())
                static_cast<DoubleSpinBoxItemDelegate*>(self.data())->setModelData(cell, model, at);
        };
    }
}

bool DoubleSpinBoxItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        if (auto* cell = dynamic_cast<CellSpinBox*>(object)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Escape ends the edit without its typed text (the base closes
            // the editor at once).
            if (key->matches(QKeySequence::Cancel))
                cell->cancel();
            // Return commits a text that reads; one that does not stays in
            // the open editor with its word, and the key goes no further.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                if (const QString word = cellRefusal(cell); !word.isEmpty()) {
                    tellBesideCell(cell, word);
                    return true;
                }
        }
    return BaseItemDelegate::eventFilter(object, event);
}

void DoubleSpinBoxItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = qobject_cast<QDoubleSpinBox*>(editor);
    if (!box)
        return;
    auto* cell = dynamic_cast<CellSpinBox*>(box);
    const auto* number = dynamic_cast<const NumberSpinBox*>(box);
    // A refused text, or one emptied by the user: the cell keeps its
    // value, and the word stays beside the cell once the editor is gone.
    QString refusal = number ? number->refusal() : QString();
    if (refusal.isEmpty() && cell && cell->edited())
        refusal = cellRefusal(box);
    if (!refusal.isEmpty()) {
        tellBesideCell(box, refusal);
        return;
    }
    if (box->property(kValueUnread).toBool())
        return;
    if (cell)
        cell->setPending(false);
    box->setProperty(kWritingModel, true);
    model->setData(index, QVariant(box->value()), Qt::EditRole);
    box->setProperty(kWritingModel, false);
}

void DoubleSpinBoxItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                     const QModelIndex& index) const
{
    auto* box = qobject_cast<QDoubleSpinBox*>(editor);
    if (!box)
        return;
    QRect rect = option.rect;
    const int minimum = box->minimumSizeHint().width();
    if (!fillCell && minimum < rect.width()) {
        if (index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight)
            rect.setLeft(rect.right() - minimum + 1);
        else
            rect.setWidth(minimum);
    }
    box->setGeometry(rect);
}
