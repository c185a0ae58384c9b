// The item delegates that paint and edit the cells of lists and trees: the
// common base (no focus rectangle, reverting line edits, own Tab and focus
// rules, cells without text, animated columns), grid lines, aligned icons,
// cells split into left, middle and right parts, and number editing.
#pragma once

#include <QStyledItemDelegate>
#include <QTimer>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>

class ColumnDelegate;
class QAbstractItemView;
class QDoubleSpinBox;

class StyledItemDelegate : public QStyledItemDelegate
{
public:
    explicit StyledItemDelegate(QAbstractItemView* owner);
    ~StyledItemDelegate() override;

    QAbstractItemView* owner() const { return owner_; }

    void setHideFocusRect(bool on) { hideFocusRect_ = on; }
    bool hideFocusRect() const { return hideFocusRect_; }
    void setCommitOnClose(bool on) { commitOnClose_ = on; }
    bool commitOnClose() const { return commitOnClose_; }
    void setMoveOnTab(bool on) { moveOnTab_ = on; }
    bool moveOnTab() const { return moveOnTab_; }
    void setRepaintTimer(bool on, int intervalMs);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The cell without its text: background, selection, check box, icon.
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintInRect(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                     const QRect& rect) const;
    QBrush backgroundBrush(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QColor textColor(const QStyleOptionViewItem& option) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    virtual void onRepaintTick();

private:
    void repaintTick();
    // Focus that leaves a field inside an open editor for anything outside
    // that editor ends the edit, as focus leaving the editor itself does.
    void focusMoved(QWidget* old, QWidget* now);
    void endEdit(QWidget* editor);
    // Whether this delegate still filters the widget: a view stops doing so
    // as soon as it closes the editor.
    bool filters(QWidget* widget);

    QAbstractItemView* owner_;
    bool probed_ = false;
    bool hideFocusRect_ = true;
    bool commitOnClose_ = true;
    bool moveOnTab_ = false;
    std::unique_ptr<QTimer> repaintTimer;
};

class BaseItemDelegate : public StyledItemDelegate
{
public:
    explicit BaseItemDelegate(QAbstractItemView* owner);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Grid lines of the cell from its border-line bits.
    void paintLines(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

class AlignedIconItemDelegate : public BaseItemDelegate
{
public:
    // 0 left, 1 centre, 2 right.
    AlignedIconItemDelegate(QAbstractItemView* owner, int alignment);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    virtual QPixmap pixmap(const QModelIndex& index) const = 0;

private:
    int alignment;
};

class ColumnItemDelegate : public BaseItemDelegate
{
public:
    explicit ColumnItemDelegate(QAbstractItemView* owner);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    virtual int leftWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    virtual int rightWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    virtual void paintLeft(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                           const QRect& rect) const;
    virtual void paintMiddle(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                             const QRect& rect) const;
    virtual void paintRight(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                            const QRect& rect) const;
};

// Role of the right-hand pixmap of a double-icon cell.
constexpr int RightPixmapRole = 10040;

class DoubleIconItemDelegate : public ColumnItemDelegate
{
public:
    // The column is not owned and may be null.
    DoubleIconItemDelegate(QAbstractItemView* owner, ColumnDelegate* column);

protected:
    virtual QPixmap leftPixmap(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    virtual QPixmap rightPixmap(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    int leftWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int rightWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintLeft(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& rect) const override;
    void paintMiddle(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                     const QRect& rect) const override;
    void paintRight(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const QRect& rect) const override;

private:
    ColumnDelegate* column;
};

class DoubleSpinBoxItemDelegate : public BaseItemDelegate
{
public:
    using Configure = boost::function<void(QDoubleSpinBox*)>;

    DoubleSpinBoxItemDelegate(QAbstractItemView* owner, const Configure& configure, bool fillCell);

    void setCommitOnValueChange(bool on) { commitOnValueChange_ = on; }
    bool commitOnValueChange() const { return commitOnValueChange_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    Configure configure;
    bool commitOnValueChange_ = false;
    bool fillCell;
};
