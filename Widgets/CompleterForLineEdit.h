// Completion for name fields: a list view as the completer's popup, filtered
// either by a search model a short delay after the last key stroke or by
// the completer's own prefix matching, with names that start with the typed
// text first.
#pragma once

#include "Widgets/ListQtModel.h"
#include "Widgets/SearchModel.h"

#include <QCompleter>

#include <boost/shared_ptr.hpp>

class ListView;
class QLineEdit;
class QTimer;
class ScopedConnection;
class SortFilterProxyQtModel;

class CompleterForLineEdit : public QCompleter
{
public:
    // The line edit becomes the completer's parent.
    CompleterForLineEdit(QLineEdit* lineEdit, ListView* view, const boost::shared_ptr<SearchModel>& searchModel);
    // No parent and no search model.
    CompleterForLineEdit(QLineEdit* lineEdit, ListView* view, QCompleter::CompletionMode mode);
    ~CompleterForLineEdit() override;

    bool hasSearchModel() const { return static_cast<bool>(searchModel); }
    QStringList splitPath(const QString& path) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

    // Popup order without a search model: names starting with the typed
    // text, then names containing it, then the rest, each alphabetically.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const;
    bool isSearchPending() const;

private:
    void setUp(QLineEdit* lineEdit);
    void onTextEdited(const QString& text);
    void applySearch();
    void placePopup();

    ListView* view;
    SortFilterProxyQtModel* itemModel;
    boost::shared_ptr<ListQtModel> listModel;
    QCompleter::CompletionMode mode;
    boost::shared_ptr<SearchModel> searchModel;
    QString typedText;
    QTimer* delayTimer = nullptr;
    int delay = 200;
    QLineEdit* lineEdit = nullptr;
    boost::shared_ptr<ScopedConnection> textConnection;
    boost::shared_ptr<ScopedConnection> timerConnection;
};
