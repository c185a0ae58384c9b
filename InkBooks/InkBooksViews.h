// The views of the ink-books explorer: the list of ink books, the list of
// all inks grouped by ink book and the icons of the ink books. Inks dragged
// onto a writable ink book (or onto an ink of one) are copied into that
// book once the user has agreed; the models announce the new inks.
#pragma once

#include "View/ColorObjectIconListView.h"
#include "View/ColorObjectListView.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <vector>

class ColorObjectModel;
class InkBookModel;
class InkModel;

using InkBooksCopiedSignal = boost::signals2::signal<void(const std::vector<boost::shared_ptr<InkModel>>&)>;

// The book a row stands for: the book itself, or the book of an ink row.
boost::shared_ptr<InkBookModel> targetInkBookOfRow(const boost::shared_ptr<ColorObjectModel>& object);
// The book of an ink-book row only.
boost::shared_ptr<InkBookModel> inkBookOfRow(const boost::shared_ptr<ColorObjectModel>& object);
// The special book whose name never changes in place.
bool isDesignerInkBook(const boost::shared_ptr<ColorObjectModel>& object);

// What the explorers of this module share: the selected rows (column 0) of
// a view, empty without one; the orders by display name and by kind text
// (case-sensitive; rows without an object first); and a new compare window
// showing the inks.
QModelIndexList selectedRowsOf(const QAbstractItemView* view);
bool colorObjectLessByName(const QModelIndex& left, const QModelIndex& right);
bool colorObjectLessByKind(const QModelIndex& left, const QModelIndex& right);
void compareInksInNewSession(const std::vector<boost::shared_ptr<InkModel>>& inks);

class InkBooksListModel : public ColorObjectListQtModel
{
public:
    InkBooksCopiedSignal inksCopied;

    // Mode 0 lists ink books, mode 1 groups inks by ink book.
    explicit InkBooksListModel(int mode);
    ~InkBooksListModel() override;

    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class InkBooksIconListModel : public ColorObjectIconListQtModel
{
public:
    InkBooksCopiedSignal inksCopied;

    InkBooksIconListModel();
    ~InkBooksIconListModel() override;

    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class InkBooksListView : public ColorObjectListView
{
public:
    explicit InkBooksListView(QWidget* parent);
    ~InkBooksListView() override;

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class InkBooksIconListView : public ColorObjectIconListView
{
public:
    explicit InkBooksIconListView(QWidget* parent);
    ~InkBooksIconListView() override;

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
