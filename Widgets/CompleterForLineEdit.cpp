// Set-up, delayed searching, popup placement and popup order of the
// completer for line edits.
#include "Widgets/CompleterForLineEdit.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ListView.h"
#include "Widgets/ScopedConnection.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

CompleterForLineEdit::CompleterForLineEdit(QLineEdit* lineEdit, ListView* view,
                                           const boost::shared_ptr<SearchModel>& searchModel)
    : QCompleter(lineEdit), view(view), itemModel(view->proxy()), listModel(view->model()),
      mode(searchModel ? QCompleter::UnfilteredPopupCompletion : QCompleter::PopupCompletion), searchModel(searchModel)
{
    setUp(lineEdit);
}

CompleterForLineEdit::CompleterForLineEdit(QLineEdit* lineEdit, ListView* view, QCompleter::CompletionMode mode)
    : view(view), itemModel(view->proxy()), listModel(view->model()), mode(mode)
{
    setUp(lineEdit);
}

CompleterForLineEdit::~CompleterForLineEdit() = default;

void CompleterForLineEdit::setUp(QLineEdit* edit)
{
    lineEdit = edit;
    delayTimer = new QTimer(this);
    delayTimer->setSingleShot(true);
    delayTimer->setInterval(delay);

    view->setGroupsCollapsible(false);
    view->installEventFilter(this);
    view->setFilter(searchModel);
    if (!searchModel) {
        view->setLessThan([this](const QModelIndex& l, const QModelIndex& r) { return lessThan(l, r); }, 0);
        view->setSortIndicatorMode(1);
    }

    setModel(itemModel);
    setPopup(view);
    setCompletionRole(Qt::DisplayRole);
    setCompletionMode(mode);
    setCaseSensitivity(Qt::CaseInsensitive);

    if (listModel && listModel->rowCount() == 1)
        view->horizontalHeader()->hide();
    if (listModel && listModel->isGrouped()) {
        setCompletionColumn(1);
        if (!searchModel)
            setCompletionMode(QCompleter::PopupCompletion);
    }

    textConnection = makeScopedQtConnection(
        sigfwd::connect(edit, &QLineEdit::textEdited, [this](const QString& text) { onTextEdited(text); }));
    edit->installEventFilter(this);
    edit->setCompleter(this);

    // The timer is the completer's child, but a timeout already queued must
    // not reach a completer that is gone either.
    QPointer<CompleterForLineEdit> guard(this);
    timerConnection = makeScopedQtConnection(sigfwd::connect(delayTimer, &QTimer::timeout, [guard] {
        if (guard)
            guard->applySearch();
    }));
}

QStringList CompleterForLineEdit::splitPath(const QString& path) const
{
    return searchModel ? QStringList() : QCompleter::splitPath(path);
}

bool CompleterForLineEdit::isSearchPending() const { return delayTimer->isActive(); }

void CompleterForLineEdit::onTextEdited(const QString& text)
{
    typedText = text;
    if (listModel && listModel->isGrouped() && !searchModel)
        view->updateGroupRows();
    if (delay > 0 && searchModel)
        delayTimer->start();
}

void CompleterForLineEdit::applySearch()
{
    if (!searchModel)
        return;
    const int before = itemModel->rowCount();
    searchModel->setText(typedText);
    // A view left with one row or none may hold its refilter back; run it now.
    if (before <= 1)
        view->refilter();
    if (delay > 0) {
        if (itemModel->rowCount() > 0 && !typedText.isEmpty())
            complete();
        else
            popup()->hide();
    }
}

bool CompleterForLineEdit::eventFilter(QObject* object, QEvent* event)
{
    const bool popupShown = object == view && event->type() == QEvent::Show;
    const bool fieldMoved = object == widget() && (event->type() == QEvent::Move || event->type() == QEvent::Resize);
    if (popupShown || fieldMoved)
        placePopup();
    return QCompleter::eventFilter(object, event);
}

void CompleterForLineEdit::placePopup()
{
    QWidget* field = widget();
    if (!field)
        return;
    view->setMinimumWidth(field->width());
    view->fitHeightToRows(12, 1);
    if (itemModel->columnCount() > 1) {
        view->fitWidthToColumns(1);
        if (view->minimumWidth() < field->width())
            view->setMinimumWidth(field->width());
    }
    view->move(field->mapToGlobal(QPoint(0, 0)).x(), view->y());
}

bool CompleterForLineEdit::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QString a = left.data(completionRole()).toString();
    const QString b = right.data(completionRole()).toString();
    const auto alphabetical = [&] { return QString::compare(a, b, Qt::CaseInsensitive) < 0; };
    if (typedText.isEmpty())
        return alphabetical();
    const bool aStarts = a.startsWith(typedText, Qt::CaseInsensitive);
    const bool bStarts = b.startsWith(typedText, Qt::CaseInsensitive);
    if (aStarts != bStarts)
        return aStarts;
    if (aStarts)
        return alphabetical();
    const bool aContains = a.contains(typedText, Qt::CaseInsensitive);
    const bool bContains = b.contains(typedText, Qt::CaseInsensitive);
    if (aContains != bContains)
        return aContains;
    return alphabetical();
}
