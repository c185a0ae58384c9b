// The inks of one ink book as a list and as icons: models that copy inks
// dropped on them into the book after the views have asked, and views that
// take only drags holding a copyable ink and only for a writable book.
#pragma once

#include "View/ColorObjectIconListView.h"
#include "View/ColorObjectListView.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <vector>

class InkBookModel;
class InkModel;

using InksCopiedSignal = boost::signals2::signal<void(const std::vector<boost::shared_ptr<InkModel>>&)>;

class InksListModel : public ColorObjectListQtModel
{
public:
    InksCopiedSignal inksCopied;

    InksListModel();
    ~InksListModel() override;

    // The parent of the shown items when it is an ink book; null otherwise.
    boost::shared_ptr<InkBookModel> inkBook() const;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
};

class InksIconListModel : public ColorObjectIconListQtModel
{
public:
    InksCopiedSignal inksCopied;

    InksIconListModel();
    ~InksIconListModel() override;

    boost::shared_ptr<InkBookModel> inkBook() const;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
};

class InksListView : public ColorObjectListView
{
public:
    explicit InksListView(QWidget* parent);
    ~InksListView() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class InksIconListView : public ColorObjectIconListView
{
public:
    explicit InksIconListView(QWidget* parent);
    ~InksIconListView() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Commits first, so a rename ended by clicking elsewhere is kept.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};
