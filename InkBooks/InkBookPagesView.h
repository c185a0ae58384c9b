// One ink book as it is laid out on paper: page after page of slots on a
// white sheet, empty slots included, with the page label in the bottom-right
// corner of each page. Inks dragged onto an empty slot are copied into the
// book from that slot onwards after a question. Beside the view, the swatch
// routine shared with the icon view of an ink book's inks.
#pragma once

#include "View/ColorObjectIconListView.h"
#include "View/ColorObjectIcons.h"

#include <QPersistentModelIndex>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <array>
#include <functional>
#include <string>
#include <vector>

class ColorObjectModel;
class InkBookCurrentPageModel;
class InkBookEntryModel;
class InkBookModel;
class InkModel;

// Draws the ink's display colour in rect; detailed adds what tells how the
// ink is defined (badges, the card square, the tint band).
void drawInkSwatch(QPainter* painter, const QRect& rect, const boost::shared_ptr<InkModel>& ink, bool detailed,
                   int badgeOffset);
// Whether a display colour (channels 0 to 1) is so light that a white
// background swallows its edge.
bool isNearWhiteColor(const std::array<double, 3>& rgb);

class InkBookPagesModel : public ColorObjectIconListQtModel
{
public:
    // After a drop has copied inks into the book, with the book's models of
    // the new inks.
    boost::signals2::signal<void(const std::vector<boost::shared_ptr<InkModel>>&)> inksCopied;

    InkBookPagesModel();
    ~InkBookPagesModel() override;

    void setInkBook(const boost::shared_ptr<InkBookModel>& book);
    boost::shared_ptr<InkBookModel> inkBook() const { return m_book; }
    // The parent of the progress dialog of a copy; may be null.
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    // Copies the inks into the free slots from the empty slot of parent
    // onwards, naming them by names ("" keeps an ink's name).
    bool copyInksTo(const QModelIndex& parent, const std::vector<boost::shared_ptr<ColorObjectModel>>& inks,
                    const std::vector<std::string>& names);

private:
    boost::shared_ptr<InkBookModel> m_book;
    QWidget* m_dialogParent = nullptr;
};

class InkBookEntryIconItemDelegate : public ColorObjectIconItemDelegate
{
public:
    using Highlight = std::function<bool(const boost::shared_ptr<ColorObjectModel>&)>;

    explicit InkBookEntryIconItemDelegate(QAbstractItemView* view);
    ~InkBookEntryIconItemDelegate() override;

    // Transposed: each visual line is one column of a page.
    void setTransposed(bool on) { m_transposed = on; }
    bool transposed() const { return m_transposed; }
    // The columns and rows of one page, for the page edges.
    void setPageShape(int columns, int rows);
    // Empty slots for which it holds are drawn as drop targets.
    void setHighlight(const Highlight& highlight) { m_highlight = highlight; }
    const Highlight& highlight() const { return m_highlight; }

    enum Edge {
        LeftEdge = 1,
        TopEdge = 2,
        RightEdge = 4,
        BottomEdge = 8
    };
    int edgeFlags(const QModelIndex& index) const;

    void paintEntry(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    bool drawSheet) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect iconRect(const QRect& itemRect, const QModelIndex& index) const override;
    QRect captionRect(const QRect& itemRect, const QModelIndex& index) const override;
    QString caption(const QModelIndex& index) const override;

private:
    struct Margins
    {
        int m20 = 0, m10 = 0, m05 = 0;
    };
    Margins margins() const;
    QRect captionStrip(const QRect& swatch) const;
    QRect sheetRect(const QRect& swatch, int flags) const;

    bool m_transposed = true;
    int m_columns = 0;
    int m_rows = 0;
    Highlight m_highlight;
};

class InkIconItemDelegate : public ColorObjectIconItemDelegate
{
public:
    explicit InkIconItemDelegate(QAbstractItemView* view);
    ~InkIconItemDelegate() override;

    void drawIcon(QPainter* painter, const QStyleOptionViewItem& option, const ColorObjectItem& item,
                  const QRect& rect) const override;
};

class InkBookPagesView : public ColorObjectIconListView
{
public:
    InkBookPagesView(QWidget* parent, const boost::shared_ptr<InkBookCurrentPageModel>& pageModel);
    ~InkBookPagesView() override;

    void setInkBook(const boost::shared_ptr<InkBookModel>& book);
    boost::shared_ptr<InkBookModel> inkBook() const { return m_book; }
    boost::shared_ptr<InkBookPagesModel> pagesModel() const { return m_pagesModel; }
    InkBookEntryIconItemDelegate* entryDelegate() const { return m_entryDelegate; }
    // The empty slot under the pointer of a drag; invalid when none.
    QModelIndex dropTarget() const { return m_dropTarget; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void renderItem(const QModelIndex& index, QPaintDevice* device) override;

private:
    void clearDropHighlight();
    void rejectDrag(QDragMoveEvent* event);
    void onPageChanged();
    void onScrolled();
    void onInksCopied(const std::vector<boost::shared_ptr<InkModel>>& inks);

    boost::shared_ptr<InkBookCurrentPageModel> m_pageModel;
    boost::shared_ptr<InkBookPagesModel> m_pagesModel;
    InkBookEntryIconItemDelegate* m_entryDelegate;
    boost::shared_ptr<InkBookModel> m_book;
    int m_columns = 0;
    int m_rows = 0;
    boost::signals2::scoped_connection m_pageConnection;
    boost::signals2::scoped_connection m_copiedConnection;
    QPersistentModelIndex m_dropTarget;
};
