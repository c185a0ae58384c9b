// Which colour objects reference the given ones: a dialog with a message
// above a view that lists the objects and shows, as a tree, every object
// that references them (and what references those). The referencing objects
// are looked up on a worker thread under a progress dialog; the tree items
// are made on the GUI thread afterwards. Also the two name sort predicates
// of the explorers' views.
#pragma once

#include <QDialog>
#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <map>
#include <set>
#include <vector>

class ColorObjectModel;
class DummyColorObjectModel;
class ColorObjectListQtModel;
class ColorObjectListView;
class Progress;
class QDialogButtonBox;
class QLabel;
class QModelIndex;
class QSplitter;
class TreeQtModel;
class ColorObjectTreeView;

// One object of the tree of links; its children are the objects that
// reference it, asked for once.
struct ColorObjectNode
{
    ColorObjectNode(const boost::shared_ptr<ColorObjectModel>& object, const ColorObjectNode* parent);

    boost::shared_ptr<ColorObjectModel> object;
    std::vector<boost::shared_ptr<ColorObjectNode>> children;
    // Not owned: only tested for being set.
    const ColorObjectNode* parent;
    bool expanded = false;
};

class ColorObjectsLinksView : public QWidget
{
public:
    ColorObjectsLinksView(QWidget* parent, const std::vector<boost::shared_ptr<ColorObjectModel>>& objects);
    ~ColorObjectsLinksView() override;

    bool isCancelled() const { return m_cancelled; }
    void setShowInkBooks(bool show);
    ColorObjectTreeView* treeView() const { return m_treeView; }
    // Null with a single object.
    ColorObjectListView* listView() const { return m_listView; }
    QWidget* headerWidget() const { return m_headerWidget; }
    boost::shared_ptr<TreeQtModel> treeModel() const { return m_treeModel; }
    boost::shared_ptr<ColorObjectListQtModel> listModel() const { return m_listModel; }
    // With several objects, the "all" entry first.
    const std::vector<boost::shared_ptr<ColorObjectModel>>& objects() const { return m_objects; }
    void setListPaneHeight(int pixels);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row;

    QString kindText(bool all, const boost::shared_ptr<ColorObjectModel>& object) const;
    bool firstObjectIsInk() const;
    void setupListColumns();
    void generateLinksTree(Progress* progress);
    std::vector<boost::shared_ptr<ColorObjectModel>> selectedObjects() const;
    void fillLinksTree(const std::vector<boost::shared_ptr<ColorObjectModel>>& selection, bool fromSelection,
                       std::vector<Row>& rows, Progress* progress);
    void addLinkNode(std::vector<Row>& rows, ColorObjectNode* node, int depth,
                     std::set<boost::shared_ptr<ColorObjectModel>>* visited, Progress* progress);
    void applySplitterSizes();

    QSplitter* m_splitter = nullptr;
    int m_listPaneHeight = -1;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    boost::shared_ptr<TreeQtModel> m_treeModel;
    ColorObjectTreeView* m_treeView = nullptr;
    boost::signals2::scoped_connection m_selectionConnection;
    std::vector<boost::shared_ptr<ColorObjectModel>> m_objects;
    std::map<boost::shared_ptr<ColorObjectModel>, boost::shared_ptr<ColorObjectNode>> m_nodes;
    boost::shared_ptr<DummyColorObjectModel> m_allEntry;
    QWidget* m_headerWidget = nullptr;
    bool m_showInkBooks = false;
    bool m_cancelled = false;
};

class ColorObjectsLinksDialog : public QDialog
{
public:
    ColorObjectsLinksDialog(QWidget* parent, const std::vector<boost::shared_ptr<ColorObjectModel>>& objects,
                            Qt::WindowFlags flags);
    ~ColorObjectsLinksDialog() override;

    void setMessageText(const QString& text);
    // Shows the dialog modally unless finding the links was cancelled;
    // false when it was not shown.
    bool execIfLinked(bool showInkBooks);

    QLabel* messageLabel() const { return m_message; }
    ColorObjectsLinksView* linksView() const { return m_view; }

private:
    QLabel* m_message;
    ColorObjectsLinksView* m_view;
    QDialogButtonBox* m_buttons;
};

// Names of the rows' colour objects compared without regard to case.
bool lessThanByName(const QModelIndex& a, const QModelIndex& b);
bool lessThanByTypeName(const QModelIndex& a, const QModelIndex& b);
