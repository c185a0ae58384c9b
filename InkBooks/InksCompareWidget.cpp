// The compare window: its layout, its commands and the window handling that
// lets a minimised window stand alone.
#include "InkBooks/InksCompareWidget.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/Application.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/Measurement.h"
#include "InkBooks/CompareInksSessionFile.h"
#include "InkBooks/CreateLabInkDialog.h"
#include "InkBooks/InksCompareControl.h"
#include "InkBooks/InksCompareListView.h"
#include "InkBooks/InksCompareModels.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/MeasureSampleDialog.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/PseudoSegmentedButton.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                                         | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;

// The window-action id under which the application groups compare windows.
constexpr int kWindowActionId = 1;

// The ink of a measurement: from its spectrum when it has one, else from
// its Lab values.
InkModelPtr inkFromMeasurement(const Measure::Measurement& measurement)
{
    if (measurement.empty())
        return nullptr;
    const auto& record = measurement.labMeasurement();
    if (record && record->GetSpectrum().size() == std::size_t(kSpectralBands))
        return inkModelFromMeasurement(TOneMeasurement::FromSpectrum(record->GetSpectrum()), std::string());
    return labInkModel(measurement.measurement(), std::string());
}

InksCompareItemPtr itemAt(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<InksCompareItem>(itemModelFromIndex(index));
}

} // namespace

InksCompareWidget::InksCompareWidget(const boost::shared_ptr<InksCompareSession>& session)
    : QDialog(activeMainWindow(), kWindowFlags), m_mainWindow(activeMainWindow()), m_flags(kWindowFlags),
      m_session(session)
{
    installEventFilter(this);
    setAttribute(Qt::WA_DeleteOnClose);
    m_selectorContext = makeColorObjectsSelectorContext("select inks");
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/CompareInksToolIcon.png"))));
    setMinimumSize(400, 400);

    QLabel* pairsLabel = newLabel(TranslatedText(std::string("INK PAIRS:")), this);
    pairsLabel->setObjectName(QStringLiteral("INK PAIRS:"));
    QLabel* formulaLabel = newLabel(TranslatedText(std::string("DELTA E FORMULA:")), this);
    formulaLabel->setObjectName(QStringLiteral("DELABEL"));
    formulaLabel->setText(translateToQString("DELTA E FORMULA:"));

    auto* firstLine = new LineWidget(this, Qt::Horizontal);
    m_formulaComboBox = new DeltaEFormulaComboBox(this);
    const int formula = ColorSettingsPreferences::instance()->differenceFunction();
    m_formulaComboBox->setCurrentFormula(formula);
    m_listView = new InksCompareListView(this);
    m_pairModel = boost::make_shared<InksComparePairListModel>(m_formulaComboBox->currentFormula());
    m_listView->setPairModel(m_pairModel);
    m_listView->setAcceptDrops(true);
    auto* secondLine = new LineWidget(this, Qt::Horizontal);

    m_actionButton = new PseudoSegmentedButton(this, Qt::AlignHCenter);
    m_actionButton->setButtonWidth(40);
    m_actionButton->addButton(QPixmap(QStringLiteral(":/ActionWithDropDownIcon.png")));
    m_actionsMenu = new PopupMenu(this);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(8, 4, 4, 4);
    top->addWidget(formulaLabel);
    top->addWidget(m_formulaComboBox);
    top->addWidget(pairsLabel);
    top->insertSpacing(1, 5);
    top->insertSpacing(3, 15);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(4, 0, 4, 4);
    bottom->addWidget(m_actionButton, 0, Qt::AlignBottom);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(firstLine);
    layout->addWidget(m_listView);
    layout->addWidget(secondLine);
    layout->addSpacing(4);
    layout->addLayout(bottom);

    m_windowAction = new QAction(session ? session->title() : QString(), this);
    m_windowAction->setCheckable(true);
    if (Application* application = Application::instance())
        application->addWindowAction(this, m_windowAction, kWindowActionId);

    const char* keys[CommandCount] = {
        "ADD INK",    "ADD NEW MEASUREMENT",          "CLEAR SELECTED INKS", "CLEAR ALL INKS", "REPLACE INK",
        "RENAME INK", "REPLACE INK WITH MEASUREMENT", "ADD LAB INK",         "SAVE",           "LOAD"};
    void (InksCompareWidget::*handlers[CommandCount])() = {&InksCompareWidget::onAddInk,
                                                           &InksCompareWidget::onAddNewMeasurement,
                                                           &InksCompareWidget::onClearSelectedInks,
                                                           &InksCompareWidget::onClearAllInks,
                                                           &InksCompareWidget::onReplaceInk,
                                                           &InksCompareWidget::onRenameInk,
                                                           &InksCompareWidget::onReplaceInkWithMeasurement,
                                                           &InksCompareWidget::onAddLabInk,
                                                           &InksCompareWidget::onSave,
                                                           &InksCompareWidget::onLoad};
    for (int c = 0; c < CommandCount; ++c) {
        QString text = translateToQString(keys[c]);
        if (c == Save || c == Load)
            text += QStringLiteral("...");
        m_commands[c] = new QAction(text, this);
        const auto handler = handlers[c];
        sigfwd::connect(m_commands[c], &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    sigfwd::connect(m_formulaComboBox, &QComboBox::currentIndexChanged, this, [this] { onFormulaChanged(); });
    m_actionButton->clicked.connect([this](int index) {
        if (index == 0)
            showActionsMenu();
    });
    m_listView->inkDropped.connect([this](const InkModelPtr& ink, QDropEvent* event, const QVariant& name,
                                          const QVariant& measured, const QVariant& lab, const QVariant& hasName) {
        onInkDropped(ink, event, name, measured, lab, hasName);
    });
}

InksCompareWidget::~InksCompareWidget()
{
    // A window deleted with its main window gets no close event: the control
    // must forget its session all the same.
    detachFromSession();
}

void InksCompareWidget::detachFromSession()
{
    if (Application* application = Application::instance())
        application->removeWindowActions(this);
    if (m_session) {
        const boost::shared_ptr<InksCompareSession> session = m_session;
        m_session.reset();
        session->onWindowClosed();
    }
}

void InksCompareWidget::setSessionTitle(const QString& title)
{
    m_windowAction->setText(title);
    setWindowTitle(title);
}

void InksCompareWidget::repaintList() { m_listView->viewport()->update(); }

QModelIndex InksCompareWidget::singleSelectedIndex() const
{
    const QModelIndexList selected = m_listView->selectionModel()->selectedIndexes();
    return selected.size() == 1 ? selected.front() : QModelIndex();
}

QModelIndex InksCompareWidget::targetIndex() const
{
    if (const QModelIndex index = singleSelectedIndex(); index.isValid())
        return index;
    const QAbstractItemModel* model = m_listView->QListView::model();
    return model->index(model->rowCount() - 2, 0);
}

void InksCompareWidget::addInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks)
{
    if (inks.empty())
        return;
    const QAbstractItemModel* model = m_listView->QListView::model();
    const int firstRow = model->rowCount() - 2;
    m_pairModel->addInks(inks);
    const int rows = model->rowCount();
    m_listView->selectionModel()->select(QItemSelection(model->index(firstRow, 0), model->index(rows - 3, 0)),
                                         QItemSelectionModel::ClearAndSelect);
    m_listView->scrollTo(model->index(rows - 1, 0), QAbstractItemView::EnsureVisible);
}

QString InksCompareWidget::nextMeasurementName() const
{
    const QString text = translateToQString("UNTITLED MEASUREMENT");
    if (!m_pairModel->containsName(text))
        return text;
    for (int n = 2;; ++n) {
        const QString numbered = text + QStringLiteral(" (%1)").arg(n);
        if (!m_pairModel->containsName(numbered))
            return numbered;
    }
}

bool InksCompareWidget::putMeasurement(const QModelIndex& index, const Measure::Measurement& measurement)
{
    const InksCompareItemPtr item = itemAt(index);
    const InkModelPtr ink = item ? inkFromMeasurement(measurement) : nullptr;
    if (!ink)
        return false;
    item->setInk(ink, true, false);
    item->setName(nextMeasurementName());
    m_listView->edit(index);
    return true;
}

void InksCompareWidget::onMeasurement(const Measure::Measurement& measurement, const std::string&)
{
    putMeasurement(targetIndex(), measurement);
    m_pairModel->compactPairs();
}

bool InksCompareWidget::measureInto(const QModelIndex& index, const char* title)
{
    MeasureSampleDialog dialog(this, Qt::Sheet, -1);
    dialog.setWindowTitle(translateToQString(title));
    dialog.setReferenceValues(50, 20, -15);
    return dialog.measure() && !dialog.measurement().empty() && putMeasurement(index, dialog.measurement());
}

void InksCompareWidget::onAddNewMeasurement()
{
    InksCompareControl* control = InksCompareControl::instance();
    if (control)
        control->stopListening();
    measureInto(targetIndex(), "ADD NEW MEASUREMENT");
    if (control)
        control->startListening();
    m_pairModel->compactPairs();
}

void InksCompareWidget::onReplaceInkWithMeasurement()
{
    InksCompareControl* control = InksCompareControl::instance();
    if (control)
        control->stopListening();
    if (const QModelIndex index = singleSelectedIndex(); index.isValid())
        measureInto(index, "REPLACE INK WITH MEASUREMENT");
    if (control)
        control->startListening();
    m_pairModel->compactPairs();
}

std::vector<InkModelPtr> InksCompareWidget::chooseInks(bool withContext)
{
    ColorObjectsSelectorDialog dialog(this, Qt::Sheet);
    dialog.setWindowTitle(translateToQString("SELECT INK"));
    dialog.setMessageText(translateToQString("SELECT THE COLORS YOU WANT TO ADD TO THE COMPARE INKS SESSION"));
    dialog.setAcceptButtonText(translateToQString("ADD"));
    return selectColorObjects<InkModel>(&dialog, withContext ? m_selectorContext : nullptr);
}

void InksCompareWidget::onAddInk()
{
    const std::vector<InkModelPtr> inks = chooseInks(true);
    addInks({inks.begin(), inks.end()});
    m_pairModel->compactPairs();
    repaintList();
}

void InksCompareWidget::onReplaceInk()
{
    const QModelIndex index = singleSelectedIndex();
    if (!index.isValid())
        return;
    const std::vector<InkModelPtr> inks = chooseInks(false);
    if (!inks.empty())
        if (const InksCompareItemPtr item = itemAt(index))
            item->setInk(inks.front(), false, false);
    m_pairModel->compactPairs();
    repaintList();
}

void InksCompareWidget::onRenameInk()
{
    if (const QModelIndex index = singleSelectedIndex(); index.isValid())
        m_listView->edit(index);
}

void InksCompareWidget::onAddLabInk()
{
    const QModelIndex index = targetIndex();
    CreateLabInkDialog dialog(this, Qt::WindowFlags());
    dialog.setWindowTitle(translateToQString("ADD LAB INK"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const InkModelPtr ink = dialog.labInk();
    const InksCompareItemPtr item = itemAt(index);
    if (!ink || !item)
        return;
    item->setInk(ink, false, true);
    item->setName(translateToQString("UNTITLED LAB INK"));
    m_listView->edit(index);
    m_pairModel->compactPairs();
}

void InksCompareWidget::onClearSelectedInks()
{
    for (const QModelIndex& index : m_listView->selectionModel()->selectedIndexes())
        if (const InksCompareItemPtr item = itemAt(index))
            item->clear();
    m_pairModel->compactPairs();
    repaintList();
}

void InksCompareWidget::onClearAllInks()
{
    m_pairModel->clear();
    m_pairModel->compactPairs();
    repaintList();
}

void InksCompareWidget::onSave()
{
    std::string name;
    if (saveCompareInksSessionFile(this, windowTitle(), m_pairModel->pairEntries(), &name))
        setSessionTitle(QString::fromStdString(removeExtension(name)));
}

void InksCompareWidget::onLoad()
{
    const auto [entries, name] = openCompareInksSessionFile(this);
    if (entries.empty())
        return;
    const QString title = QString::fromStdString(removeExtension(name));
    if (m_pairModel->size() > 1) {
        InksCompareControl* control = InksCompareControl::instance();
        if (const InksCompareSessionPtr session = control ? control->newSession() : nullptr) {
            session->setTitle(title);
            session->addPairs(entries);
        }
        return;
    }
    setSessionTitle(title);
    m_pairModel->addPairs(entries);
}

void InksCompareWidget::onFormulaChanged()
{
    *m_pairModel->formula() = m_formulaComboBox->currentFormula();
    repaintList();
}

void InksCompareWidget::onInkDropped(const InkModelPtr& ink, QDropEvent* event, const QVariant& name,
                                     const QVariant& measured, const QVariant& lab, const QVariant& hasName)
{
    const QModelIndex index = m_listView->indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    const InksCompareItemPtr item = itemAt(index);
    if (!item)
        return;
    item->setInk(ink, measured.toBool(), lab.toBool());
    if (hasName.toBool())
        item->setName(name.toString());
    if (item->pair)
        item->pair->changed();
    m_pairModel->compactPairs();
    activateWindow();
    m_listView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

void InksCompareWidget::fillActionsMenu()
{
    m_actionsMenu->clear();
    m_actionsMenu->addAction(m_commands[AddInk]);
    m_actionsMenu->addAction(m_commands[AddLabInk]);
    m_actionsMenu->addAction(m_commands[AddNewMeasurement]);
    m_actionsMenu->addAction(m_commands[ClearAllInks]);
    m_actionsMenu->addSeparator();
    const QModelIndex single = singleSelectedIndex();
    const InksCompareItemPtr item = itemAt(single);
    if (item && item->hasInk) {
        m_actionsMenu->addAction(m_commands[ReplaceInk]);
        m_actionsMenu->addAction(m_commands[ReplaceInkWithMeasurement]);
        m_actionsMenu->addAction(m_commands[RenameInk]);
    }
    m_actionsMenu->addAction(m_commands[ClearSelectedInks]);
    m_actionsMenu->addSeparator();
    m_actionsMenu->addAction(m_commands[Save]);
    m_actionsMenu->addAction(m_commands[Load]);
    m_actionsMenu->addSeparator();
    if (InksCompareControl* control = InksCompareControl::instance()) {
        m_actionsMenu->addAction(control->newWindowAction());
        m_actionsMenu->addAction(control->closeAllAction());
        m_actionsMenu->addSeparator();
        for (QAction* action : control->windowActions())
            m_actionsMenu->addAction(action);
    }
}

void InksCompareWidget::showActionsMenu()
{
    fillActionsMenu();
    QToolButton* button = m_actionButton->buttonAt(0);
    const QPoint at = button ? button->mapToGlobal(button->rect().bottomLeft()) + QPoint(1, 1) : QCursor::pos();
    m_actionsMenu->exec(at);
}

bool InksCompareWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        onClearSelectedInks();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void InksCompareWidget::closeEvent(QCloseEvent* event)
{
    detachFromSession();
    QDialog::closeEvent(event);
}

void InksCompareWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && !m_reparenting) {
        // A minimised window stands alone, so that it is minimised apart
        // from the main window; restored, the main window owns it again.
        // Setting a parent drops the window flags: they are given again.
        if (isMinimized() && parentWidget()) {
            m_reparenting = true;
            setParent(nullptr, m_flags);
            showMinimized();
            m_reparenting = false;
        } else if (!isMinimized() && !parentWidget() && m_mainWindow) {
            m_reparenting = true;
            setParent(m_mainWindow, m_flags);
            showNormal();
            m_reparenting = false;
        }
    }
    QWidget::changeEvent(event);
}
