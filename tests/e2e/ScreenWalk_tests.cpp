// Walks what the user sees, with the demo data, in the real program started in
// a child process and driven from inside: every page of the wizard the demo
// settings start (going on with Next while it can), and in the main window
// every library section with its explorer, the dialogs its context menus open,
// the menu bar's menus and every pane of the preferences; and the flows the
// library starts, among them the extended-gamut profile's sections page with
// its context menus, imports and every section. Each visible text
// (labels, buttons, group titles, tab and header texts, placeholders, tooltips,
// menu entries, list cells, window titles) must read as English: no raw
// upper-case catalogue key, no "_" standing for a blank, nothing cut at the
// widget's size. Each wizard page is saved as a PNG screenshot.
#include "ChromacoreAssistant/ChromacoreAssistantMain.h"
#include "Controller/ActionIds.h"
#include "Controller/ContextArea.h"
#include "Controller/ContextController.h"
#include "View/ContextToolBar.h"
#include "Controller/Application.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/ProgressDialog.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/ListView.h"
#include "Widgets/PreferencesDialog.h"
#include "Widgets/WizardHistory.h"
#include "demo/DemoExtendedGamut.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/KeyboardWalk.h"
#include "tests/e2e/LibraryFlowScenarios.h"
#include "tests/e2e/WizardDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWizard>
#include <QWizardPage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kRunOption = "--screen-walk";
constexpr const char* kFlowOption = "--flow=";
constexpr const char* kProofServerUser = "e2e-screen-walk";
constexpr const char* kProofServerDigest = "00ffeeddccbbaa998877665544332211";
constexpr const char* kProoferProfile = "Sim Proof CMYK";
constexpr int kDriverLimitMs = 400000;
constexpr int kMaxWizardPages = 40;
// Cells of a list read per view: enough to see every column's kind of text.
constexpr int kMaxRowsRead = 40;
constexpr int kHeaderSlack = 2;

// ---- What a text must not be ---------------------------------------------

// The English catalogue: keys whose text differs from the key, and the texts.
QSet<QString>& catalogueKeys()
{
    static QSet<QString> keys;
    return keys;
}
QSet<QString>& catalogueTexts()
{
    static QSet<QString> texts;
    return texts;
}

void loadCatalogue(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        QString key = line.left(tab);
        QString text = line.mid(tab + 1);
        key.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        if (key != text)
            catalogueKeys().insert(key);
        catalogueTexts().insert(text.trimmed());
    }
}

// Upper-case words that are English as they stand.
bool isKnownAbbreviation(const QString& word)
{
    static const QSet<QString> words = {"CMYK", "CMY", "RGB", "ICC", "PDF", "TIFF", "CGATS", "QLF", "XYZ", "LAB",
                                        "N/A",  "OK",  "DFE", "GUI", "ID",  "USB",  "DPI",   "PPD", "CMC", "G7"};
    return words.contains(word);
}

// A raw key: a catalogue key shown as it stands, or an upper-case phrase the
// catalogue lacks.
// In a list cell, which holds the user's names, one upper-case word is a
// name ("LFUV54"), not a key.
bool isRawKey(const QString& shown, bool userWords = true)
{
    const QString text = shown.trimmed();
    if (catalogueKeys().contains(text))
        return true;
    int letters = 0;
    for (const QChar c : text) {
        if (c.isLower())
            return false;
        if (c.isLetter())
            ++letters;
    }
    if (letters < 3)
        return false;
    static const QRegularExpression word(QStringLiteral("[A-Z][A-Z0-9/]*"));
    int words = 0, unknown = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured(0);
        ++words;
        if (w.size() >= 2 && !isKnownAbbreviation(w))
            ++unknown;
    }
    return unknown >= 2 || (userWords && words == 1 && unknown == 1 && text.size() >= 4);
}

// Words joined by "_" where the text means a blank ("All_Color_Strategies").
bool hasUnderscoreForBlank(const QString& text)
{
    static const QRegularExpression joined(QStringLiteral("[A-Za-z]{2,}_[A-Za-z]{2,}"));
    return !text.contains('/') && !text.contains('.') && joined.match(text).hasMatch();
}

QString plainText(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// ---- The driver inside the child process ---------------------------------

struct Walk
{
    QString shots;
    bool mainWindow = false;
    bool refuse = false; // questions are answered no
    bool importing = false;
    std::set<std::string> reported;
    std::map<QWizard*, std::set<int>> pagesSeen;
    QPointer<QWizard> wizard;
    int wizardPage = -1;
    QElapsedTimer pageSince;  // since the page was shown
    QElapsedTimer clickSince; // since Next was last pressed
    int shotNumber = 0;
};
Walk g_walk;

void report(const char* what, const std::string& text) { std::fprintf(stderr, "E2E-%s %s\n", what, text.c_str()); }

QString widgetPath(const QWidget* w)
{
    QStringList parts;
    for (; w; w = w->parentWidget()) {
        QString part = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            part += "(" + w->objectName() + ")";
        else if (w->isWindow() && !w->windowTitle().isEmpty())
            part += "\"" + w->windowTitle() + "\"";
        parts.prepend(part);
    }
    return parts.join('/');
}

// A line the walk reads again on every pass is reported the first time.
void reportOnce(const char* what, const std::string& text)
{
    if (g_walk.reported.insert(std::string(what) + "\t" + text).second)
        report(what, text);
}

void fault(const char* kind, const QString& path, const QString& text)
{
    const std::string line =
        std::string(kind) + "\t" + path.toStdString() + "\t" + QString(text).replace('\n', "\\n").toStdString();
    if (g_walk.reported.insert(line).second)
        report("TEXT", line);
}

void checkText(const QString& path, const QString& text, bool userWords = true)
{
    if (text.trimmed().isEmpty())
        return;
    if (isRawKey(text, userWords))
        fault("KEY", path, text);
    if (userWords && hasUnderscoreForBlank(text))
        fault("UNDERSCORE", path, text);
}

// A text wider than the room its widget gives it is cut or elided. Where the
// widget may hold the user's names (a label that elides by design), only the
// program's own texts count: a long name may be elided there.
void checkRoom(const QString& path, const QString& text, int needed, int room, bool userNames = false)
{
    if (text.trimmed().isEmpty() || (userNames && !catalogueTexts().contains(text.trimmed())))
        return;
    if (room > 0 && needed > room)
        fault("CUT", path, text + QString(" (%1 of %2 px)").arg(room).arg(needed));
}

void checkLabel(QLabel* label, const QString& path)
{
    const QString text = plainText(label->text(), label->textFormat());
    // The selected object's details hold its name, the user's word.
    checkText(path, text, !path.contains(QLatin1String("(SELECTED OBJECT AREA)")));
    if (label->wordWrap() || text.contains('\n') || !label->pixmap().isNull())
        return;
    const int room = label->contentsRect().width() - 2 * label->margin() - 2 * label->indent();
    checkRoom(path, text, label->fontMetrics().horizontalAdvance(text), room,
              e2e::classNameOf(label).contains(QLatin1String("Eliding")));
}

// A view that cannot scroll sideways cuts whatever runs past the right edge
// of its viewport, however wide its column is.
bool cutsAtRightEdge(const QAbstractItemView* view)
{
    return view && view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
}

// A text drawn from left with the room it needs, in a cell or section of the
// given width, must end inside the visible width. Inside its cell a longer
// text is elided; a cell that reaches the edge cuts it there.
void checkEdge(const QString& where, const QString& text, int left, int needed, int width, int visible)
{
    if (text.trimmed().isEmpty() || visible <= 0)
        return;
    const int right = left + (left + width >= visible ? needed : std::min(needed, width));
    if (right > visible)
        fault("CUT", where + "[past the edge]", text + QString(" (ends at %1 of %2 px)").arg(right).arg(visible));
}

void checkHeader(QHeaderView* header, const QString& path)
{
    QAbstractItemModel* model = header->model();
    if (!model || !header->isVisible())
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int count = header->orientation() == Qt::Horizontal ? model->columnCount() : 0;
    const bool edgeCuts = cutsAtRightEdge(qobject_cast<QAbstractItemView*>(header->parentWidget()));
    const int visible = header->viewport()->width();
    for (int section = 0; section < count; ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
            continue;
        const QString text = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        const QString where = path + QString("[column %1]").arg(section);
        checkText(where, text);
        checkText(where, model->headerData(section, header->orientation(), Qt::ToolTipRole).toString());
        // The room the style needs for the text, its margins and any sort
        // mark, as the header paints it.
        const int needed =
            std::max(header->fontMetrics().horizontalAdvance(text) + 2 * margin, header->sectionSizeHint(section));
        const int left = header->sectionViewportPosition(section);
        // The columns found, for the table the tests print.
        reportOnce("COLUMN", QString("%1\t%2\t%3\tleft %4\twidth %5\tneeds %6\tvisible %7")
                                 .arg(path)
                                 .arg(section)
                                 .arg(text)
                                 .arg(left)
                                 .arg(header->sectionSize(section))
                                 .arg(needed + kHeaderSlack)
                                 .arg(visible)
                                 .toStdString());
        if (edgeCuts)
            checkEdge(where, text, left, needed + kHeaderSlack, header->sectionSize(section), visible);
        // The last section stretches to the view's end when asked to.
        if (header->stretchLastSection() && header->visualIndex(section) == count - 1)
            continue;
        // The style elides a text that leaves less than a pixel or two spare.
        checkRoom(where, text, needed + kHeaderSlack, header->sectionSize(section));
    }
}

// A figure cut in its cell ("20.…") reads as another figure: the cell must
// give the room its delegate asks for. A cell that runs past the visible edge
// of a view that cannot scroll sideways is cut there, whatever it holds.
void checkCellRoom(QAbstractItemView* view, const QModelIndex& index, const QString& where, const QString& shown)
{
    static const QRegularExpression figure(QStringLiteral("^\\s*-?\\d+([.,]\\d+)?\\s*%?\\s*$"));
    const bool isFigure = figure.match(shown).hasMatch();
    const bool edgeCuts = cutsAtRightEdge(view);
    if (!view->isVisible() || shown.trimmed().isEmpty() || (!isFigure && !edgeCuts))
        return;
    const QRect cell = view->visualRect(index);
    if (!cell.isValid() || !view->viewport()->rect().intersects(cell))
        return;
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
    if (!delegate)
        return;
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
    option.rect = cell;
    const int needed = delegate->sizeHint(option, index).width();
    if (isFigure && needed > cell.width())
        fault("CUT", where, shown + QString(" (%1 of %2 px)").arg(cell.width()).arg(needed));
    if (edgeCuts)
        checkEdge(where, shown, cell.left(), needed, cell.width(), view->viewport()->width());
}

void checkCells(QAbstractItemView* view, const QString& path)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    std::vector<QModelIndex> parents{QModelIndex()};
    int read = 0;
    for (std::size_t p = 0; p < parents.size() && read < kMaxRowsRead; ++p) {
        const QModelIndex parent = parents[p];
        for (int row = 0; row < model->rowCount(parent) && read < kMaxRowsRead; ++row, ++read) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                const QString where = path + QString("[row %1, column %2]").arg(row).arg(column);
                // Cells hold the user's names: only raw keys are faults there.
                const QString shown = index.data(Qt::DisplayRole).toString();
                checkText(where, shown, false);
                checkText(where, index.data(Qt::ToolTipRole).toString(), false);
                checkCellRoom(view, index, where, shown);
            }
            const QModelIndex first = model->index(row, 0, parent);
            if (model->hasChildren(first))
                parents.push_back(first);
        }
    }
}

void checkMenu(QMenu* menu, const QString& path, int depth = 0)
{
    if (!menu || depth > 3)
        return;
    checkText(path, menu->title());
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString where = path + "/" + QString(action->text()).remove('&');
        checkText(where, QString(action->text()).remove('&'));
        if (action->toolTip() != action->text())
            checkText(where + "[tooltip]", action->toolTip());
        if (action->menu())
            checkMenu(action->menu(), where, depth + 1);
    }
}

// Where a label's text is drawn, in the window's coordinates: its line as
// wide as the text, placed by the label's alignment; a wrapped text fills
// the label.
QRect textRect(QLabel* label, QWidget* top)
{
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QString text = plainText(label->text(), label->textFormat());
    if (!label->wordWrap() && !text.contains('\n')) {
        const QFontMetrics metrics = label->fontMetrics();
        const int width = std::min(room.width(), metrics.horizontalAdvance(text));
        const int height = std::min(room.height(), metrics.height());
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        const int x = align & Qt::AlignRight     ? room.right() - width + 1
                      : align & Qt::AlignHCenter ? room.left() + (room.width() - width) / 2
                                                 : room.left();
        const int y = align & Qt::AlignBottom ? room.bottom() - height + 1
                      : align & Qt::AlignTop  ? room.top()
                                              : room.top() + (room.height() - height) / 2;
        room = QRect(x, y, width, height);
    }
    return QRect(label->mapTo(top, room.topLeft()), room.size());
}

// Texts drawn over each other, or touching so that they read as one
// ("Chart type:Automatic").
// A file dialog opened over a page holds the toolkit's texts, not the
// program's.
bool inFileDialogOver(QWidget* w, QWidget* top)
{
    for (QWidget* p = w; p && p != top; p = p->parentWidget())
        if (qobject_cast<QFileDialog*>(p))
            return true;
    return false;
}

void checkOverlaps(QWidget* top)
{
    std::vector<std::pair<QLabel*, QRect>> texts;
    for (QLabel* label : top->findChildren<QLabel*>()) {
        // A dialog opened over this one (a window of its own, though its
        // child) is not drawn in it: its texts are read with its own window,
        // in its own coordinates. Read with its parent while it opens, its
        // labels would seem to lie over the parent's.
        if (label->window() != top)
            continue;
        if (!label->isVisibleTo(top) || inFileDialogOver(label, top) || !label->pixmap().isNull()
            || plainText(label->text(), label->textFormat()).trimmed().isEmpty())
            continue;
        // What a scrolled or too small parent clips of a text is not drawn.
        QRect rect = textRect(label, top);
        for (QWidget* p = label->parentWidget(); p && p != top; p = p->parentWidget())
            rect &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
        if (rect.isEmpty())
            continue;
        texts.emplace_back(label, rect);
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const auto& [a, ra] = texts[i];
            const auto& [b, rb] = texts[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QString ta = plainText(a->text(), a->textFormat());
            const QString tb = plainText(b->text(), b->textFormat());
            // Words on one line need a pixel of air between them; a figure
            // and its unit ("3.1" "%") may touch.
            static const QRegularExpression word(QStringLiteral("[A-Za-z]{2}"));
            const bool words = word.match(ta).hasMatch() && word.match(tb).hasMatch();
            if (ra.intersects(rb) || (words && ra.adjusted(-1, 0, 1, 0).intersects(rb)))
                fault("OVERLAP", widgetPath(a) + " / " + widgetPath(b), ta + " | " + tb);
        }
}

// A scroll area that cannot scroll sideways cuts whatever its page puts past
// the right edge of its viewport: a label's text, a button.
void checkScrollAreaEdge(QWidget* w, const QString& path, const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    // Up to the window the widget is in: a dialog opened over the page is not
    // inside the page's scroll area.
    for (QWidget* p = w; !p->isWindow() && p->parentWidget();) {
        p = p->parentWidget();
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        if (!area || qobject_cast<QAbstractItemView*>(p))
            continue;
        if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return;
        QWidget* viewport = area->viewport();
        auto* label = qobject_cast<QLabel*>(w);
        const QRect drawn = label ? textRect(label, viewport) : QRect(w->mapTo(viewport, QPoint(0, 0)), w->size());
        if (drawn.right() >= viewport->width())
            fault("CUT", path + "[past the edge]",
                  text + QString(" (ends at %1 of %2 px)").arg(drawn.right() + 1).arg(viewport->width()));
        return;
    }
}

// ---- What a window's size must not cut ------------------------------------

// The room a window manager's title bar leaves the title: the window's width
// less its icon, its three buttons and the bar's margins.
constexpr int kTitleBarFurniture = 110;

// What a widget shows the user, for the report; empty for a widget that
// shows no text of its own.
QString shownText(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->pixmap().isNull() ? plainText(label->text(), label->textFormat()) : QString();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return QString(button->text()).remove('&');
    if (qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QHeaderView*>(w))
        return w->objectName().isEmpty() ? e2e::classNameOf(w) : w->objectName();
    return QString();
}

// A widget that its window's size pushes past the edge of a parent (a list
// squeezed below its rows, a page wider than the room the wizard gives it)
// is cut there: only a scroll area may show part of what it holds, because
// the user can scroll to the rest.
void checkClippedByParents(QWidget* top)
{
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // A dialog opened over the window is read as a window of its own.
        if (w->window() != top || !w->isVisibleTo(top) || inFileDialogOver(w, top) || w->width() <= 0
            || w->height() <= 0)
            continue;
        const QString text = shownText(w);
        if (text.trimmed().isEmpty())
            continue;
        // A label draws its text inside its rectangle: only the text must
        // be whole.
        auto* label = qobject_cast<QLabel*>(w);
        QRect drawn = label ? textRect(label, label) : w->rect();
        if (label && label->wordWrap())
            drawn = label->fontMetrics()
                        .boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, text)
                        .intersected(label->rect());
        QRect visible = drawn;
        QWidget* cutBy = nullptr;
        for (QWidget* child = w; child != top && child->parentWidget(); child = child->parentWidget()) {
            QWidget* parent = child->parentWidget();
            auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
            if (area && area->viewport() == parent)
                break;
            const QRect room(w->mapFrom(parent, QPoint(0, 0)), parent->size());
            if (!room.contains(visible) && !cutBy)
                cutBy = parent;
            visible = visible.intersected(room);
            if (parent == top)
                break;
        }
        if (cutBy && !visible.isEmpty())
            fault("CUT", widgetPath(w) + "[cut by " + e2e::classNameOf(cutBy) + "]",
                  text
                      + QString(" (shows %1 x %2 of %3 x %4 px)")
                            .arg(visible.width())
                            .arg(visible.height())
                            .arg(drawn.width())
                            .arg(drawn.height()));
        // A list that cannot scroll down cuts the rows past its bottom.
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (view && view->model() && view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            && view->model()->rowCount() > 0) {
            const QModelIndex lastRow = view->model()->index(view->model()->rowCount() - 1, 0);
            const QRect last = view->visualRect(lastRow);
            if (last.isValid() && last.bottom() >= view->viewport()->height())
                fault("CUT", widgetPath(w) + "[rows past the bottom]", lastRow.data().toString());
        }
    }
}

// A dialog or wizard opens at a size that shows its title and the columns
// of its tables: the user should not have to widen it to read them. (The
// main window's lists scroll sideways by design.)
void checkDefaultSize(QWidget* top)
{
    if (qobject_cast<MainWindow*>(top) || qobject_cast<QMessageBox*>(top) || !top->isWindow())
        return;
    QFont bold = top->font();
    bold.setBold(true);
    const QString title = top->windowTitle();
    const int titleNeeds = QFontMetrics(bold).horizontalAdvance(title) + kTitleBarFurniture;
    if (!title.isEmpty() && titleNeeds > top->width())
        fault("CUT", widgetPath(top) + "[title]", title + QString(" (%1 of %2 px)").arg(top->width()).arg(titleNeeds));
    for (QHeaderView* header : top->findChildren<QHeaderView*>()) {
        auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget());
        if (!view || header->orientation() != Qt::Horizontal || !header->isVisibleTo(top)
            || inFileDialogOver(view, top))
            continue;
        int total = 0;
        for (int section = 0; section < header->count(); ++section)
            if (!header->isSectionHidden(section))
                total += header->sectionSize(section);
        const int visible = view->viewport()->width();
        if (total > visible + kHeaderSlack)
            fault("CUT", widgetPath(view) + "[columns past the edge]",
                  QString("%1 px of columns in %2 px").arg(total).arg(visible));
    }
}

// Every screen must be seen whole on the smallest display the program runs
// on, its window manager's title bar included: no window may need more.
constexpr int kDisplayWidth = 1024;
constexpr int kDisplayHeight = 768;
constexpr int kTitleBarHeight = 30;

QSize minimumOf(QWidget* top)
{
    if (QLayout* layout = top->layout())
        layout->activate();
    return top->minimumSize().expandedTo(top->minimumSizeHint());
}

// A window opens within the screen it opens on, its title bar included,
// however large the size it asks for.
void checkOpensOnScreen(QWidget* top, const QString& where)
{
    const QScreen* screen = top->screen();
    if (!screen || top->isMaximized() || top->isFullScreen())
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = top->frameGeometry();
    const int titleBar = frame.height() > top->height() ? 0 : kTitleBarHeight;
    reportOnce("OPENS", QString("%1\t%2 x %3 on %4 x %5")
                            .arg(where)
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(area.width())
                            .arg(area.height())
                            .toStdString());
    if (frame.width() > area.width() || frame.height() + titleBar > area.height())
        fault("SIZE", where + "[opens]",
              QString("%1 x %2 px on a %3 x %4 screen")
                  .arg(frame.width())
                  .arg(frame.height())
                  .arg(area.width())
                  .arg(area.height()));
}

// True when the main window's current context asks for a minimum size of
// its own.
bool contextAsksForRoom(QWidget* main)
{
    Application* application = Application::instance();
    for (unsigned i = 0; application && i < 64; ++i)
        if (WindowController* window = application->window(i); window && window->mainWindow() == main)
            return window->currentContext() && window->currentContext()->minimumContentSize() != QSize(-1, -1);
    return false;
}

// The main window's minimum at each of its screens; other windows' minimums
// are reported for the table the tests print.
void checkMinimumSize(QWidget* top, const QString& screen)
{
    if (!top->isWindow() || qobject_cast<QMenu*>(top))
        return;
    const QSize minimum = minimumOf(top);
    const QString where = widgetPath(top) + (screen.isEmpty() ? QString() : "[" + screen + "]");
    reportOnce("MINIMUM", QString("%1\t%2 x %3").arg(where).arg(minimum.width()).arg(minimum.height()).toStdString());
    if (!qobject_cast<MainWindow*>(top)) {
        checkOpensOnScreen(top, where);
        return;
    }
    // A context may ask the main window for more room than the smallest
    // display has; the window keeps that minimum only where its screen holds
    // it (the walk on the smallest display sees the rest).
    QSize display(kDisplayWidth, kDisplayHeight);
    if (contextAsksForRoom(top))
        if (const QScreen* on = top->screen())
            display = on->availableGeometry().size();
    if (minimum.width() > display.width() || minimum.height() > display.height() - kTitleBarHeight)
        fault("SIZE", where + "[minimum]",
              QString("%1 x %2 px on a %3 x %4 display")
                  .arg(minimum.width())
                  .arg(minimum.height())
                  .arg(display.width())
                  .arg(display.height()));
}

// A dialog or wizard page by keyboard alone: Tab reaches each control and
// the focus shows on each. The focus goes back where it was, so that the
// walk goes on as before.
void checkKeyboard(QWidget* top)
{
    if (!qobject_cast<QDialog*>(top) || !top->isVisible() || QApplication::activeModalWidget() != top)
        return;
    // While a work's events run (a print's progress read) the user's keys
    // wait for its end, and so would the walk's: the window is walked when
    // it is read again after.
    if (HoldUserInput::holding())
        return;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QApplication::setActiveWindow(top);
    e2e::KeyboardFindings findings;
    e2e::walkTheTabChain(*top, findings);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    if (const QString found = findings.text(); !found.isEmpty())
        reportOnce("KEYBOARD", (widgetPath(top) + " \"" + top->windowTitle() + "\": " + found).toStdString());
}

void checkWindow(QWidget* top, const QString& screen = QString())
{
    if (!top)
        return;
    QCoreApplication::processEvents();
    checkKeyboard(top);
    checkMinimumSize(top, screen);
    checkText(widgetPath(top) + "[title]", top->windowTitle());
    checkOverlaps(top);
    checkClippedByParents(top);
    checkDefaultSize(top);
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
        if (w != top && (!w->isVisibleTo(top) || inFileDialogOver(w, top)))
            continue;
        const QString path = widgetPath(w);
        if (!w->toolTip().isEmpty())
            checkText(path + "[tooltip]", plainText(w->toolTip(), Qt::AutoText));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            checkLabel(label, path);
            checkScrollAreaEdge(label, path, plainText(label->text(), label->textFormat()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString text = QString(button->text()).remove('&');
            checkText(path, text);
            // A tool button without text shows its picture or nothing at all.
            auto* tool = qobject_cast<QToolButton*>(w);
            if (tool && text.isEmpty() && button->icon().isNull() && tool->arrowType() == Qt::NoArrow
                && !w->inherits("QToolBarExtension") && !w->objectName().startsWith(QLatin1String("qt_")))
                fault("EMPTY", path, "a button without text or picture: " + button->toolTip());
            checkScrollAreaEdge(button, path, text);
            if (qobject_cast<QPushButton*>(w))
                checkRoom(path, text, button->sizeHint().width(), button->width());
            if (auto* push = qobject_cast<QPushButton*>(w); push && push->menu())
                checkMenu(push->menu(), path + "[menu]");
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            checkText(path, box->title());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            checkText(path + "[placeholder]", edit->placeholderText());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                checkText(path + QString("[item %1]").arg(i), combo->itemText(i), false);
            if (combo->lineEdit())
                checkText(path + "[placeholder]", combo->lineEdit()->placeholderText());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                checkText(path + QString("[tab %1]").arg(i), QString(tabs->tabText(i)).remove('&'));
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            checkHeader(header, path);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            checkCells(view, path);
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* action : bar->actions())
                if (action->menu())
                    checkMenu(action->menu(), path + "/" + QString(action->text()).remove('&'));
        }
    }
}

void saveShot(QWidget* w, const QString& name, const char* kind = "SHOT")
{
    // A dialog opened again from another section looks the same.
    static QSet<QString> dialogs;
    if (std::strcmp(kind, "DIALOG-SHOT") == 0 && !name.startsWith("section-")) {
        if (dialogs.contains(name))
            return;
        dialogs.insert(name);
    }
    QString file = QString("%1-%2").arg(++g_walk.shotNumber, 2, 10, QChar('0')).arg(name);
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]+")), QStringLiteral("-"));
    const QString path = g_walk.shots + "/" + file + ".png";
    if (w->grab().save(path))
        report(kind, path.toStdString());
}

// A button of a page that scrolls sideways must still be seen without
// scrolling: one past the right edge is one the user does not find.
void checkButtonsWithinScrolledPages(QWidget* main, const QString& screen)
{
    for (QPushButton* button : main->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(main) || QString(button->text()).remove('&').trimmed().isEmpty())
            continue;
        for (QWidget* p = button->parentWidget(); p && p != main; p = p->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(p);
            if (!area || qobject_cast<QAbstractItemView*>(p))
                continue;
            QWidget* viewport = area->viewport();
            const int right = button->mapTo(viewport, QPoint(button->width(), 0)).x();
            if (right > viewport->width())
                fault("CUT", widgetPath(button) + "[past the edge][" + screen + "]",
                      QString(button->text()).remove('&')
                          + QString(" (ends at %1 of %2 px)").arg(right).arg(viewport->width()));
            break;
        }
    }
}

// A screen of the main window, read again with the window at the size of
// the smallest display: what does not fit must scroll, not be cut.
void checkOnSmallestDisplay(QWidget* main, const QString& screen)
{
    if (main->isMaximized() || main->isFullScreen())
        return;
    const QSize was = main->size();
    main->resize(QSize(kDisplayWidth, kDisplayHeight - kTitleBarHeight).expandedTo(main->minimumSize()));
    QCoreApplication::processEvents();
    checkWindow(main, screen + " at " + QString::number(kDisplayWidth) + " x " + QString::number(kDisplayHeight));
    checkButtonsWithinScrolledPages(main, screen + " at " + QString::number(kDisplayWidth) + " x "
                                              + QString::number(kDisplayHeight));
    saveShot(main, "small-display-" + screen, "DIALOG-SHOT");
    main->resize(was);
    QCoreApplication::processEvents();
}

void clickLater(QAbstractButton* b) { QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection); }

// A list with nothing chosen gets its first row that can be chosen, as a user
// would pick one before going on.
void chooseFirstRows(QWidget* page)
{
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || qobject_cast<QHeaderView*>(view) || !view->model() || !view->selectionModel()
            || view->selectionModel()->hasSelection())
            continue;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            const Qt::ItemFlags flags = view->model()->flags(index);
            if (flags.testFlag(Qt::ItemIsEnabled) && flags.testFlag(Qt::ItemIsSelectable)) {
                view->setCurrentIndex(index);
                view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                break;
            }
        }
    }
}

// ---- What a user does on a page before Next ---------------------------------

// The doing a page of the demo needs before it lets the user go on (choosing
// spot colours, printing the chart), so that the walk reaches the pages
// behind it. Called on each tick once the page has been read; returns true
// while Next must wait.
struct PageDoing
{
    QWizardPage* page = nullptr;
    int ticks = 0;
    bool printed = false;
    bool held = false; // Next waited for the doing
};
PageDoing g_doing;

// The chart of a print page: printed once, then the page goes on once it has
// been sent. The print button reads as the page's title before its iteration
// in check and recalibrate.
bool printChart(e2e::PageContext& c)
{
    if (!g_doing.printed) {
        for (const QString& text : {QStringLiteral("Proof test chart"), c.page->title().section(':', 0, 0)})
            if (c.click(text)) {
                g_doing.printed = true;
                return true;
            }
        return false;
    }
    return !c.texts().contains("Chart successfully sent to proofer.") && g_doing.ticks < 1200;
}

bool doOnPage(QWizard* wizard)
{
    QWizardPage* page = wizard->currentPage();
    if (!page)
        return false;
    if (g_doing.page != page) {
        g_doing = PageDoing{page};
    }
    ++g_doing.ticks;
    e2e::PageContext c;
    c.wizard = wizard;
    c.page = page;
    c.id = wizard->currentId();
    c.ticks = g_doing.ticks;
    const QString kind = e2e::classNameOf(page);
    if (kind == "RISelectSpotColorsPage" || kind == "SelectInksPage") {
        // Spot colours in and out of the proofer's gamut, through the chooser.
        if (g_doing.ticks == 2)
            c.clickToolButton("PlusMinusButton", 0);
        return !c.texts().contains("Vivid Lime") && g_doing.ticks < 200;
    }
    if (kind.endsWith("PrintTargetPage") || kind == "CRPrintPage" || kind.endsWith("PrintPage"))
        return printChart(c);
    if (kind == "MeasurePageWizardPage") {
        // The page waits for the user to start the simulated instrument; it
        // then reads the printed sheet and moves on by itself.
        if (g_doing.ticks == 3) {
            report("MEASURE-WAITING", c.texts().toStdString());
            if (!c.click("Simulate measurement"))
                report("FAIL", ("the simulated instrument cannot be started: " + e2e::buttonsIn(c.page)).toStdString());
        }
        return g_doing.ticks < 1200;
    }
    // Each cycle's figures, as the result page shows them.
    if (kind == "CRResultPage" && g_doing.ticks == 2)
        report("CR-RESULT", c.texts().toStdString());
    if (kind == "CRResultPage" && !c.page->title().contains("check iteration")) {
        // One recalibration cycle is enough to see its pages: the wizard's
        // own finish button then ends the cycles.
        QAbstractButton* finish = wizard->button(QWizard::CustomButton3);
        if (g_doing.ticks == 2 && finish && finish->isVisible() && finish->isEnabled())
            clickLater(finish);
        return g_doing.ticks < 6;
    }
    if (kind == "RIResultPage" || kind == "InksIterationResultPage") {
        // One iteration is enough to see the page: the cycle is finished.
        if (g_doing.ticks == 2)
            c.click("Finish cycle");
        return g_doing.ticks < 6;
    }
    return false;
}

// The spot colours the walk refines, chosen in the ink chooser as a user
// would: one in the proofer's gamut, one outside it.
void chooseInks(QWidget* dialog)
{
    static QPointer<QWidget> seen;
    static int ticks = 0;
    if (seen != dialog) {
        seen = dialog;
        ticks = 0;
    }
    ++ticks;
    if (ticks == 1)
        e2e::selectRowsNamed(dialog, {"Walk Inks"}, "SELECTOR DIALOG SECTION LIST VIEW");
    if (ticks == 3)
        e2e::selectRowsNamed(dialog, {"Soft Rose", "Vivid Lime"}, "SELECTOR DIALOG ITEM LIST VIEW");
    if (ticks == 4)
        checkWindow(dialog);
    if (ticks > 4 && !e2e::clickButtonIn(dialog, "Add") && ticks > 40)
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
}

// The inline check: started, read while it runs and once it has ended, then
// closed.
void runInlineCheck(QWidget* dialog)
{
    static QPointer<QWidget> seen;
    static int ticks = 0;
    if (seen != dialog) {
        seen = dialog;
        ticks = 0;
    }
    ++ticks;
    if (ticks == 10) {
        saveShot(dialog, dialog->windowTitle() + "-start");
        e2e::clickButtonIn(dialog, "Start");
    }
    if (ticks % 40 == 0)
        checkWindow(dialog);
    const QString texts = e2e::textsIn(dialog);
    if ((ticks > 10 && texts.contains("Close the window to finish", Qt::CaseInsensitive)) || ticks > 4000) {
        checkWindow(dialog);
        saveShot(dialog, dialog->windowTitle() + "-end");
        // The cycles, as the user shows them with the details link.
        if (auto* details = dialog->findChild<QLabel*>("DETAILS LINK")) {
            Q_EMIT details->linkActivated(QString());
            QCoreApplication::processEvents();
            checkWindow(dialog);
            saveShot(dialog, dialog->windowTitle() + "-details");
        }
        report("INLINE-END", texts.toStdString());
        QMetaObject::invokeMethod(dialog, "close", Qt::QueuedConnection);
        seen = nullptr;
    }
}

// One step of the wizard: once a page has settled, it is read and saved, then
// Next is pressed; a page that cannot go on ends the walk of this wizard.
void stepWizard(QWizard* wizard)
{
    if (g_walk.wizard != wizard) {
        g_walk.wizard = wizard;
        g_walk.wizardPage = -2;
    }
    const int page = wizard->currentId();
    if (page != g_walk.wizardPage) {
        g_walk.wizardPage = page;
        g_walk.pageSince.start();
        return;
    }
    std::set<int>& seen = g_walk.pagesSeen[wizard];
    if (!seen.count(page)) {
        if (g_walk.pageSince.elapsed() < 600)
            return;
        seen.insert(page);
        const QString title = wizard->currentPage() ? wizard->currentPage()->title() : QString();
        report("PAGE", QString("%1 %2 \"%3\"").arg(wizard->windowTitle()).arg(page).arg(title).toStdString());
        checkWindow(wizard);
        saveShot(wizard, wizard->windowTitle() + "-page-" + QString::number(page) + "-" + title);
        g_walk.pageSince.start();
        g_walk.clickSince.start();
    }
    if (wizard->currentPage())
        chooseFirstRows(wizard->currentPage());
    if (doOnPage(wizard)) {
        g_walk.pageSince.start();
        g_doing.held = true;
        return;
    }
    // A page the user worked on is seen again as it reads when they go on.
    if (g_doing.held && g_doing.page == wizard->currentPage()) {
        g_doing.held = false;
        saveShot(wizard, wizard->windowTitle() + "-page-" + QString::number(page) + "-done", "DIALOG-SHOT");
    }
    QAbstractButton* next = wizard->button(QWizard::NextButton);
    const bool canGoOn = next && next->isVisible() && next->isEnabled() && int(seen.size()) < kMaxWizardPages;
    if (canGoOn && g_walk.clickSince.elapsed() > 300) {
        // What the page shows after the user's doing is read too.
        checkWindow(wizard);
        g_walk.clickSince.start();
        clickLater(next);
        return;
    }
    // The last page: finished, as the user would.
    QAbstractButton* finish = wizard->button(QWizard::FinishButton);
    if (!canGoOn && finish && finish->isVisible() && finish->isEnabled() && g_walk.clickSince.elapsed() > 300) {
        checkWindow(wizard);
        report("WIZARD-END",
               QString("%1 finished after %2 pages").arg(wizard->windowTitle()).arg(seen.size()).toStdString());
        g_walk.clickSince.start();
        clickLater(finish);
        return;
    }
    // A page that runs work (printing, measuring) may enable Next later; one
    // that keeps refusing Next ends the walk of this wizard. While a print
    // runs the page refuses nothing: its time counts from the print's end,
    // however long a busy machine takes for it.
    if (auto* history = dynamic_cast<WizardWithHistory*>(wizard); history && history->rejectBlocked())
        g_walk.pageSince.start();
    if (g_walk.pageSince.elapsed() > 20000 || int(seen.size()) >= kMaxWizardPages) {
        report("WIZARD-END", QString("%1 after %2 pages").arg(wizard->windowTitle()).arg(seen.size()).toStdString());
        QMetaObject::invokeMethod(wizard, "reject", Qt::QueuedConnection);
        g_walk.pageSince.start();
    }
}

void walkPreferences(PreferencesDialog* dialog)
{
    for (int i = 0; i < dialog->paneCount(); ++i) {
        dialog->setCurrentPane(i);
        QCoreApplication::processEvents();
        checkWindow(dialog);
        saveShot(dialog, "preferences-" + QString::number(i), "DIALOG-SHOT");
    }
}

// The modal windows already read; a closed one drops out, so that a later
// window at the same address is read again.
bool readOnce(QWidget* modal)
{
    static std::vector<QPointer<QWidget>> read;
    for (const QPointer<QWidget>& w : read)
        if (w == modal)
            return false;
    read.emplace_back(modal);
    return true;
}

void tick()
{
    // The context menu being read is closed by its own reader.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (e2e::isBeingRead(popup))
            return;
        if (auto* menu = qobject_cast<QMenu*>(popup))
            checkMenu(menu, widgetPath(menu));
        popup->close();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // A busy dialog closes by itself once its work is done.
    if (modal->inherits("ProgressDialog") || modal->inherits("QProgressDialog")) {
        if (readOnce(modal))
            report("BUSY", widgetPath(modal).toStdString());
        return;
    }
    if (auto* wizard = qobject_cast<QWizard*>(modal)) {
        stepWizard(wizard);
        return;
    }
    if (e2e::classNameOf(modal) == "InlineCheckAndRecalibrateDialog") {
        if (readOnce(modal)) {
            report("MODAL", widgetPath(modal).toStdString());
            checkWindow(modal);
        }
        runInlineCheck(modal);
        return;
    }
    if (e2e::classNameOf(modal) == "ColorObjectsSelectorDialog") {
        if (readOnce(modal))
            report("MODAL", widgetPath(modal).toStdString());
        chooseInks(modal);
        return;
    }
    // The toolkit's own file dialog holds the toolkit's texts, not the program's.
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        if (readOnce(modal))
            report("MODAL", widgetPath(modal).toStdString());
        // The first import is given a file, so that the import dialog shows.
        static bool imported = false;
        const QString file = qEnvironmentVariable("SCREEN_WALK_IMPORT");
        if (g_walk.importing && !imported && !file.isEmpty() && files->fileMode() != QFileDialog::Directory) {
            imported = true;
            files->selectFile(file);
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
            return;
        }
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return;
    }
    if (readOnce(modal)) {
        const auto* asked = qobject_cast<QMessageBox*>(modal);
        report("MODAL", (widgetPath(modal) + (asked ? ": " + asked->text() : QString())).toStdString());
        if (auto* preferences = dynamic_cast<PreferencesDialog*>(modal))
            walkPreferences(preferences);
        else
            checkWindow(modal);
        if (!asked)
            saveShot(modal, "dialog-" + modal->windowTitle(), "DIALOG-SHOT");
    }
    // The instrument check goes on with Next, as the user would.
    if (modal->inherits("DetectSpectroDialog")) {
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->text() == QStringLiteral("Next")) {
                clickLater(b);
                return;
            }
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (g_walk.refuse)
            for (auto button : {QMessageBox::No, QMessageBox::Cancel})
                if (QAbstractButton* b = box->button(button)) {
                    clickLater(b);
                    return;
                }
        for (auto button :
             {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Close, QMessageBox::No, QMessageBox::Cancel})
            if (QAbstractButton* b = box->button(button)) {
                clickLater(b);
                return;
            }
        // A question with buttons of its own: its yes, as the user going on.
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::YesRole || box->buttonRole(b) == QMessageBox::AcceptRole) {
                clickLater(b);
                return;
            }
    }
    // The dialogs that lead to a wizard go on, once each, as the user would:
    // a new profile for a press (its calibration wizard), a new strategy for
    // refining a press's spot colours. (A proofer's new profile opens a
    // wizard without pages.)
    static std::map<QString, int> wentOn;
    const QString kind = e2e::classNameOf(modal);
    struct GoOn
    {
        const char* dialog;
        const char* button;
        int times;
    };
    for (const GoOn& goOn :
         {GoOn{"DigitalPressChooseProfileDialog", "Continue", 1}, GoOn{"Create Color Strategy", "OK", 1}})
        if ((kind == goOn.dialog || modal->windowTitle() == goOn.dialog) && wentOn[goOn.dialog] < goOn.times) {
            const QString which = goOn.dialog;
            ++wentOn[which];
            if (e2e::clickButtonIn(modal, goOn.button)) {
                report("WENT-ON", (which + " " + goOn.button).toStdString());
                return;
            }
        }
    if (qobject_cast<QDialog*>(modal))
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(modal, "close", Qt::QueuedConnection);
}

LibraryController* libraryOfFirstWindow(WindowController** window = nullptr)
{
    Application* app = Application::instance();
    if (!app || app->windowCount() == 0)
        return nullptr;
    WindowController* w = app->window(0);
    if (window)
        *window = w;
    return w ? w->libraryController() : nullptr;
}

QModelIndex firstObjectIndex(ExplorerController* explorer, QAbstractItemModel* model)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        if (explorer->colorObjectAt(top))
            return top;
        for (int child = 0; child < model->rowCount(top); ++child) {
            const QModelIndex inner = model->index(child, 0, top);
            if (explorer->colorObjectAt(inner))
                return inner;
        }
    }
    return {};
}

// The tool band shows the section's own tool bar, or nothing when it has
// none: another section's tools, greyed, would offer what this section
// cannot do.
void checkOwnTools(ExplorerController* explorer, int section)
{
    ContextToolArea* tools = explorer->contextArea()->toolArea();
    QWidget* shown = tools->currentWidget();
    if (explorer->toolBar() && !tools->isVisible())
        fault("TOOLS", widgetPath(explorer->toolBar()) + QString("[in section %1]").arg(section),
              "the section's tool bar is not shown");
    if (!tools->isVisible() || !shown || shown == explorer->toolBar())
        return;
    QStringList texts;
    for (QAction* action : shown->actions())
        if (!action->isSeparator() && !action->text().isEmpty())
            texts << QString(action->text()).remove('&');
    for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
        if (!button->text().isEmpty())
            texts << QString(button->text()).remove('&');
    texts.removeDuplicates();
    fault("TOOLS", widgetPath(shown) + QString("[in section %1]").arg(section), texts.join(" | "));
}

void walkSection(LibraryController* library, QWidget* mainWindow, int section)
{
    if (!library->isSectionAvailable(static_cast<LibrarySection>(section)))
        return;
    library->setSection(section);
    ExplorerController* explorer = library->sectionExplorer(section);
    if (!explorer)
        return;
    report("SECTION", std::to_string(section) + " " + explorer->metaObject()->className());
    checkOwnTools(explorer, section);
    QAbstractItemView* view = explorer->itemView();
    if (view && view->model()) {
        const QModelIndex first = firstObjectIndex(explorer, view->model());
        if (first.isValid()) {
            view->setCurrentIndex(first);
            view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    checkWindow(mainWindow, "section " + QString::number(section));
    saveShot(mainWindow, "section-" + QString::number(section), "DIALOG-SHOT");
    checkOnSmallestDisplay(mainWindow, "section " + QString::number(section));
    if (!view || !view->model() || !firstObjectIndex(explorer, view->model()).isValid())
        return;
    // The context menu's actions, read while it is open, then each run: the
    // dialogs they open are read by the timer before it closes them.
    std::vector<QPointer<QAction>> actions;
    {
        e2e::MenuReader reader(explorer->contextMenu(), [&](QMenu* menu) {
            checkMenu(menu, widgetPath(mainWindow) + "/context menu of section " + QString::number(section));
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && !a->menu() && a->isEnabled())
                    actions.emplace_back(a);
            menu->close();
        });
        explorer->onContextMenuRequested(QPoint());
    }
    for (const QPointer<QAction>& action : actions) {
        if (!action || !action->isEnabled())
            continue;
        const QString text = action->text();
        report("ACTION", std::to_string(section) + " " + text.toStdString());
        // What would delete the demo's objects is asked and read, then refused.
        g_walk.refuse = action->text().startsWith("Delete") || action->text().startsWith("Remove");
        g_walk.importing = action->text().startsWith("Import");
        action->trigger();
        g_walk.refuse = false;
        g_walk.importing = false;
        // What the action showed in the window (a viewer) must fit too.
        checkMinimumSize(mainWindow, "section " + QString::number(section) + ", " + text);
        if (library->currentSectionNumber() != section)
            library->setSection(section);
    }
}

void walkMainWindow()
{
    WindowController* window = nullptr;
    LibraryController* library = libraryOfFirstWindow(&window);
    if (!library || !window)
        return;
    QWidget* mainWindow = window->mainWindow();
    saveShot(mainWindow, "main-window");
    for (int section = InkBooksSection; section <= LayoutsSection; ++section)
        walkSection(library, mainWindow, section);
    // Backwards too: what a section shows must not depend on the section
    // shown before it.
    for (int section = LayoutsSection; section >= InkBooksSection; --section)
        if (library->isSectionAvailable(static_cast<LibrarySection>(section))) {
            library->setSection(section);
            if (ExplorerController* explorer = library->sectionExplorer(section))
                checkOwnTools(explorer, section);
        }
    for (const int id : {ActionId::Preferences})
        if (QAction* action = window->action(id)) {
            report("ACTION", "window " + action->text().toStdString());
            action->trigger();
        }
    // The menu bar's entries that open a dialog ("..."), in each section: the
    // dialogs are read by the timer before it closes them.
    for (int section = InkBooksSection; section <= LayoutsSection; ++section) {
        if (!library->isSectionAvailable(static_cast<LibrarySection>(section)))
            continue;
        library->setSection(section);
        for (QMenuBar* bar : mainWindow->findChildren<QMenuBar*>())
            for (QAction* top : bar->actions())
                if (QMenu* menu = top->menu())
                    for (const QPointer<QAction> action : menu->actions()) {
                        if (!action || action->isSeparator() || action->menu() || !action->isEnabled()
                            || !action->text().endsWith(QStringLiteral("...")))
                            continue;
                        report("ACTION", "menu " + std::to_string(section) + " " + action->text().toStdString());
                        action->trigger();
                        if (library->currentSectionNumber() != section)
                            library->setSection(section);
                    }
    }
    report("DONE", "main window");
    Application::instance()->closeAllMainWindows();
}

void startWalk()
{
    // The main window is walked once it is up, when the walk is of it.
    const auto ready = [] { return libraryOfFirstWindow() != nullptr; };
    e2e::startDriverTimers(
        50, [] { tick(); }, kDriverLimitMs, "the walk did not end in time",
        g_walk.mainWindow ? std::function<bool()>(ready) : nullptr, [] { walkMainWindow(); });
}

// ---- Flows started from the library ----------------------------------------

// A new ink limitation set, from the section's own verb, named as offered.
e2e::LibraryFlow inkLimitationFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "ink-limitation";
    f.section = InkLimitationsSection;
    f.object = "Demo Gloss 320";
    f.start = [](WindowController* w) { e2e::triggerLater(w, ActionId::AddInkLimitationSet); };
    // The press configuration the set is for, in the press module's
    // configuration chooser: the first one offered.
    f.scenario.dialogs["SelectCalibrationDialog"] = [](QWidget* dialog) {
        static int ticks = 0;
        ++ticks;
        if (ticks == 2)
            e2e::selectRowsNamed(dialog, {"Demo Gloss - Demo Press (demo-press-server)"});
        if (ticks > 3 && !e2e::clickButtonIn(dialog, "Select") && ticks == 10)
            report("FAIL", ("the press configuration cannot be chosen: " + e2e::buttonsIn(dialog)).toStdString());
    };
    f.scenario.pages["(anonymous namespace)::InkLimitationNamePage"] = [](e2e::PageContext& c) {
        if (c.ticks == 3)
            for (QLineEdit* edit : c.page->findChildren<QLineEdit*>())
                if (edit->isVisible() && edit->isEnabled() && edit->text().isEmpty())
                    edit->setText("Walked 300");
        if (c.ticks > 4 && c.finish())
            c.done = true;
    };
    return f;
}

// Refine spot colours with the manual method: the values are looked at and
// kept as they are, then the cycles are finished.
e2e::LibraryFlow refineSpotColoursManuallyFlow()
{
    e2e::LibraryFlow f = e2e::refineSpotColoursFlow();
    f.scenario.name = "refine-spot-colours-manually";
    f.scenario.pages["RSCSelectRefiningMethodPage"] = [](e2e::PageContext& c) {
        if (c.visit > 1) {
            if (c.ticks > 3)
                c.done = c.click("Finish");
            return;
        }
        if (c.ticks == 2 && !c.click("Manually"))
            report("FAIL", ("no manual method: " + e2e::buttonsIn(c.page)).toStdString());
        else if (c.ticks > 4 && c.next())
            c.done = true;
    };
    return f;
}

// A new compare-inks session from the ink books: its window is not modal,
// so it is read once it is up, beside the main window.
e2e::LibraryFlow compareInksFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "compare-inks";
    f.section = InkBooksSection;
    f.object = "Designer Colours";
    f.start = [](WindowController* w) {
        e2e::triggerLater(w, ActionId::CompareInks);
        QWidget* main = w->mainWindow();
        QTimer::singleShot(1000, main, [main] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != main && top->isVisible() && !qobject_cast<QMenu*>(top)) {
                    report("WINDOW", (e2e::classNameOf(top) + " \"" + top->windowTitle() + "\"").toStdString());
                    checkWindow(top);
                    saveShot(top, "window-" + top->windowTitle());
                }
        });
    };
    return f;
}

// ---- The sections page of the extended-gamut profile, gone on with -------

// The files the user imports, which the test writes into the run's home:
// a chart measured for all sections of the demo's ink set, and (copied on
// the way from the measurements the walk saved) the CMYK section's chart.
QString measurementsFolder() { return QDir::homePath() + "/measurements"; }
constexpr const char* kAllSectionsFile = "Walk all sections.txt";
constexpr const char* kCmykFile = "Walk CMYK.txt";

// A context menu is read the moment it shows, before anything can close it,
// and closed again; its enabled entries are kept for the walk to run.
class ShownMenuReader : public QObject
{
public:
    explicit ShownMenuReader(const QString& name) : m_name(name) { qApp->installEventFilter(this); }
    ~ShownMenuReader() override { qApp->removeEventFilter(this); }
    std::vector<QPointer<QAction>> enabled;
    bool read = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(object);
        if (!menu || event->type() != QEvent::Show || read)
            return false;
        read = true;
        checkMenu(menu, widgetPath(menu) + "/" + m_name);
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries << QString(action->text()).remove('&') + (action->isEnabled() ? "" : " (disabled)");
            if (action->isEnabled())
                enabled.emplace_back(action);
        }
        report("MENU", (m_name + ": " + entries.join(" | ")).toStdString());
        QMetaObject::invokeMethod(menu, "close", Qt::QueuedConnection);
        return false;
    }

private:
    QString m_name;
};

// Opens the list's context menu as a right click does and reads it.
std::vector<QPointer<QAction>> readContextMenu(QAbstractItemView* view, const QString& name)
{
    ShownMenuReader reader(name);
    Q_EMIT view->customContextMenuRequested(QPoint(4, 4));
    if (!reader.read)
        report("FAIL", ("no context menu: " + name).toStdString());
    return reader.enabled;
}

QPointer<QAction> entryOf(const std::vector<QPointer<QAction>>& entries, const QString& text)
{
    for (const QPointer<QAction>& action : entries)
        if (action && QString(action->text()).remove('&').compare(text, Qt::CaseInsensitive) == 0)
            return action;
    return nullptr;
}

// The hue (degrees) of the strongly coloured pixels of the sections page's
// patch preview, when the preview shows patches; -1 otherwise.
int previewHue(QWidget* page)
{
    for (QStackedWidget* stack : page->findChildren<QStackedWidget*>()) {
        auto* patches = qobject_cast<QAbstractScrollArea*>(stack->currentWidget());
        if (!patches || !stack->isVisible())
            continue;
        const QImage image = patches->viewport()->grab().toImage();
        double x = 0.0, y = 0.0;
        int coloured = 0;
        for (int row = 0; row < image.height(); ++row)
            for (int column = 0; column < image.width(); ++column) {
                const QColor pixel = image.pixelColor(column, row);
                if (pixel.hsvSaturation() < 100 || pixel.value() < 60)
                    continue;
                x += std::cos(pixel.hsvHueF() * 2.0 * M_PI);
                y += std::sin(pixel.hsvHueF() * 2.0 * M_PI);
                ++coloured;
            }
        if (coloured == 0)
            return -1;
        const double turns = std::atan2(y, x) / (2.0 * M_PI);
        return int(std::lround((turns < 0.0 ? turns + 1.0 : turns) * 360.0)) % 360;
    }
    return -1;
}

void selectRow(QAbstractItemView* view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    view->setCurrentIndex(index);
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// What the user does on the processed sections page, step by step: the
// sections list's menu while there is no unfinished work; the CMYK section
// reprocessed and left to be continued later; the menu again, its discard
// declined and its resume run to the end; the chart of all sections
// imported and assigned; every other section looked at with its data set;
// the data-set list's menu and its export; a CMYK chart imported while
// another section is selected.
struct SectionsPageWalk
{
    int phase = 0;
    int ticks = 0;
    int row = 1;                // the section row looked at next
    QString importing;          // the file the next open dialog is given
    bool exporting = false;     // the next save dialog exports a data set
    bool quitLater = false;     // the section wizard is left to be continued later
    bool measuringLeft = false; // the measuring wizard is looked at and left
    std::vector<QPointer<QAction>> entries;
};
SectionsPageWalk g_page;

bool sectionsPageSteps(QWidget* main, QWidget* page)
{
    auto* sections = page->findChild<QAbstractItemView*>("SectionsList");
    auto* dataSets = page->findChild<QAbstractItemView*>("DataSetList");
    SectionsPageWalk& w = g_page;
    const auto next = [] {
        ++g_page.phase;
        g_page.ticks = 0;
    };
    if (!sections || !dataSets) {
        report("FAIL", "the sections page has no lists");
        return true;
    }
    if (++w.ticks > 300) {
        report("FAIL", QString("the sections page stays at step %1").arg(w.phase).toStdString());
        return true;
    }
    const auto clickLaterIn = [page](const QString& text) {
        QMetaObject::invokeMethod(
            page, [page, text] { e2e::clickButtonIn(page, text); }, Qt::QueuedConnection);
    };
    switch (w.phase) {
    case 0:
        selectRow(sections, 0);
        next();
        return false;
    case 1:
        readContextMenu(sections, "sections menu, no unfinished work");
        w.quitLater = true;
        clickLaterIn("Process section...");
        next();
        return false;
    case 2:
        // Back from the wizard left for later.
        if (w.quitLater)
            return false;
        selectRow(sections, 0);
        e2e::readScreen(main, "sections-unfinished");
        w.entries = readContextMenu(sections, "sections menu, unfinished work");
        if (QAction* discard = entryOf(w.entries, "Discard unfinished work"))
            QMetaObject::invokeMethod(discard, "trigger", Qt::QueuedConnection);
        else
            report("FAIL", "the unfinished work cannot be discarded");
        next();
        return false;
    case 3:
        // Discarding was declined: the work is resumed and finished.
        if (QAction* resume = entryOf(w.entries, "Resume unfinished work"))
            QMetaObject::invokeMethod(resume, "trigger", Qt::QueuedConnection);
        else
            report("FAIL", "the unfinished work cannot be resumed");
        next();
        return false;
    case 4:
        if (w.ticks < 3)
            return false;
        report("SECTIONS-RESUMED", e2e::textsIn(page).toStdString());
        selectRow(sections, 1);
        w.importing = measurementsFolder() + "/" + kAllSectionsFile;
        clickLaterIn("Import measurements...");
        next();
        return false;
    case 5:
        // Each section but CMYK, with its first data set and its preview.
        if (w.ticks == 1) {
            if (w.row >= sections->model()->rowCount()) {
                w.row = 1;
                next();
                return false;
            }
            selectRow(sections, w.row);
        }
        if (w.ticks == 2 && dataSets->model()->rowCount() > 0)
            selectRow(dataSets, 0);
        if (w.ticks == 10) {
            const QString name = sections->model()->index(w.row, 0).data().toString();
            report("SECTION-READ", (name + ": " + e2e::textsIn(page)).toStdString());
            report("PREVIEW-HUE", (name + " " + QString::number(previewHue(page))).toStdString());
            e2e::readScreen(main, "sections-" + name);
            ++w.row;
            w.ticks = 0;
        }
        return false;
    case 6:
        w.entries = readContextMenu(dataSets, "data sets menu");
        if (QAction* exporting = entryOf(w.entries, "Export measurements...")) {
            w.exporting = true;
            QMetaObject::invokeMethod(exporting, "trigger", Qt::QueuedConnection);
        } else {
            report("FAIL", "the data set cannot be exported");
        }
        next();
        return false;
    case 7: {
        // A CMYK chart imported while another section is selected.
        QDir().mkpath(measurementsFolder());
        QFile::remove(measurementsFolder() + "/" + kCmykFile);
        if (!QFile::copy(QDir::homePath() + "/exported/CMYK MEASURED.txt", measurementsFolder() + "/" + kCmykFile))
            report("FAIL", "no measured CMYK chart to import");
        selectRow(sections, 2);
        w.importing = measurementsFolder() + "/" + kCmykFile;
        clickLaterIn("Import measurements...");
        next();
        return false;
    }
    case 8:
        if (w.ticks < 3)
            return false;
        report("SECTIONS-IMPORTED", e2e::textsIn(page).toStdString());
        e2e::readScreen(main, "sections-imported");
        // A section besides CMYK processed in the section wizard.
        selectRow(sections, 1);
        clickLaterIn("Process section...");
        next();
        return false;
    case 9:
        if (w.ticks < 3)
            return false;
        report("SECTIONS-ORANGE-PROCESSED", e2e::textsIn(page).toStdString());
        e2e::readScreen(main, "sections-orange-processed");
        // The measuring wizard of another section, looked at and left.
        selectRow(sections, 3);
        w.measuringLeft = true;
        clickLaterIn("Measure chart...");
        next();
        return false;
    case 10:
        if (w.ticks < 3)
            return false;
        // The question of the tool bar's revert, read and declined.
        QMetaObject::invokeMethod(
            main,
            [main] {
                if (!e2e::clickButtonIn(main, "Revert"))
                    report("FAIL", ("the sections page cannot be reverted: " + e2e::buttonsIn(main)).toStdString());
            },
            Qt::QueuedConnection);
        next();
        return false;
    case 11: return w.ticks >= 3;
    }
    return true;
}

e2e::LibraryFlow sectionsPageFlow()
{
    e2e::LibraryFlow f = e2e::sectionMeasuringFlow(&sectionsPageSteps);
    f.scenario.name = "sections-page";
    // The quit-later and the discard questions; the rest as the measuring
    // flow answers them.
    const auto answers = f.scenario.answerBox;
    f.scenario.answerBox = [answers](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons())
            if (QString(b->text()).remove('&').compare("Save and quit", Qt::CaseInsensitive) == 0)
                return QString("Save and quit");
        if (box->text().contains("discard the unfinished work", Qt::CaseInsensitive))
            return QString("No");
        if (box->objectName() == "OctavaneRevertQuestion") {
            report("REVERT-QUESTION", e2e::textsIn(box).toStdString());
            return QString("Cancel");
        }
        return answers ? answers(box) : QString();
    };
    const auto chooseLayout = f.scenario.pages["MWChooseLayoutPage"];
    f.scenario.pages["MWChooseLayoutPage"] = [chooseLayout](e2e::PageContext& c) {
        if (!g_page.measuringLeft) {
            chooseLayout(c);
            return;
        }
        if (c.ticks == 4) {
            report("MEASURING-LEFT", c.texts().toStdString());
            QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
            g_page.measuringLeft = false;
            c.done = true;
        }
    };
    f.scenario.pages["OvSmoothPage"] = [](e2e::PageContext& c) {
        if (c.ticks <= 4)
            return;
        if (g_page.quitLater) {
            if (c.click("Quit now and continue later")) {
                g_page.quitLater = false;
                c.done = true;
            }
            return;
        }
        if (c.next() || c.finish())
            c.done = true;
    };
    // The import is given its file, the export a name in the run's export
    // folder; the measurements of the wizard's summary are saved as before.
    const auto saveMeasurements = f.scenario.dialogs["QFileDialog"];
    f.scenario.dialogs["QFileDialog"] = [saveMeasurements](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        static QPointer<QWidget> answered;
        static QString file;
        if (!dialog)
            return;
        if (dialog->acceptMode() == QFileDialog::AcceptOpen) {
            // The file's name typed in its folder, as the user would; once the
            // folder has been read the dialog takes it.
            if (answered != widget) {
                answered = widget;
                file = g_page.importing;
                g_page.importing.clear();
                report("IMPORT", file.toStdString());
            }
            if (file.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                return;
            }
            const QFileInfo info(file);
            if (QDir(dialog->directory()).canonicalPath() != info.dir().canonicalPath())
                dialog->setDirectory(info.dir());
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
                if (edit->isVisible())
                    edit->setText(info.fileName());
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return;
        }
        if (answered != widget && !g_page.exporting) {
            saveMeasurements(widget);
            return;
        }
        const QString folder = QDir::homePath() + "/exported";
        if (answered != widget) {
            answered = widget;
            g_page.exporting = false;
            QDir().mkpath(folder);
            report("EXPORT", (folder + "/Walk export.txt").toStdString());
        }
        if (QDir(dialog->directory()).canonicalPath() != QDir(folder).canonicalPath())
            dialog->setDirectory(folder);
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->isVisible())
                edit->setText("Walk export.txt");
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
    // The assign dialog: its section menu read on the first row, then OK.
    f.scenario.dialogs["OvAssignDataToSectionDialog"] = [](QWidget* dialog) {
        static QPointer<QWidget> seen;
        static int ticks = 0;
        if (seen != dialog) {
            seen = dialog;
            ticks = 0;
        }
        ++ticks;
        if (ticks == 3) {
            report("ASSIGN", e2e::textsIn(dialog).toStdString());
            if (auto* view = dialog->findChild<ListView*>("OCTAVANE ASSIGN DATA TO SECTION LIST VIEW")) {
                ShownMenuReader reader("section menu of the assign dialog");
                view->released(view->model()->index(0, 2), nullptr);
                if (!reader.read)
                    report("FAIL", "the assign dialog opens no section menu");
            }
        }
        if (ticks == 5 && !e2e::clickButtonIn(dialog, "OK"))
            report("FAIL", ("the data cannot be assigned: " + e2e::buttonsIn(dialog)).toStdString());
    };
    return f;
}

e2e::LibraryFlow flowNamed(const QString& name)
{
    if (name == "refine-spot-colours")
        return e2e::refineSpotColoursFlow();
    if (name == "compare-inks")
        return compareInksFlow();
    if (name == "ink-limitation")
        return inkLimitationFlow();
    if (name == "refine-spot-colours-manually")
        return refineSpotColoursManuallyFlow();
    if (name == "section-measuring")
        return e2e::sectionMeasuringFlow();
    if (name == "sections-page")
        return sectionsPageFlow();
    if (name == "layouts-measure")
        return e2e::layoutsMeasureFlow();
    e2e::LibraryFlow none;
    none.start = [](WindowController*) { report("FAIL", "no such flow"); };
    return none;
}

// The flow driven as its scenario says, each page read once it has settled
// and again whenever its texts change, each dialog when it opens.
void installFlowWalk(const QString& name)
{
    e2e::LibraryFlow flow = flowNamed(name);
    flow.scenario.readPage = [](QWizard* wizard, bool first) {
        checkWindow(wizard);
        if (first)
            saveShot(wizard, wizard->windowTitle() + "-page-" + QString::number(wizard->currentId()) + "-"
                                 + (wizard->currentPage() ? wizard->currentPage()->title() : QString()));
    };
    e2e::setScreenReader([](QWidget* window, const QString& name) {
        checkWindow(window, name);
        saveShot(window, "screen-" + name, "DIALOG-SHOT");
        if (qobject_cast<MainWindow*>(window))
            checkOnSmallestDisplay(window, name);
    });
    // The questions and messages the flow answers are read before the answer.
    const auto answers = flow.scenario.answerBox;
    flow.scenario.answerBox = [answers](QMessageBox* box) {
        checkWindow(box);
        return answers ? answers(box) : QString();
    };
    flow.scenario.readDialog = [](QWidget* dialog) {
        if (qobject_cast<QFileDialog*>(dialog))
            return;
        checkWindow(dialog);
        saveShot(dialog, "dialog-" + dialog->windowTitle(), "DIALOG-SHOT");
    };
    e2e::installLibraryFlow(flow);
}

int runWalk(int argc, char** argv)
{
    // argv: program --screen-walk catalogue shots settings-file [--main-window] [--flow=name]
    loadCatalogue(QString::fromLocal8Bit(argv[2]));
    g_walk.shots = QString::fromLocal8Bit(argv[3]);
    g_walk.mainWindow = argc > 5 && std::strcmp(argv[5], kMainWindowOption) == 0;
    const QString flow = argc > 6 ? QString::fromLocal8Bit(argv[6]) : QString();
    if (flow.startsWith(kFlowOption))
        installFlowWalk(flow.mid(int(std::strlen(kFlowOption))));
    else
        qAddPreRoutine(&startWalk);
    std::vector<char*> arguments{argv[0]};
    for (int i = 4; i < std::min(argc, 6); ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    const int result = chromacoreAssistantMain(static_cast<int>(arguments.size()) - 1, arguments.data());
    std::fprintf(stderr, "E2E-RESULT %d\n", result);
    return result;
}

// ---- The tests in the parent process --------------------------------------

class ScreenWalk : public e2e::DemoRunTest
{
protected:
    ScreenWalk() : DemoRunTest(kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DemoRunTest::SetUp();
        // The printing walks on the whole demo world, as run.sh makes it.
        ASSERT_NO_FATAL_FAILURE(startDemo(printsAsTheDemo));
        // Demo-like data the wizards can go on with: a proofer with a CMYK
        // profile, the demo strategy proofing onto it, and spot colours in
        // and out of its gamut.
        std::string error;
        ASSERT_TRUE(huecore::addProcessProfile(
            cms().toStdString(), kProoferProfile, "crom_offs",
            "format=vantrel\ntype=print\ninks=process/cyan;process/magenta;process/yellow;process/black\n"
            "date= 1 Dec 26 at 09:00:00\nproof=1\nproofer=Sim Proofer 24\nscreening=Stochastic\n"
            "qlf=Semimatte_1440.qlf\n",
            &error))
            << error;
        // The printing wizards print and measure as on the demo a user runs:
        // the demo strategy and the proofer's profile stay the demo's.
        if (!printsAsTheDemo)
            writeFile(cms() + "/strategies/Demo strategy.ini",
                      QString("type=1\nsource=Offset CMYK\ndestination=%1\ninks=designer/Signal Red;designer/Ocean\n")
                          .arg(kProoferProfile));
        writeFile(cms() + "/idb/idb_walk_col.res", "type=1\nguiname=Walk Inks\npages=1\nrows=2\ncolumns=2\n"
                                                   "ink=0 0 0|Soft Rose|lab|SR|62 28 6\n"
                                                   "ink=0 0 1|Dusty Blue|lab|DB|55 -6 -24\n"
                                                   "ink=0 1 0|Vivid Lime|lab|VL|82 -55 80\n");
        if (!printsAsTheDemo)
            proofServer->seed(std::string("#ticket\t7\t1\n7\t1\tOutput/Prn/Config/Profile\t4\t0\t") + kProoferProfile
                              + "\n");
        shares = home.path() + "/proofserver/shares";
        QDir().mkpath(shares + "/" + proofServerName());
    }
    static void writeFile(const QString& path, const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(text.toUtf8());
    }

    QString writeSettings(int type) { return writeDemoSettings(type); }

    // The walk's report lines of one kind, without their mark.
    static QStringList lines(const QString& err, const QString& kind)
    {
        QStringList out;
        const QString mark = "E2E-" + kind + " ";
        for (const QString& line : err.split('\n'))
            if (line.startsWith(mark))
                out << line.mid(mark.size());
        return out;
    }

    QString walk(const QString& shots, const QStringList& arguments)
    {
        QDir().mkpath(shots);
        const QString screens = home.path() + "/screens.json";
        QFile config(screens);
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QString(R"({"screens": [{"name": "walk", "x": 0, "y": 0, "width": %1, "height": %2,
                         "dpi": 96, "dpr": 1}]})")
                         .arg(screenSize.width())
                         .arg(screenSize.height())
                         .toUtf8());
        config.close();
        const QString err =
            runChild(QCoreApplication::applicationFilePath(),
                     QStringList{kRunOption,
                                 QString::fromUtf8(ZQ_BIN_DIR "/Resources/Localization/en/Chromaplan.strings"), shots}
                         + arguments,
                     kDriverLimitMs + 60000,
                     {{"QT_QPA_PLATFORM", "offscreen:configfile=" + screens}, {"ZQ_PROOF_SHARES", shares}})
                .err;
        QFile log(shots + "/walk.log");
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
            log.write(err.toUtf8());
        expectNoSanitizerReport(err);
        return err;
    }

    // known: faults still open, by the text they hold; each must still be
    // found, so that a mended one leaves the table.
    static void expectPlainEnglish(const QString& err, const QStringList& known = {})
    {
        QStringList faults = lines(err, "TEXT");
        for (const QString& open : known) {
            const qsizetype before = faults.size();
            faults.erase(
                std::remove_if(faults.begin(), faults.end(), [&](const QString& f) { return f.contains(open); }),
                faults.end());
            EXPECT_LT(faults.size(), before) << "no longer found: " << open.toStdString();
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts do not read as English:\n"
                                      << faults.join('\n').toStdString();
        // What the user reads is also reached by keyboard alone.
        const QStringList keyboard = lines(err, "KEYBOARD");
        EXPECT_TRUE(keyboard.isEmpty()) << keyboard.size() << " windows are not driven by keyboard alone:\n"
                                        << keyboard.join('\n').toStdString();
    }

    QString shares;
    bool printsAsTheDemo = false;
    // A screen larger than the wizards' own size, so that they open at it;
    // the smallest display's where a walk looks at what opens on it.
    QSize screenSize{1600, 1200};
};

// The wizards that print and measure, on the demo's strategies and proofer
// profiles: the proof server of this test prints into the run's print world
// with the demo's devices, which the walked program's instrument reads.
class PrintingScreenWalk : public ScreenWalk
{
protected:
    PrintingScreenWalk() { printsAsTheDemo = true; }
};

TEST_F(PrintingScreenWalk, EveryWizardPageReadsAsPlainEnglish)
{
    const QString err = walk(QString::fromUtf8(ZQ_BIN_DIR "/../screen-walk/wizard"), {writeSettings(1)});
    const QStringList pages = lines(err, "PAGE");
    std::fputs(("pages walked:\n" + pages.join('\n') + "\n").toUtf8().constData(), stderr);
    EXPECT_EQ(lines(err, "SHOT").size(), pages.size());
    // Past the chart's print and measurement to the result and the summary.
    for (const char* page : {"Select inks", "out of gamut", "Proof test chart", "Measure page", "Result", "Summary"})
        EXPECT_FALSE(pages.filter(page, Qt::CaseInsensitive).isEmpty()) << page << "\n"
                                                                        << pages.join('\n').toStdString();
    EXPECT_TRUE(err.contains("E2E-WIZARD-END Refine inks finished")) << err.right(4000).toStdString();
    expectPlainEnglish(err);
}

TEST_F(PrintingScreenWalk, EveryCheckAndRecalibratePageReadsAsPlainEnglish)
{
    const QString err = walk(QString::fromUtf8(ZQ_BIN_DIR "/../screen-walk/check-and-recalibrate"), {writeSettings(2)});
    const QStringList pages = lines(err, "PAGE");
    std::fputs(("pages walked:\n" + pages.join('\n') + "\n").toUtf8().constData(), stderr);
    EXPECT_GE(pages.size(), 3) << err.right(4000).toStdString();
    // The measure pages name the stage after the wizard's name and a comma.
    EXPECT_FALSE(pages.filter("\"Check and recalibrate, check stage").isEmpty()) << pages.join('\n').toStdString();
    EXPECT_TRUE(pages.filter(", (Check stage)").isEmpty()) << pages.join('\n').toStdString();
    // On the demo's drifted proofer the check is out of tolerance and the
    // recalibration cycle brings the average down: the last result shows
    // every cycle's average, oldest first.
    const QStringList results = lines(err, "CR-RESULT");
    ASSERT_GE(results.size(), 2) << err.right(4000).toStdString();
    const QRegularExpressionMatch averages =
        QRegularExpression("row: Average delta E: ; ([0-9.]+) ; ([0-9.]+) ;").match(results.last());
    ASSERT_TRUE(averages.hasMatch()) << results.last().toStdString();
    std::fprintf(stderr, "E2E-CR-FIGURES Average delta E: %s %s\n", qPrintable(averages.captured(1)),
                 qPrintable(averages.captured(2)));
    EXPECT_GT(averages.captured(1).toDouble(), 1.5);
    EXPECT_LT(averages.captured(2).toDouble(), averages.captured(1).toDouble());
    expectPlainEnglish(err);
}

TEST_F(PrintingScreenWalk, TheInlineCheckReadsAsPlainEnglish)
{
    // The proofer's model carries an inline measuring device.
    proofServer->seed("#ticket\t5\t101\n5\t101\tOutput/Prn/Info/Option/ID\t2\t0\t65\n");
    const QString err = walk(QString::fromUtf8(ZQ_BIN_DIR "/../screen-walk/inline-check"), {writeSettings(3)});
    EXPECT_TRUE(err.contains("E2E-INLINE-END")) << err.right(4000).toStdString();
    expectPlainEnglish(err);
}

// The demo's whole world (presses, layouts, curves, an ink limitation): the
// sections it adds and the wizards and dialogs their menus open, on the
// world the fixture set up as run.sh does, its proofers registered.
TEST_F(PrintingScreenWalk, EverySectionAndWizardOfTheDemoWorldReadsAsPlainEnglish)
{
    // The import reads a profile of the demo.
    qputenv("SCREEN_WALK_IMPORT", (home.path() + "/cms/profiles/" + kProoferProfile + ".icc").toUtf8());
    const QString err = walk(QString::fromUtf8(ZQ_BIN_DIR "/../screen-walk/demo-world"),
                             {writeSettings(1), QString::fromLatin1(kMainWindowOption)});
    EXPECT_TRUE(err.contains("E2E-DONE main window")) << err.right(4000).toStdString();
    std::fputs(("sections, actions and pages:\n"
                + (lines(err, "SECTION") + lines(err, "ACTION") + lines(err, "PAGE")).join('\n') + "\n")
                   .toUtf8()
                   .constData(),
               stderr);
    for (const char* section : {"5 ", "7 ", "9 "})
        EXPECT_FALSE(lines(err, "SECTION").filter(QRegularExpression(QString("^") + section)).isEmpty()) << section;
    qunsetenv("SCREEN_WALK_IMPORT");
    expectPlainEnglish(err);
}

// A flow of the demo world started from the library, walked to its end.
class FlowScreenWalk : public PrintingScreenWalk
{
protected:
    QString walkFlow(const QString& flow)
    {
        // The whole demo world is there already: a printing walk starts on it.
        const QString err = walk(QString::fromUtf8(ZQ_BIN_DIR "/../screen-walk/") + flow,
                                 {writeSettings(1), QString::fromLatin1(kMainWindowOption), kFlowOption + flow});
        EXPECT_TRUE(err.contains("E2E-DONE flow")) << err.right(4000).toStdString();
        std::fputs(("pages walked:\n" + lines(err, "PAGE").join('\n') + "\n").toUtf8().constData(), stderr);
        return err;
    }
    // The page classes visited, in order.
    static QStringList pageClasses(const QString& err)
    {
        QStringList classes;
        for (const QString& page : lines(err, "PAGE"))
            classes << page.section(' ', 1, 1);
        return classes;
    }
};

TEST_F(FlowScreenWalk, EveryPageOfRefiningSpotColoursAutomaticallyReadsAsPlainEnglish)
{
    const QString err = walkFlow("refine-spot-colours");
    const QStringList pages = pageClasses(err);
    for (const char* page : {"RSCSelectSpotColorsPage", "RSCSelectStrategyAndInkSetPage", "RSCSelectRefiningMethodPage",
                             "RSCSelectOutOfGamutColorsPage", "RSCChooseNumberOfChartPagesPage", "RSCPrintTargetPage",
                             "MeasurePageWizardPage", "RSCIterationResultPage", "RSCSummaryPage"})
        EXPECT_TRUE(pages.contains(page)) << page << "\n" << pages.join('\n').toStdString();
    EXPECT_EQ(lines(err, "SHOT").size(), pages.size());
    expectPlainEnglish(err);
}

TEST_F(FlowScreenWalk, EveryPageOfRefiningSpotColoursManuallyReadsAsPlainEnglish)
{
    const QString err = walkFlow("refine-spot-colours-manually");
    const QStringList pages = pageClasses(err);
    for (const char* page : {"RSCSelectRefiningMethodPage", "RSCRefineManuallyPage", "RSCSummaryPage"})
        EXPECT_TRUE(pages.contains(page)) << page << "\n" << pages.join('\n').toStdString();
    expectPlainEnglish(err);
}

TEST_F(FlowScreenWalk, TheCompareInksWindowReadsAsPlainEnglish)
{
    const QString err = walkFlow("compare-inks");
    EXPECT_FALSE(lines(err, "WINDOW").isEmpty()) << err.right(4000).toStdString();
    std::fputs(("windows read:\n" + lines(err, "WINDOW").join('\n') + "\n").toUtf8().constData(), stderr);
    expectPlainEnglish(err);
}

TEST_F(FlowScreenWalk, TheInkLimitationWizardReadsAsPlainEnglish)
{
    const QString err = walkFlow("ink-limitation");
    EXPECT_TRUE(lines(err, "PAGE").join('\n').contains("InkLimitationNamePage Create Ink Limitation"))
        << err.right(4000).toStdString();
    expectPlainEnglish(err);
}

// The demo's extended-gamut profile: its viewer, its sections page, the
// section measuring wizard from the chart to the summary, the section wizard
// that processes the measured section, and the questions on leaving.

TEST_F(FlowScreenWalk, TheSectionsPageAndTheSectionMeasuringWizardReadAsPlainEnglish)
{
    const QString err = walkFlow("section-measuring");
    const QStringList pages = pageClasses(err);
    EXPECT_EQ(pages, (QStringList{"MWChooseLayoutPage", "MeasurePageWizardPage", "MWMeasurementResultsPage",
                                  "MWSaveDataPage", "OvInspectSectionPage", "OvSmoothPage"}))
        << err.right(4000).toStdString();
    EXPECT_TRUE(err.contains("E2E-SECTIONS-AFTER")) << err.right(4000).toStdString();
    // The measure page is headed with the section's chart's name.
    EXPECT_EQ(lines(err, "PAGE").filter(" MeasurePageWizardPage "),
              QStringList{"1 MeasurePageWizardPage Measure chart 'Octavane Layout (legacy)'"});
    // Both lists of the sections page with every column were read.
    const QStringList columns = lines(err, "COLUMN");
    std::fputs(("columns read:\n" + columns.join('\n') + "\n").toUtf8().constData(), stderr);
    const struct
    {
        const char* list;
        int column;
    } read[] = {{"(SectionsList)", 0}, {"(SectionsList)", 1}, {"(SectionsList)", 2}, {"(DataSetList)", 0},
                {"(DataSetList)", 1},  {"(DataSetList)", 2},  {"(DataSetList)", 3}};
    for (const auto& [list, column] : read) {
        const QRegularExpression found(QRegularExpression::escape(list) + "/[^\t]*\t" + QString::number(column) + "\t");
        EXPECT_FALSE(columns.filter(found).isEmpty()) << list << " column " << column;
    }
    expectPlainEnglish(err);
}

// A chart measured for every section of the demo's ink set (cyan, magenta,
// yellow, black, orange, green, violet): paper and a tone ramp of each ink,
// the ink's colour reached with a little dot gain.
QString allSectionsChart()
{
    struct Ink
    {
        double l, a, b;
    };
    const Ink paper{95, 0, -2};
    const Ink solids[] = {{55, -37, -50}, {48, 74, -3},  {89, -5, 93}, {16, 0, 0},
                          {65, 55, 70},   {55, -70, 20}, {30, 40, -60}};
    const int steps[] = {10, 20, 40, 60, 80, 100};
    QStringList rows{"1 0 0 0 0 0 0 0 95 0 -2"};
    for (int ink = 0; ink < 7; ++ink)
        for (const int step : steps) {
            const double t = step / 100.0;
            const double f = 1 - std::pow(1 - t, 1.6);
            const Ink& s = solids[ink];
            QStringList values{QString::number(rows.size() + 1)};
            for (int channel = 0; channel < 7; ++channel)
                values << QString::number(channel == ink ? step : 0);
            values << QString::number(paper.l + (s.l - paper.l) * f, 'f', 2)
                   << QString::number(paper.a + (s.a - paper.a) * f, 'f', 2)
                   << QString::number(paper.b + (s.b - paper.b) * f, 'f', 2);
            rows << values.join(' ');
        }
    return "CGATS.17\nINK_NAMES \"cyan,magenta,yellow,black,orange,green,violet\"\n"
           "MEASUREMENT_CONDITION \"M0\"\nNUMBER_OF_FIELDS 11\nBEGIN_DATA_FORMAT\n"
           "SAMPLE_ID 7CLR_1 7CLR_2 7CLR_3 7CLR_4 7CLR_5 7CLR_6 7CLR_7 LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
           "NUMBER_OF_SETS "
           + QString::number(rows.size()) + "\nBEGIN_DATA\n" + rows.join('\n') + "\nEND_DATA\n";
}

// The sections page gone on with after the CMYK section is processed: its
// context menus and what their entries open, unfinished work discarded
// (declined) and resumed, the import of a chart of all sections and of a
// CMYK chart with the assign dialog and its section menu, every section
// besides CMYK with its data set, and the export of a data set.
TEST_F(FlowScreenWalk, TheSectionsPageMenusImportAndEverySectionReadAsPlainEnglish)
{
    QDir().mkpath(home.path() + "/measurements");
    writeFile(home.path() + "/measurements/" + kAllSectionsFile, allSectionsChart());
    const QString err = walkFlow("sections-page");
    EXPECT_TRUE(err.contains("E2E-SECTIONS-IMPORTED")) << err.right(4000).toStdString();
    const QStringList menus = lines(err, "MENU");
    std::fputs(("menus read:\n" + menus.join('\n') + "\n").toUtf8().constData(), stderr);
    EXPECT_EQ(menus, (QStringList{
                         "sections menu, no unfinished work: Resume unfinished work (disabled) | Discard unfinished "
                         "work (disabled)",
                         "sections menu, unfinished work: Resume unfinished work | Discard unfinished work",
                         "section menu of the assign dialog: CMYK | Orange | Green | Violet | <Do not import>",
                         "data sets menu: Export measurements...",
                         "section menu of the assign dialog: CMYK | Orange | Green | Violet | <Do not import>",
                     }));
    // Both kinds of the assign dialog were read.
    const QStringList assigned = lines(err, "ASSIGN");
    ASSERT_EQ(assigned.size(), 2) << err.right(4000).toStdString();
    EXPECT_TRUE(assigned[0].contains("contained data for multiple sections")) << assigned[0].toStdString();
    // Each part of the chart of all sections with its inks, proposed for its section.
    for (const char* part : {"Walk all sections.txt (CMYK) ; Cyan Magenta Yellow Black ; CMYK",
                             "Walk all sections.txt (Orange) ; Orange Magenta Yellow Black ; Orange",
                             "Walk all sections.txt (Green) ; Cyan Green Yellow Black ; Green",
                             "Walk all sections.txt (Violet) ; Cyan Magenta Violet Black ; Violet"})
        EXPECT_TRUE(assigned[0].contains(QString("row: ") + part)) << part << "\n" << assigned[0].toStdString();
    EXPECT_TRUE(assigned[1].contains("currently selected section (Green)")) << assigned[1].toStdString();
    // Every section besides CMYK was read with its data set.
    const QStringList read = lines(err, "SECTION-READ");
    for (const char* section : {"Orange", "Green", "Violet"})
        EXPECT_FALSE(read.filter(QRegularExpression(QString("^") + section + ": .*Walk all sections")).isEmpty())
            << section << "\n"
            << read.join('\n').toStdString();
    // Each section's preview shows its data set's patches in the colours
    // measured of them: its extra ink's hue, not a process ink's.
    const QStringList hues = lines(err, "PREVIEW-HUE");
    // clang-format off
    const struct { const char* section; int low, high; } previews[] = {
        {"Orange", 10, 50}, {"Green", 90, 170}, {"Violet", 240, 300},
    };
    // clang-format on
    for (const auto& preview : previews) {
        const QStringList shown = hues.filter(QRegularExpression(QString("^") + preview.section + " "));
        ASSERT_EQ(shown.size(), 1) << preview.section << "\n" << hues.join('\n').toStdString();
        const int hue = shown.front().section(' ', 1, 1).toInt();
        EXPECT_GE(hue, preview.low) << preview.section;
        EXPECT_LE(hue, preview.high) << preview.section;
    }
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/exported/Walk export.txt"));
    // The wizards of the sections besides CMYK, by their pages' screenshots:
    // processing, and measuring.
    const QStringList shots = lines(err, "SHOT");
    for (const char* wizard : {"-Processing-section-Orange--page-", "-Measure-data-for-section-Violet--page-"})
        EXPECT_FALSE(shots.filter(wizard).isEmpty()) << wizard << "\n" << shots.join('\n').toStdString();
    EXPECT_TRUE(err.contains("E2E-SECTIONS-ORANGE-PROCESSED")) << err.right(4000).toStdString();
    // The revert question was read, its buttons with their whole texts.
    EXPECT_EQ(lines(err, "REVERT-QUESTION").size(), 1) << err.right(4000).toStdString();
    // The measuring wizard of a section besides CMYK shows the size of the
    // built-in chart it offers first.
    const QStringList left = lines(err, "MEASURING-LEFT");
    ASSERT_EQ(left.size(), 1) << err.right(4000).toStdString();
    EXPECT_TRUE(left.front().startsWith("1 | 11.0 cm | 10.4 cm | ")) << left.front().toStdString();
    expectPlainEnglish(err);
}

TEST_F(FlowScreenWalk, EveryPageOfTheLayoutsMeasureWizardReadsAsPlainEnglish)
{
    const QString err = walkFlow("layouts-measure");
    const QStringList pages = pageClasses(err);
    for (const char* page :
         {"MWChooseLayoutPage", "MeasurePageWizardPage", "MWMeasurementResultsPage", "MWSaveDataPage"})
        EXPECT_TRUE(pages.contains(page)) << page << "\n" << pages.join('\n').toStdString();
    EXPECT_EQ(lines(err, "SHOT").size(), pages.size());
    // Each measure page is headed with the chart's name.
    const QStringList measured = lines(err, "PAGE").filter(" MeasurePageWizardPage ");
    ASSERT_FALSE(measured.isEmpty()) << err.right(4000).toStdString();
    for (const QString& page : measured)
        EXPECT_TRUE(page.endsWith(" of chart 'Demo Press Chart'")) << page.toStdString();
    // The save dialog is Qt's own, with the toolkit's texts: the walk leaves
    // it out.
    expectPlainEnglish(err);
}

// The flows walked again on the smallest display the program runs on: every
// window they open, the large wizards too, opens within it and reads whole.
class SmallScreenFlowWalk : public FlowScreenWalk
{
protected:
    SmallScreenFlowWalk() { screenSize = QSize(kDisplayWidth, kDisplayHeight); }
};

TEST_F(SmallScreenFlowWalk, EveryWindowOfRefiningSpotColoursOpensWithinTheScreen)
{
    const QString err = walkFlow("refine-spot-colours");
    EXPECT_FALSE(lines(err, "OPENS").filter("\"Refine spot colors\"\t").isEmpty());
    // Still open: at 1024 pixels the spot colours' list of the method page
    // scrolls sideways to its last ink columns.
    expectPlainEnglish(err, {"QTableView(SPOT COLORS LIST VIEW)[columns past the edge]"});
}

TEST_F(SmallScreenFlowWalk, TheMeasureOverprintChartWizardOpensWithinTheScreen)
{
    const QString err = walkFlow("layouts-measure");
    EXPECT_FALSE(lines(err, "OPENS").filter("\"Measure Overprint Chart").isEmpty());
    expectPlainEnglish(err);
}

TEST_F(SmallScreenFlowWalk, TheSectionsPageAndItsWizardsFitTheScreen)
{
    QDir().mkpath(home.path() + "/measurements");
    writeFile(home.path() + "/measurements/" + kAllSectionsFile, allSectionsChart());
    const QString err = walkFlow("sections-page");
    EXPECT_TRUE(err.contains("E2E-SECTIONS-IMPORTED")) << err.right(4000).toStdString();
    expectPlainEnglish(err);
}

TEST_F(ScreenWalk, EverySectionDialogAndPaneOfTheMainWindowReadsAsPlainEnglish)
{
    const QString err = walk(QString::fromUtf8(ZQ_BIN_DIR "/../screen-walk/main-window"),
                             {writeSettings(1), QString::fromLatin1(kMainWindowOption)});
    EXPECT_TRUE(err.contains("E2E-DONE main window")) << err.right(4000).toStdString();
    EXPECT_FALSE(lines(err, "SECTION").isEmpty());
    std::fputs(("dialogs read:\n" + lines(err, "MODAL").join('\n') + "\n").toUtf8().constData(), stderr);
    expectPlainEnglish(err);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 4 && std::strcmp(argv[1], kRunOption) == 0)
        return runWalk(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
