// The gamut check tool and its details view.
#include "Strategies/StrategyGamutCheckWidget.h"

#include "View/SaveFileNames.h"

#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Controller/ContextArea.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkBookModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectKeys.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/GamutCheckColumns.h"
#include "View/GamutCheckItems.h"
#include "View/GamutCheckStrategiesList.h"
#include "View/GamutCheckStrategiesView.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/ShowUpdatingDialog.h"
#include "View/TranslatedTexts.h"
#include "View/TwoDViewer.h"
#include "View/TwoDViewerEntries.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "WizardParts/InksListWidget.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/ListView.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/Style.h"

#include <QAction>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>
#include <QStandardPaths>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <stdexcept>

namespace {

// Converts inks through a set of strategies and shows how far each result lies from its reference
// colour, as table rows, statistics, a details view and a two-dimensional viewer. The table and
// the button row only emit signals, and the main widget answers them. Inks picked in the selector,
// taken from a book, read from PDF files or dropped on the table all meet in addInks, which
// converts them, appends rows and refreshes the statistics. The list model and the strategies
// view's current strategy are the shared state, so handlers update the model before they recompute
// statistics and details. Construction connects the signals before the first conversion and sets
// m_initialized last.
constexpr double kTwoPi = 6.283185307179586;

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The converted Lab of the item in the strategy; false when the delta E
// means nothing (not in output, refined without a measurement).
bool convertedLab(const GamutCheckItemModel& item, const StrategyModelPtr& strategy,
                  const std::array<double, 3>& reference, double* lab)
{
    // Without an exception for this ink the index is negative and option becomes -1, which matches
    // neither case below, so the delta E counts as meaningful.
    bool deltaE = true;
    const int exception = strategy->exceptionInkIndex(item.ink());
    const ExceptionType option = exception >= 0 ? strategy->exceptionOption(exception) : -1;
    // An ink kept in the output is not converted, so its reference stands in as the converted
    // colour. This test comes before the option checks, so they have no effect on such an ink, and
    // its delta E then compares a colour with itself.
    if (item.isKeptInOutput(strategy)) {
        std::copy(reference.begin(), reference.end(), lab);
        return true;
    }
    // Both options decide only whether the delta E may be shown. The Lab below is still computed,
    // so the caller can print converted values even where this function returns false.
    if (option == 2)
        deltaE = strategy->exceptionMeasuredLab(exception).kind == 0 && !item.isDoubleStrike(item.currentStrategy());
    else if (option == 4)
        deltaE = false;
    // The output is zeroed first, so the caller's array holds no leftovers when exceptionLab runs.
    lab[0] = lab[1] = lab[2] = 0.0;
    strategy->exceptionLab(item.currentConversion().values, lab, item.ink());
    return deltaE;
}

// Callers test this before they dereference the ink or hand the conversion's values on as a raw
// pointer. The order matters: the item and its ink are checked for null first, and an empty value
// list means there is no conversion to show.
bool isShowable(const GamutCheckItemModelPtr& item)
{
    return item && item->ink() && !item->ink()->isMissing() && !item->currentConversion().values.empty();
}

// The chooser is one function-local static shared by all instances of the widget. It is returned
// by reference so that setPdfFileChooser can assign a replacement, which then serves each later
// import in the process.
StrategyGamutCheckWidget::PdfFileChooser& pdfFileChooser()
{
    static StrategyGamutCheckWidget::PdfFileChooser chooser = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileNames(parent, translateToQString("ADD INKS FROM A PDF FILE"), folder,
                                             translateToQString("PDF FILES (*.pdf)"));
    };
    return chooser;
}

// Lets the user take inks found in a job out before they are added.
class InkConfirmationDialog : public QDialog
{
public:
    InkConfirmationDialog(QWidget* parent, const std::vector<InkModelPtr>& inks, const QString& fileName)
        : QDialog(parent), m_inks(inks)
    {
        // Application modality blocks the other windows while the list is being edited, so the
        // gamut check cannot change underneath the dialog.
        setWindowModality(Qt::ApplicationModal);
        setWindowTitle(translateToQString("GET INKS FROM A JOB."));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            new QLabel(fileName.isEmpty()
                           ? translateToQString("THE FOLLOWING INKS WERE FOUND IN THE JOB:")
                           : translateToQString("THE FOLLOWING INKS WERE FOUND IN FILE '%1':").arg(fileName),
                       this),
            0, Qt::AlignLeft);
        layout->addWidget(
            new QLabel(
                translateToQString("PLEASE REMOVE THOSE INKS THAT YOU DO NOT WANT TO ADD TO THE GAMUT CHECK TOOL."),
                this),
            0, Qt::AlignLeft);
        m_inkList = new InksListWidget(this, true);
        m_inkList->setObjectName(QStringLiteral("PRINT INK BOOK INKS LIST WIDGET"));
        layout->addWidget(m_inkList, 1);
        auto* minus = new PseudoSegmentedButton(this, Qt::AlignHCenter);
        minus->addButton(QPixmap(QStringLiteral(":/PlusMinus_MinusIcon.png")));
        minus->buttonAt(0)->setObjectName(QStringLiteral("REMOVE INKS FROM JOB BUTTON"));
        // The minus control has a single segment, so the index it reports carries no information
        // and is dropped.
        minus->clicked.connect([this](int) { removeSelected(); });
        layout->addWidget(minus, 0, Qt::AlignLeft);
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* ok = buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("OK BUTTON INK FROM JOB CONIRMATION DIALOG"));
        QPushButton* cancel = buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("CANCEL BUTTON INK FROM JOB CONFIRMATION DIALOG"));
        sigfwd::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        sigfwd::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        layout->addWidget(buttons, 0, Qt::AlignRight);
        // The list is filled from m_inks, which stays the real result. The widget merely displays
        // it, and inks() returns what is left in m_inks after the removals.
        showInks();
    }

    std::vector<InkModelPtr> inks() const { return m_inks; }

private:
    // The list widget takes base class pointers, and a vector of derived pointers does not convert
    // by itself, so a new vector is built element by element.
    void showInks() { m_inkList->setInks(std::vector<ColorObjectModelPtr>(m_inks.begin(), m_inks.end())); }
    // Every offered ink of a selected ink's name goes, whatever its book.
    void removeSelected()
    {
        // The displayed list is refilled only after the loop, so the selection stays as the user
        // made it while m_inks shrinks. If two selected inks share a name, the first pass removes
        // both and the second finds nothing to erase.
        for (const ColorObjectModelPtr& selected : m_inkList->selectedInks()) {
            const InkModelPtr ink = boost::dynamic_pointer_cast<InkModel>(selected);
            if (!ink)
                continue;
            const std::string name = ink->inkName();
            m_inks.erase(std::remove_if(m_inks.begin(), m_inks.end(),
                                        [&name](const InkModelPtr& offered) { return offered->inkName() == name; }),
                         m_inks.end());
        }
        showInks();
    }

    InksListWidget* m_inkList;
    std::vector<InkModelPtr> m_inks;
};

} // namespace

// Turns clicks on three segments and a drop-down menu into signals that carry no data. The widget
// holds no inks itself; its owner connects the signals and decides what to add or delete. The
// actions are children of this object and live as long as it does, so refilling the menu can reuse
// them.
GamutCheckMappingActionButton::GamutCheckMappingActionButton(QWidget* parent)
    : PseudoSegmentedButton(parent, Qt::AlignHCenter),
      m_addInkBookAction(new QAction(translateToQString("ADD ALL INKS FROM AN INK BOOK"), this)),
      m_addInksFromPdfAction(new QAction(translateToQString("ADD INKS FROM A PDF file..."), this)),
      m_clearAllAction(new QAction(translateToQString("CLEAR ALL INKS"), this)), m_actionsMenu(new PopupMenu(this))
{
    // clang-format off
    static const struct { const char* icon; const char* name; const char* tip; } kButtons[] = {
        {":/PlusMinus_PlusIcon.png",     "MAPPING ACTION BUTTON: PLUS INK BUTTON", "ADD INK"},
        {":/PlusMinus_MinusIcon.png",    "MAPPING ACTION BUTTON: MINUS BUTTON",    "DELETE INK"},
        {":/ActionWithDropDownIcon.png", "IMPORTING INKS FROM A JOB",              "ACTIONS"},
    };
    // clang-format on
    int index = 0;
    // The order of the table fixes the segment numbers: 0 is plus, 1 is minus, 2 is the actions
    // menu. onClicked, the enabling of the minus button and the menu position use these numbers
    // directly, so a reordered table needs all of them changed too.
    for (const auto& button : kButtons) {
        addButton(QPixmap(QString::fromLatin1(button.icon)));
        buttonAt(index)->setObjectName(QString::fromLatin1(button.name));
        setButtonToolTip(index, translateToQString(button.tip));
        ++index;
    }
    setButtonWidth(32);
    // Minus starts disabled because nothing is selected yet.
    // StrategyGamutCheckWidget::onSelectionChanged switches it from then on.
    setButtonEnabled(1, false);
    clicked.connect([this](int i) { onClicked(i); });
    sigfwd::connect(m_addInkBookAction, &QAction::triggered, this, [this] { addInkBookRequested(); });
    sigfwd::connect(m_addInksFromPdfAction, &QAction::triggered, this, [this] { addInksFromPdfRequested(); });
    sigfwd::connect(m_clearAllAction, &QAction::triggered, this, [this] { clearAllRequested(); });
}

GamutCheckMappingActionButton::~GamutCheckMappingActionButton() = default;

void GamutCheckMappingActionButton::fillActionsMenu()
{
    // The menu is refilled at each opening, so it is cleared first; otherwise the entries would
    // rest on what the previous opening left. Actions owned by another object survive QMenu's
    // clear, which is why the same three can be added again.
    m_actionsMenu->clear();
    m_actionsMenu->addAction(m_addInkBookAction);
    m_actionsMenu->addAction(m_addInksFromPdfAction);
    m_actionsMenu->addAction(m_clearAllAction);
}

void GamutCheckMappingActionButton::onClicked(int index)
{
    switch (index) {
    case 0: addColorsRequested(); break;
    case 1: deleteInksRequested(); break;
    case 2:
        fillActionsMenu();
        // The menu opens just below the left edge of the third segment, one pixel in and down.
        // exec blocks until the menu closes, and the chosen action has emitted its signal by then.
        m_actionsMenu->exec(mapToGlobal(buttonGeometry(2).bottomLeft()) + QPoint(1, 1));
        break;
    default: break;
    }
}

GamutCheckListView::GamutCheckListView(QWidget* parent) : ListView(parent) {}

GamutCheckListView::~GamutCheckListView() = default;

// Flattens a mixed list into inks, in the order given. A book contributes its entries, which are
// either inks themselves or entry objects that wrap one; an entry without an ink is skipped, as
// are null objects and objects of other types. Duplicates stay in: an ink given on its own and
// again through its book appears twice.
std::vector<InkModelPtr> GamutCheckListView::inksOf(const std::vector<ColorObjectModelPtr>& objects)
{
    std::vector<InkModelPtr> inks;
    for (const ColorObjectModelPtr& object : objects) {
        if (const InkModelPtr ink = boost::dynamic_pointer_cast<InkModel>(object)) {
            inks.push_back(ink);
        } else if (const InkBookModelPtr book = boost::dynamic_pointer_cast<InkBookModel>(object)) {
            for (int i = 0; i < book->numEntries(); ++i) {
                const ColorObjectModelPtr entry = book->entryAt(i);
                if (const InkModelPtr ink = boost::dynamic_pointer_cast<InkModel>(entry))
                    inks.push_back(ink);
                else if (const auto bookEntry = boost::dynamic_pointer_cast<InkBookEntryModel>(entry))
                    if (bookEntry->ink())
                        inks.push_back(bookEntry->ink());
            }
        }
    }
    return inks;
}

namespace {

// Having the format is not enough, since the objects can be read only from the application's own
// mime class. Data that claims the format but is another class gives null, and the callers then
// hand the event to the base view.
const ColorObjectKeyArrayMimeData* colorObjectKeys(const QMimeData* data)
{
    if (!data || !data->hasFormat(colorObjectKeyArrayMimeType()))
        return nullptr;
    return dynamic_cast<const ColorObjectKeyArrayMimeData*>(data);
}

} // namespace

void GamutCheckListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Objects of the application are judged here, and one ink or ink book among them is enough to
    // accept the whole drag. Anything else in it is sorted out later by inksOf in dropEvent.
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeys(event->mimeData());
    if (!keys) {
        QAbstractItemView::dragEnterEvent(event);
        return;
    }
    for (const ColorObjectModelPtr& object : keys->colorObjects())
        if (object && (object->isInk() || object->isInkBook())) {
            event->acceptProposedAction();
            return;
        }
}

// Qt sends move events after a drag has been accepted on entry, so the contents are not examined
// again. Overriding the handler also keeps the item view from refusing positions where its model
// takes no drops.
void GamutCheckListView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void GamutCheckListView::dropEvent(QDropEvent* event)
{
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeys(event->mimeData());
    if (!keys) {
        QAbstractItemView::dropEvent(event);
        return;
    }
    // A drag accepted on entry can still yield nothing here, for example a book without entries.
    // In that case no signal is sent and the drop is not accepted.
    const std::vector<InkModelPtr> inks = inksOf(keys->colorObjects());
    if (inks.empty())
        return;
    inksDropped(inks);
    event->acceptProposedAction();
}

void showGamutCheckConversionWarning(QWidget* parent)
{
    QMessageBox::warning(parent, translateToQString("MESSAGE"),
                         translateToQString("THERE WAS AN ERROR CONVERTING SOME OF THE SPOT COLORS."), QMessageBox::Ok);
}

// Builds the panel once with empty labels; showItem and clear later change only texts, the swatch
// and visibility. Original values stand left of the swatch and converted ones right, in two
// separate grids, so the columns size independently.
GamutCheckDetailsView::GamutCheckDetailsView(QWidget* parent) : QLabel(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(boldLabel(translateToQString("COLOR INFO"), this));
    auto* frame = new QLabel(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    frame->setMinimumHeight(175);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor(100, 100, 100));
    frame->setPalette(palette);
    layout->addWidget(frame);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setAlignment(Qt::AlignCenter);
    auto* inner = new QWidget(frame);
    frameLayout->addWidget(inner);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->setAlignment(Qt::AlignCenter);

    auto makeLabel = [inner](const char* name) {
        QLabel* label = newLabel(TranslatedText(std::string()), inner);
        label->setObjectName(QString::fromLatin1(name));
        applyDefaultFontSize(label);
        return label;
    };
    m_colorName = makeLabel("COLOR NAME");
    m_colorName->setAlignment(Qt::AlignCenter);
    innerLayout->addWidget(m_colorName);

    // clang-format off
    static const char* const kOriginal[5]  = {"ORIGINAL L", "ORIGINAL A", "ORIGINAL B", "ORIGINAL C", "ORIGINAL H"};
    static const char* const kConverted[5] = {"CONVERTED L", "CONVERTED A", "CONVERTED B", "CONVERTED C", "CONVERTED H"};
    // clang-format on
    auto* row = new QHBoxLayout();
    auto* originalGrid = new QGridLayout();
    auto* convertedGrid = new QGridLayout();
    for (QGridLayout* grid : {originalGrid, convertedGrid}) {
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    // Row i of both columns belongs to pattern i in showItem: L, a, b, c, h. The label arrays and
    // the patterns must keep the same order and length.
    for (int i = 0; i < 5; ++i) {
        m_original[i] = makeLabel(kOriginal[i]);
        originalGrid->addWidget(m_original[i], i, 0);
    }
    m_swatch = new QLabel(inner);
    m_swatch->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 5; ++i) {
        m_converted[i] = makeLabel(kConverted[i]);
        convertedGrid->addWidget(m_converted[i], i, 0);
    }
    row->addLayout(originalGrid);
    row->addWidget(m_swatch);
    row->addLayout(convertedGrid);
    innerLayout->addLayout(row);

    m_deltaE = makeLabel("DELTA E FOR DETAILED COLOR");
    m_deltaE->setAlignment(Qt::AlignCenter);
    innerLayout->addWidget(m_deltaE);
    m_doubleStrikeNotice = new QLabel(translateToQString("THE CONVERSION HAS VALUES GREATER THAN 100% (DOUBLE STRIKE). "
                                                         "THE DELTA E VALUE CANNOT BE CALCULATED."),
                                      inner);
    m_doubleStrikeNotice->setWordWrap(true);
    // The notice starts hidden, and showItem turns it on for a double strike alone. It takes the
    // place of the delta E there, because no difference can be given.
    m_doubleStrikeNotice->hide();
    innerLayout->addWidget(m_doubleStrikeNotice);

    setMinimumHeight(195);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

GamutCheckDetailsView::~GamutCheckDetailsView() = default;

// Empties the view when no row is selected or the row cannot be shown. The delta E label loses its
// text but keeps its visibility, which showItem sets anew for each item.
void GamutCheckDetailsView::clear()
{
    m_swatch->setPixmap(QPixmap());
    m_colorName->clear();
    for (int i = 0; i < 5; ++i) {
        m_original[i]->clear();
        m_converted[i]->clear();
    }
    m_deltaE->clear();
    m_doubleStrikeNotice->hide();
}

void GamutCheckDetailsView::showItem(const QModelIndex& index, const StrategyModelPtr& strategy, int formula)
{
    // The item is looked up from column 0 of the row, so an index from another column of the same
    // row works as well.
    const GamutCheckItemModelPtr item = gamutCheckItemFromIndex(index.sibling(index.row(), 0));
    if (!isShowable(item) || !strategy) {
        clear();
        return;
    }
    m_swatch->setPixmap(makeGamutCheckInkIcon(*item, 80));
    m_colorName->setText(QString::fromStdString(item->ink()->name()));
    const std::array<double, 3> reference = item->referenceLab(strategy);
    double converted[3] = {0.0, 0.0, 0.0};
    // The return value governs only the visibility of the delta E at the end. The converted Lab is
    // filled in either way and is printed in the right-hand column.
    const bool showDeltaE = convertedLab(*item, strategy, reference, converted);

    static const char* const kPatterns[5] = {"L: %1", "a: %1", "b: %1", "c: %1", "h: %1"};
    auto fill = [](QLabel* const* labels, const double* lab) {
        // The polar form is lightness, hue, chroma, so chroma is read from index 2 and hue from
        // index 1, although the labels show c before h. Hue arrives in radians and is shown in
        // degrees: 1.5708 * 360 / 6.2832 gives 90.
        double lhc[3] = {0.0, 0.0, 0.0};
        TLabSpace::LabToLHC(lab, lhc);
        const double values[5] = {lab[0], lab[1], lab[2], lhc[2], lhc[1] * 360.0 / kTwoPi};
        for (int i = 0; i < 5; ++i)
            labels[i]->setText(QString::fromLatin1(kPatterns[i]).arg(formatDouble(values[i], 1, 0)));
    };
    fill(m_original, reference.data());
    fill(m_converted, converted);
    // The difference is computed for each shown item, even if the label ends up hidden, so the
    // text always belongs to the current item and formula.
    const double deltaE = ColorLibraryContext::instance().deltaE(reference.data(), converted, formula);
    // A difference the library could not compute reads -1.0, as in the table.
    m_deltaE->setText(translateToQString("DELTA E: %1").arg(formatDouble(std::isnan(deltaE) ? -1.0 : deltaE, 1, 0)));
    // Notice and delta E are switched separately. An item whose delta E means nothing for another
    // reason than a double strike shows neither of them.
    m_doubleStrikeNotice->setVisible(item->isDoubleStrike(item->currentStrategy()));
    m_deltaE->setVisible(showDeltaE);
}

// Builds the two panes, connects the signals, then converts the inks and fills statistics and
// viewer while a progress page stands in the context area. All the work runs inside the
// constructor, so the widget is complete when it returns. The context area may be null; the
// progress bar is then driven without being shown. Throws std::runtime_error when no strategy is
// given.
StrategyGamutCheckWidget::StrategyGamutCheckWidget(ContextArea* contextArea, std::vector<StrategyModelPtr> strategies,
                                                   const std::vector<InkModelPtr>& inks)
    : QSplitter(Qt::Horizontal), m_contextArea(contextArea)
{
    // This has to come before the list model is built, which takes strategies.front(); on an empty
    // vector that call is undefined.
    if (strategies.empty())
        throw std::runtime_error("Gamut Check opened with empty strategy set");
    setStyleSheet(QStringLiteral("QSplitter::handle:horizontal {border: none;border-right: 1px solid gray;"
                                 "margin-top: 10px;margin-bottom: 10px;}"));

    m_contextMenu = new PopupMenu(this);
    m_conversionTable = new GamutCheckListView(this);
    m_conversionTable->setObjectName(QStringLiteral("CONVERSION TABLE"));
    m_conversionTable->setAcceptDrops(true);
    m_listModel.reset(new GamutCheckListModel(strategies.front()));
    m_conversionTable->setModel(m_listModel);
    m_conversionTable->setAlternatingRowColors(true);
    m_formulaBox = new DeltaEFormulaComboBox(this);
    m_formulaBox->setMaximumWidth(150);
    m_detailsView = new GamutCheckDetailsView(this);
    m_strategiesView = new GamutCheckStrategiesView(strategies, this);
    // The button row is created without a parent. It gets one when the bottom layout, which
    // already contains it, is added to the layout of the table pane.
    m_mappingButton = new GamutCheckMappingActionButton(nullptr);
    m_inkSelectorContext = makeColorObjectsSelectorContext("select inks");

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setSpacing(10);
    right->setMinimumWidth(850);
    rightLayout->addWidget(m_strategiesView);
    auto* tablePane = new QWidget(right);
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(boldLabel(translateToQString("CONVERSION TABLE"), tablePane));
    m_conversionTable->setFrameStyle(QFrame::Box);
    m_conversionTable->setMinimumWidth(850);
    tableLayout->addWidget(m_conversionTable);
    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_mappingButton);
    bottom->addStretch();
    bottom->addWidget(new QLabel(translateToQString("DELTA E FORMULA:"), tablePane), 0, Qt::AlignRight);
    bottom->addWidget(m_formulaBox, 0, Qt::AlignRight);
    tableLayout->addLayout(bottom);
    rightLayout->addWidget(tablePane);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    auto* panel = new QLabel(left);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setAlignment(Qt::AlignLeft);
    panelLayout->addWidget(boldLabel(QStringLiteral(" "), panel));
    auto* frame = new QLabel(panel);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* frameLayout = new QGridLayout(frame);
    frameLayout->setAlignment(Qt::AlignCenter);
    m_viewer = new TwoDViewer(frame, true, true);
    frameLayout->addWidget(m_viewer, 0, 0);
    panelLayout->addWidget(frame);
    for (QWidget* w : {static_cast<QWidget*>(panel), static_cast<QWidget*>(frame)})
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The viewer is brought to its preferred size first, because its width and height are read
    // below as the measure for the pane while no layout has run yet.
    m_viewer->adjustSize();
    panel->setMinimumWidth(m_viewer->width());
    // Panel and frame are labels, which take the minimum size of their text,
    // not of their layouts: the viewer was squeezed below the room of its
    // profile check boxes, whose texts grow once it has profiles. The
    // panel's layout keeps the viewer's first width as its least.
    panelLayout->addItem(new QSpacerItem(m_viewer->width(), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    // Inner layout first, then the outer one. neededSize activates them in this order, so the
    // panel is measured with a frame whose minimum is already current.
    m_viewerLayouts = {frameLayout, panelLayout};
    for (QLayout* layout : m_viewerLayouts)
        layout->setSizeConstraint(QLayout::SetMinimumSize);
    leftLayout->addWidget(panel);
    leftLayout->addWidget(m_detailsView);
    // The pane reserves half of the viewer's height again for the details below it: a viewer 400
    // pixels high gives a minimum of 600.
    left->setMinimumHeight(int(1.5 * m_viewer->height()));

    addWidget(left);
    addWidget(right);

    m_jumpToPlaneAction = new QAction(translateToQString("JUMP TO PLANE (ACTION)"), this);
    m_jumpToPlaneAction->setStatusTip(translateToQString("JUMP TO PLANE (TOOLTIP)"));

    m_mappingButton->deleteInksRequested.connect([this] { deleteSelectedInks(); });
    m_mappingButton->addInkBookRequested.connect([this] { addInkBook(); });
    m_mappingButton->addColorsRequested.connect([this] { addSelectedColors(); });
    m_mappingButton->addInksFromPdfRequested.connect([this] { addInksFromPdf(); });
    m_mappingButton->clearAllRequested.connect([this] { clearAllInks(); });
    m_conversionTable->inksDropped.connect([this](const std::vector<InkModelPtr>& dropped) { addInks(dropped); });
    sigfwd::connect(m_formulaBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this](int) { onFormulaChanged(); });
    // setModel gives the view a new selection model, so this connection is made after the model
    // was set above. Setting another model later would leave the handler attached to the old
    // selection.
    sigfwd::connect(m_conversionTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { onSelectionChanged(); });
    m_conversionTable->setContextMenuPolicy(Qt::CustomContextMenu);
    sigfwd::connect(m_conversionTable, &QWidget::customContextMenuRequested, this,
                    [this](const QPoint& point) { showContextMenu(point); });
    sigfwd::connect(m_jumpToPlaneAction, &QAction::triggered, this, [this] { jumpToPlane(false); });
    sigfwd::connect(m_conversionTable, &QAbstractItemView::doubleClicked, this, [this] { jumpToPlane(true); });
    // A new tolerance changes the verdict on the conversions but not the conversions themselves,
    // so the statistics are recomputed and the table is redrawn without converting anything.
    m_strategiesView->toleranceChanged.connect([this] {
        m_strategiesView->computeStatistics(m_listModel, m_formulaBox->currentFormula(), true);
        repaintTable();
    });
    m_strategiesView->displayedStrategiesChanged.connect([this] { onCurrentStrategyChanged(); });
    m_strategiesView->strategiesChanged.connect([this] { onStrategiesChanged(); });

    const int n = int(inks.size());
    m_progressPage = new QWidget();
    auto* pageLayout = new QGridLayout(m_progressPage);
    pageLayout->setAlignment(Qt::AlignCenter);
    auto* status = new QLabel(m_progressPage);
    m_progressBar = new QProgressBar(m_progressPage);
    // The range is twice the ink count plus two. With 10 inks it runs to 22, the later steps set
    // 16 and 18, and the end sets 22. The added one matters for an empty list: the range is then 0
    // to 2, whereas 0 to 0 would make QProgressBar show a busy indicator.
    m_progressBar->setRange(0, 2 * (n + 1));
    pageLayout->addWidget(status, 0, 0);
    pageLayout->addWidget(m_progressBar, 1, 0);
    if (m_contextArea) {
        m_contextArea->addWidget(m_progressPage);
        m_contextArea->setCurrentWidget(m_progressPage);
    }

    status->setText(translateToQString("CONVERTING INKS"));
    // Conversion comes before the formula and the statistics, because the statistics are
    // calculated from the rows that this call loads.
    convertInitialInks(inks);
    status->setText(translateToQString("SETTING DELTA E FORMULA"));
    // A change of the entry runs onFormulaChanged, as a choice of the user does.
    m_formulaBox->setCurrentFormula(ColorSettingsPreferences::instance()->differenceFunction());
    m_progressBar->setValue(int(1.5 * (n + 1)));
    status->setText(translateToQString("CALCULATING STATISTICS"));
    m_strategiesView->computeStatistics(m_listModel, m_formulaBox->currentFormula(), false);
    m_progressBar->setValue(int(1.7 * (n + 1)));
    status->setText(translateToQString("INITIALIZING VIEWER"));
    updateViewerData();
    m_progressBar->setValue(2 * (n + 1));

    m_conversionTable->horizontalHeader()->setSortIndicatorShown(false);
    m_viewer->refresh();
    m_strategiesView->setShowUpdating(true);
    // From here on addInks does its conversion work, which it skips while this flag is false. It
    // is set after the first fill, so that signals raised during construction do not count as
    // changes by the user.
    m_initialized = true;
    // The page served the construction only.
    if (m_contextArea)
        m_contextArea->removeWidget(m_progressPage);
}

// The progress page was created without a parent and taken out of the context area at the end of
// construction, so no other widget deletes it and this object does.
StrategyGamutCheckWidget::~StrategyGamutCheckWidget() { delete m_progressPage; }

// Gives a reliable minimum size even before the widget is shown. Polishing applies style and
// fonts, and activating the layouts makes the labels around the viewer take over its current
// minimum; without both, the hint could rest on outdated sizes.
QSize StrategyGamutCheckWidget::neededSize()
{
    ensurePolished();
    for (QLayout* layout : m_viewerLayouts)
        layout->activate();
    return minimumSizeHint();
}

// The viewer takes its profiles from the strategies view, so this is called after the displayed
// strategies or the strategy set change.
void StrategyGamutCheckWidget::updateViewerData() { m_viewer->setProfiles(m_strategiesView->viewerEntries(), true); }

// Statistics and tolerance can change what the cells show without a change of the rows, so the
// visible area is redrawn explicitly.
void StrategyGamutCheckWidget::repaintTable() { m_conversionTable->viewport()->update(); }

void StrategyGamutCheckWidget::convertInitialInks(const std::vector<InkModelPtr>& inks)
{
    // Loading converts for the displayed strategies and drives the progress bar. The pass over all
    // rows below then covers the whole strategy set, including strategies that are not displayed.
    const bool loaded = m_listModel->loadInks(m_strategiesView->displayedStrategies(), inks, m_progressBar, nullptr);
    if (m_listModel->count() > 0) {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        convertAllItems(m_strategiesView->strategies(), &progress);
    }
    refreshStatistics(true);
    if (!loaded)
        showGamutCheckConversionWarning(this);
}

// Computes the conversions of each row for the given strategies. A failing row does not stop the
// others; the failures are gathered into one warning after the loop, and the function returns
// false. An empty table returns true without a warning.
bool StrategyGamutCheckWidget::convertAllItems(const std::vector<StrategyModelPtr>& strategies, Progress* parent)
{
    const int rows = m_listModel->count();
    bool ok = true;
    for (int i = 0; i < rows; ++i) {
        // Each row gets an equal slice of the parent's progress: with 4 rows, the second one
        // covers 25 to 50. With no rows the loop is not entered, so the division by zero never
        // comes up.
        Progress child(parent, 100.0 * i / rows, 100.0 * (i + 1) / rows, true);
        const GamutCheckItemModelPtr item = boost::dynamic_pointer_cast<GamutCheckItemModel>(m_listModel->at(i));
        if (item && !item->computeConversions(strategies, &child))
            ok = false;
    }
    if (!ok)
        showGamutCheckConversionWarning(this);
    return ok;
}

void StrategyGamutCheckWidget::refreshStatistics(bool flag)
{
    if (flag && m_initialized)
        ShowUpdatingDialog pass;
    m_strategiesView->computeStatistics(m_listModel, m_formulaBox->currentFormula(), flag);
}

// Recreates m_inks from the rows, in row order, after inks were added or deleted.
// addSelectedColors uses the list to recognise inks that are already in the table.
void StrategyGamutCheckWidget::rebuildInkList()
{
    m_inks.clear();
    for (int i = 0; i < m_listModel->count(); ++i)
        if (const GamutCheckItemModelPtr item = boost::dynamic_pointer_cast<GamutCheckItemModel>(m_listModel->at(i)))
            m_inks.push_back(item->ink());
}

// The common end of all ways to add inks. Inks already in the table are skipped; the others are
// converted for the displayed strategies, appended together, and then all rows are converted for
// the full strategy set. A failed conversion leads to a warning, but the ink still gets its row.
void StrategyGamutCheckWidget::addInks(const std::vector<InkModelPtr>& inks)
{
    if (m_initialized) {
        // The progress object is declared before the dialog that points to it, so it is destroyed
        // after the dialog. The dialog appears only if the work takes longer than a second, which
        // spares small additions the flicker.
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        progress.setText(localizeKey("CONVERTING SPOT COLORS..."));
        ProgressDialog dialog(&progress, QString(), QString(), this);
        dialog.setProcessEvents(true);
        dialog.showAfterDelay(1000);

        // Rows are identified by name and book together, so an ink of the same name from another
        // book counts as a different one and is added.
        std::set<std::pair<std::string, std::string>> present;
        for (int i = 0; i < m_listModel->count(); ++i)
            if (const GamutCheckItemModelPtr item =
                    boost::dynamic_pointer_cast<GamutCheckItemModel>(m_listModel->at(i)))
                present.emplace(item->ink()->inkName(), item->ink()->bookName());
        const std::vector<StrategyModelPtr> visible = m_strategiesView->displayedStrategies();
        std::vector<ItemModelPtr> rows;
        bool ok = true;
        const std::size_t n = inks.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Progress is the share of inks already handled: at the third of 4 inks it is 50.
            // Skipped inks count too, so the bar advances evenly through the given list.
            progress.setValue(100.0 * double(i) / double(n));
            const InkModelPtr& ink = inks[i];
            if (!ink || present.count({ink->inkName(), ink->bookName()}))
                continue;
            const GamutCheckItemModelPtr row(new GamutCheckItemModel(m_listModel.get(), ink));
            // The conversion is attempted before the row joins the model, so the table does not
            // receive a row that has not been through it.
            if (!row->computeConversions(visible, &progress))
                ok = false;
            rows.push_back(row);
        }
        if (!ok)
            showGamutCheckConversionWarning(this);
        if (!rows.empty())
            m_listModel->append(rows);
        // This second pass covers strategies that are not displayed. It also runs when each given
        // ink was already present, as long as the table has rows.
        if (m_listModel->count() > 0) {
            ProgressQObject all(static_cast<QObject*>(nullptr));
            convertAllItems(m_strategiesView->strategies(), &all);
        }
    }
    refreshStatistics(true);
    rebuildInkList();
    repaintTable();
}

// Runs for a choice of the user and for the preference set during construction. The model gets the
// formula first; statistics, details and cells are then brought into line with it.
void StrategyGamutCheckWidget::onFormulaChanged()
{
    m_listModel->setDeltaEFormula(m_formulaBox->currentFormula());
    refreshStatistics(true);
    onSelectionChanged();
    repaintTable();
}

void StrategyGamutCheckWidget::onCurrentStrategyChanged()
{
    // If no strategy is current, the model keeps the one it had. Otherwise it is switched before
    // anything else, since statistics, details and table all read the rows afterwards.
    if (const StrategyModelPtr current = m_strategiesView->currentStrategy())
        m_listModel->setStrategy(current);
    updateViewerData();
    m_listModel->setDeltaEFormula(m_formulaBox->currentFormula());
    refreshStatistics(true);
    onSelectionChanged();
    repaintTable();
}

void StrategyGamutCheckWidget::onStrategiesChanged()
{
    // A strategy new to the set has no conversions yet, so the rows are converted again before
    // viewer and statistics use them.
    if (m_listModel->count() > 0) {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        convertAllItems(m_strategiesView->strategies(), &progress);
    }
    updateViewerData();
    refreshStatistics(true);
}

// Brings everything that depends on the selection up to date. The details show the first selected
// row alone, while the viewer gets each selected row that can be shown. Changes of formula or
// current strategy call it as well, because the same selection then has other values.
void StrategyGamutCheckWidget::onSelectionChanged()
{
    const QModelIndexList selected = m_conversionTable->selectionModel()->selectedRows(0);
    const StrategyModelPtr current = m_strategiesView->currentStrategy();
    m_mappingButton->setButtonEnabled(1, !selected.isEmpty());
    if (selected.isEmpty())
        m_detailsView->clear();
    else
        m_detailsView->showItem(selected.front(), current, m_formulaBox->currentFormula());
    // The viewer collects inks, so the earlier ones are removed first. The refresh after the loop
    // draws the new set once, and it is needed for an empty selection too, or the old inks would
    // stay on screen.
    m_viewer->clearInks();
    for (const QModelIndex& index : selected) {
        const GamutCheckItemModelPtr item = gamutCheckItemFromIndex(index);
        if (!isShowable(item) || !current)
            continue;
        const std::array<double, 3> reference = item->referenceLab(current);
        // A double strike hands the viewer a null pointer in place of the converted values, so it
        // gets only the reference. In the other case the pointer is valid, since isShowable has
        // ruled out an empty value list.
        const bool doubleStrike = item->isDoubleStrike(current);
        m_viewer->addInk(item->ink(), reference.data(),
                         doubleStrike ? nullptr : item->currentConversion().values.data(), current);
    }
    m_viewer->refresh();
}

// Prepares the menu and tells whether it has an entry, so that showContextMenu does not open an
// empty one. The row under the pointer becomes the target of the jump, even when several rows are
// selected; the action is triggered later and reads it from m_jumpItem.
bool StrategyGamutCheckWidget::fillContextMenu(const QPoint& position)
{
    m_contextMenu->clear();
    const QModelIndex index = m_conversionTable->indexAt(position);
    if (m_conversionTable->selectionModel()->hasSelection() && index.isValid()) {
        m_jumpItem = gamutCheckItemFromIndex(index.sibling(index.row(), 0));
        if (isShowable(m_jumpItem))
            m_contextMenu->addAction(m_jumpToPlaneAction);
    }
    return !m_contextMenu->isEmpty();
}

void StrategyGamutCheckWidget::showContextMenu(const QPoint& position)
{
    if (fillContextMenu(position))
        m_contextMenu->exec(QCursor::pos());
}

// Works out the hue and lightness plane for an ink. A double click takes the first selected row,
// while the menu action relies on the item fillContextMenu stored. The outputs are written only
// when the function returns true.
bool StrategyGamutCheckWidget::jumpTarget(bool fromDoubleClick, int& hue, int& lightness)
{
    if (fromDoubleClick) {
        const QModelIndexList selected = m_conversionTable->selectionModel()->selectedRows(0);
        if (!selected.isEmpty())
            m_jumpItem = gamutCheckItemFromIndex(selected.front());
    }
    const StrategyModelPtr strategy = m_strategiesView->currentStrategy();
    if (!isShowable(m_jumpItem) || !strategy)
        return false;
    double reference[3] = {0.0, 0.0, 0.0};
    // Without a reference the colour falls back to zero, so a partly written array is never used.
    if (!strategy->referenceLab(m_jumpItem->ink(), reference))
        reference[0] = reference[1] = reference[2] = 0.0;
    double lab[3] = {reference[0], reference[1], reference[2]};
    // The jump normally leads to the converted colour. For a double strike or an ink kept in the
    // output, lab keeps the reference it was initialised with, so the jump leads there.
    const bool keptInOutput = m_jumpItem->isKeptInOutput(strategy);
    if (!m_jumpItem->isDoubleStrike(m_jumpItem->currentStrategy()) && !keptInOutput) {
        lab[0] = lab[1] = lab[2] = 0.0;
        strategy->exceptionLab(m_jumpItem->currentConversion().values, lab, m_jumpItem->ink());
    }
    double lhc[3] = {0.0, 0.0, 0.0};
    TLabSpace::LabToLHC(lab, lhc);
    // Adding 0.5 before floor rounds to the nearest whole number, with halves going up: a hue of
    // 127.5 degrees becomes 128, and a lightness of 54.4 becomes 54. The hue is converted from
    // radians as in the details view, so both name the same angle.
    hue = int(std::floor(lhc[1] * 360.0 / kTwoPi + 0.5));
    lightness = int(std::floor(lhc[0] + 0.5));
    return true;
}

void StrategyGamutCheckWidget::jumpToPlane(bool fromDoubleClick)
{
    int hue = 0, lightness = 0;
    if (jumpTarget(fromDoubleClick, hue, lightness))
        m_viewer->showColorValues(hue, lightness);
}

void StrategyGamutCheckWidget::deleteSelectedInks()
{
    // The selected rows are fetched as a list of their own before the model removes them, so the
    // selection changing during removal does not alter which rows go.
    m_listModel->removeIndexes(m_conversionTable->selectionModel()->selectedRows(0));
    refreshStatistics(true);
    rebuildInkList();
}

void StrategyGamutCheckWidget::clearAllInks()
{
    m_listModel->clear();
    m_inks.clear();
}

void StrategyGamutCheckWidget::addSelectedColors()
{
    ColorObjectsSelectorDialog dialog(this, Qt::Sheet);
    dialog.setMessageText(translateToQString("SELECT THE COLORS YOU WANT TO ADD TO THE GAMUT CHECK"));
    dialog.setAcceptButtonText(translateToQString("ADD"));
    boost::shared_ptr<ColumnDelegate> name = createColorObjectNameColumnDelegate();
    name->setTitle(translateToQString("COLOR"));
    name->setDragEnabled(false);
    boost::shared_ptr<ColumnDelegate> keywords = createKeywordsColumnDelegate();
    keywords->setEditable(false);
    dialog.setColumns({name, keywords}, nullptr);
    // The filter gets its own copy of the list, so it does not depend on m_inks while the dialog
    // is open. It compares pointers, not names: it recognises the very ink objects that are in the
    // table.
    const std::vector<InkModelPtr> present = m_inks;
    dialog.setItemFilter([present](const ColorObjectModelPtr& object) {
        return std::find(present.begin(), present.end(), object) != present.end();
    });
    addInks(selectColorObjects<InkModel>(&dialog, m_inkSelectorContext));
}

void StrategyGamutCheckWidget::addInkBook()
{
    ColorObjectsSelectorDialog dialog(this, Qt::Sheet);
    dialog.setMessageText(
        translateToQString("SELECT AN INK BOOK. ALL COLORS FROM THAT INK BOOK WILL BE ADDED TO THE GAMUT CHECK."));
    dialog.setAcceptButtonText(translateToQString("ADD"));
    // Exactly one book is chosen here, and a null result means the user picked none. Its inks then
    // go through addInks, which leaves out those already in the table.
    const InkBookModelPtr book = selectColorObject<InkBookModel>(&dialog, nullptr);
    if (!book)
        return;
    const std::vector<InkModelPtr> inks = GamutCheckListView::inksOf({book});
    if (!inks.empty())
        addInks(inks);
}

void StrategyGamutCheckWidget::setPdfFileChooser(const PdfFileChooser& chooser) { pdfFileChooser() = chooser; }

// Collects the inks of several files, each name and book pair once, in the order of first
// appearance. An exception from reading a file is passed on and discards what was collected: if
// the third of three files fails, the inks of the first two are lost as well.
std::vector<InkModelPtr> StrategyGamutCheckWidget::inksOfPdfFiles(const QStringList& files)
{
    std::vector<InkModelPtr> collected;
    std::set<std::pair<std::string, std::string>> seen;
    for (const QString& file : files) {
        const std::string path = file.toStdString();
        if (path.empty())
            continue;
        // The folder is stored before the file is read, so the next file dialog starts there even
        // if reading throws.
        GeneralPreferences::instance()->setJobFolderPath(QFileInfo(file).absoluteDir().absolutePath().toStdString());
        GeneralPreferences::save();
        // The insertion into the set doubles as the test: second is true only for the first ink of
        // a name and book pair. The set spans all files, so an ink used in two of them is
        // collected once.
        for (const InkModelPtr& ink : inksOfChartFile(path))
            if (ink && seen.emplace(ink->inkName(), ink->bookName()).second)
                collected.push_back(ink);
    }
    return collected;
}

void StrategyGamutCheckWidget::addInksFromPdf()
{
    const QString folder = existingUserFolder(QString::fromStdString(GeneralPreferences::instance()->jobFolderPath()));
    const QStringList files = pdfFileChooser()(this, folder);
    // An empty list means the user cancelled, so the function ends without a message.
    if (files.isEmpty() || files.front().isNull())
        return;
    std::vector<InkModelPtr> inks;
    // The chart library leaves its reason for a refused file behind.
    error_clear();
    try {
        inks = inksOfPdfFiles(files);
    } catch (const std::exception&) {
        QMessageBox box(QMessageBox::Warning, translateToQString("CHROMAPLAN"),
                        translateToQString("THERE WAS AN ERROR RETRIEVING INKS FROM THE JOB."), QMessageBox::Ok, this);
        // The reason may be missing, and a null pointer then becomes an empty informative text.
        // The main message is shown in either case.
        const char* why = error_get();
        QString reason = why ? QString::fromUtf8(why) : QString();
        // A reason of a whole line of a file is cut short.
        if (reason.size() > 1000)
            reason = reason.left(1000) + QChar(0x2026);
        box.setInformativeText(reason);
        box.exec();
        return;
    }
    // Reading succeeded but gave no ink, which gets its own message, distinct from the error
    // above.
    if (inks.empty()) {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("THERE WERE NO SPOT COLORS FOUND IN THE PDF FILE."), QMessageBox::Ok);
        return;
    }
    InkConfirmationDialog dialog(this, inks, files.size() >= 2 ? QFileInfo(files.front()).fileName() : QString());
    // Only what the user left in the dialog is added. Cancelling leaves the table as it was,
    // although the job folder has already been stored.
    if (dialog.exec() == QDialog::Accepted)
        addInks(dialog.inks());
}
