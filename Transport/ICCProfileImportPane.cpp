// The ICC import pane and its list of profile channels with their inks.
#include "Transport/ICCProfileImporter.h"

#include "AppServices/InkSetNames.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Models/ColorObjectFilters.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

// Gives null both for an item that is not an AssignProfileInkItem and for a row whose ink is null,
// so the painting and data methods need a single test.
InkModelPtr inkOfIndex(const QModelIndex& index)
{
    const auto item = boost::dynamic_pointer_cast<AssignProfileInkItem>(itemModelFromIndex(index));
    return item ? item->ink : InkModelPtr();
}

// The default value of inkChooser(). The dialog lives for one question, while context belongs to
// the widget and is handed in again for the next.
InkModelPtr chooseWithSelector(QWidget* parent, const QString& message, const ColorObjectItemFilter& filter,
                               const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    ColorObjectsSelectorDialog dialog(parent);
    dialog.setMessageText(message);
    dialog.setItemFilter(filter);
    return selectColorObject<InkModel>(&dialog, context);
}

} // namespace

AssignProfileInkNameItemDelegate::AssignProfileInkNameItemDelegate(QAbstractItemView* owner,
                                                                   const ProfileAssignInksWidget* widget)
    : ColumnItemDelegate(owner), m_widget(widget), m_changeText(translateToQString("CHANGE")),
      m_assignText(translateToQString("ASSIGN"))
{
    m_linkFont.setPointSize(defaultFontPointSize());
    m_linkFont.setUnderline(true);
    const QFontMetrics metrics(m_linkFont);
    // The wider of the two translated texts counts, so the column keeps its width whichever link a
    // row shows. With 48 pixels for one and 44 for the other, 48 is kept.
    m_linkTextWidth = std::max(metrics.horizontalAdvance(m_changeText), metrics.horizontalAdvance(m_assignText));
}

int AssignProfileInkNameItemDelegate::leftWidth(const QStyleOptionViewItem&, const QModelIndex&) const { return 24; }

int AssignProfileInkNameItemDelegate::rightWidth(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The 8 extra pixels are the margins of the link: for a text of 48 the area is 56 wide,
    // paintRight keeps 4 free at the right edge and 4 remain at the left. A read-only list gives
    // the space back to the name.
    return m_widget && m_widget->isReadOnly() ? 0 : m_linkTextWidth + 8;
}

void AssignProfileInkNameItemDelegate::paintLeft(QPainter* painter, const QStyleOptionViewItem&,
                                                 const QModelIndex& index, const QRect& rect) const
{
    const InkModelPtr ink = inkOfIndex(index);
    if (!ink)
        return;
    // QRect's right() and bottom() are the last pixels inside, hence the + 1 that yields the true
    // size. A rect from 0 to 23 has its centre at 12, and the swatch covers 4 to 19.
    const int x = (rect.right() - rect.left() + 1) / 2 + rect.left();
    const int y = (rect.bottom() - rect.top() + 1) / 2 + rect.top();
    const QRect swatch(x - 8, y - 8, 16, 16);
    if (ink->isMissing()) {
        painter->drawPixmap(swatch, QPixmap(QStringLiteral(":/SmallMissingIcon.png")));
        return;
    }
    // The factor just under 256 spreads 0 to 1 evenly over 0 to 255 when int() cuts the fraction:
    // 0.5 gives 127 and 1.0 gives 255, where 256 would be outside QColor's range. Components are
    // expected within 0 to 1.
    const std::array<double, 3> rgb = ink->rgb();
    painter->fillRect(swatch, QColor(int(rgb[0] * 255.9999), int(rgb[1] * 255.9999), int(rgb[2] * 255.9999)));
}

void AssignProfileInkNameItemDelegate::paintRight(QPainter* painter, const QStyleOptionViewItem&,
                                                  const QModelIndex& index, const QRect& rect) const
{
    if (!m_widget || m_widget->isReadOnly())
        return;
    // The view uses the same painter for further cells, so the blue pen and the underlined font
    // must not outlast this call.
    painter->save();
    painter->setPen(Qt::blue);
    painter->setFont(m_linkFont);
    painter->drawText(rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, linkText(index));
    painter->restore();
}

QString AssignProfileInkNameItemDelegate::linkText(const QModelIndex& index) const
{
    // Locked rows get no link, yet rightWidth still reserves its space; read-only mode is what
    // gives that up.
    if (!m_widget || m_widget->isLocked())
        return QString();
    const InkModelPtr ink = inkOfIndex(index);
    // ASSIGN marks the inks that iccInkAssignmentState counts as unassigned, so the link shows
    // which rows still hold the import back. A row without an ink falls to CHANGE.
    return ink && ink->isInUnsaveableBook() ? m_assignText : m_changeText;
}

AssignProfileInkNameColumnDelegate::AssignProfileInkNameColumnDelegate(ProfileAssignInksWidget* widget)
    : m_widget(widget)
{
    setTitle(translateToQString("NAME"));
    setWidth(300);
    setClickAreas({HotSpotInfo(0, QRect(), 0)});
}

QAbstractItemDelegate* AssignProfileInkNameColumnDelegate::createItemDelegate(QWidget* view)
{
    return new AssignProfileInkNameItemDelegate(qobject_cast<QAbstractItemView*>(view), m_widget);
}

QVariant AssignProfileInkNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const InkModelPtr ink = inkOfIndex(index);
    if (role != Qt::DisplayRole || !ink)
        return QVariant();
    return QString::fromStdString(ink->displayName());
}

AssignProfileInkBookColumnDelegate::AssignProfileInkBookColumnDelegate()
{
    setTitle(translateToQString("INK BOOK"));
    setWidth(200);
}

QVariant AssignProfileInkBookColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const InkModelPtr ink = inkOfIndex(index);
    if (role != Qt::DisplayRole || !ink)
        return QVariant();
    return QString::fromStdString(ink->bookDisplayName());
}

// The static is shared by all widgets of the class and returned by reference, so assigning to the
// result replaces the chooser for existing widgets too. An empty function put there makes a click
// change nothing.
ProfileAssignInksWidget::InkChooser& ProfileAssignInksWidget::inkChooser()
{
    static InkChooser chooser = &chooseWithSelector;
    return chooser;
}

ProfileAssignInksWidget::ProfileAssignInksWidget(QWidget* parent)
    : QWidget(parent), m_view(new ListView(this)), m_rows(boost::make_shared<ListModel>()),
      m_model(boost::make_shared<ListQtModel>(0)),
      m_selectorContext(makeColorObjectsSelectorContext("select ink channel"))
{
    m_model->setSource(m_rows);
    m_model->setColumns({boost::make_shared<AssignProfileInkNameColumnDelegate>(this),
                         boost::make_shared<AssignProfileInkBookColumnDelegate>()});
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->setModel(m_model);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->fitHeightToRows(8, 0);
    m_view->fitWidthToColumns(0);
    // Only reported while the pointing cursor is on, so neither a read-only
    // nor a locked list reaches the handler.
    m_view->hotSpotClicked.connect([this](const QModelIndex& index, const HotSpotInfo&) {
        if (index.isValid())
            chooseInkForRow(index.row());
    });
}

ProfileAssignInksWidget::~ProfileAssignInksWidget() = default;

// The rows are rebuilt before the lock is worked out, because hasMissingInk reads them and not the
// inks passed in. A null profile leaves an empty, unlocked list.
void ProfileAssignInksWidget::setProfile(const ProfileModelPtr& profile, const std::vector<InkModelPtr>& inks)
{
    m_profile = profile;
    m_rows->remove(0, m_rows->size());
    if (profile) {
        std::vector<InkModelPtr> shown = inks;
        // A list that does not match the channel count, such as an empty one for a four-channel
        // profile, is replaced by what inksForImport gives, so that row numbers and channel
        // numbers can agree.
        if (int(shown.size()) != profile->numInks())
            shown = inksForImport(profile);
        std::vector<ItemModelPtr> rows;
        for (const InkModelPtr& ink : shown)
            rows.push_back(boost::make_shared<AssignProfileInkItem>(ink));
        m_rows->insert(0, rows);
    }
    // Channels that must not change: those of ICC data marked as an
    // extended-gamut profile's, RGB inks of a monitor or scanner profile, or
    // a profile naming missing inks.
    m_locked = profile
               && (TCMS_ProcIsICCProcWithPrivateTag(profile->handle()) != 0
                   || ((profile->isMonitorProfile() || profile->isScannerProfile()) && profile->inkSetNumber() == 1)
                   || hasMissingInk());
    updateCursor();
}

void ProfileAssignInksWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateCursor();
    // The links depend on m_readOnly, which is no model data, so no model signal would redraw the
    // cells.
    m_view->viewport()->update();
}

std::vector<InkModelPtr> ProfileAssignInksWidget::assignedInks() const
{
    std::vector<InkModelPtr> inks;
    for (int row = 0; row < m_rows->size(); ++row) {
        const auto item = boost::dynamic_pointer_cast<AssignProfileInkItem>(m_rows->at(row));
        // A row of another kind yields a null entry instead of being skipped, so entry n still
        // belongs to channel n. hasMissingInk and iccInkAssignmentState count such a null as
        // missing.
        inks.push_back(item ? item->ink : InkModelPtr());
    }
    return inks;
}

bool ProfileAssignInksWidget::hasMissingInk() const
{
    for (const InkModelPtr& ink : assignedInks())
        if (!ink || ink->isMissing())
            return true;
    return false;
}

void ProfileAssignInksWidget::chooseInkForRow(int row)
{
    const auto item = boost::dynamic_pointer_cast<AssignProfileInkItem>(m_rows->at(row));
    // A missing ink is not replaced by hand; the importer looks it up again after another import
    // instead.
    if (!item || !item->ink || item->ink->isMissing())
        return;
    const QString message = translateToQString("SELECT AN INK TO REPLACE PROFILE CHANNEL '%1':")
                                .arg(QString::fromStdString(item->ink->displayName()));
    // Inks already standing behind a channel are offered disabled.
    const std::vector<InkModelPtr> rows = assignedInks();
    const ColorObjectFilter inRows = inListFilter(ColorObjectModelList(rows.begin(), rows.end()));
    const InkModelPtr chosen = inkChooser() ? inkChooser()(this, message, inRows, m_selectorContext) : InkModelPtr();
    if (!chosen)
        return;
    // The item is changed without a model signal, so the repaint is asked for by hand. inkAssigned
    // comes last because its listener, the import pane, reads assignedInks() again and must find
    // the new ink there.
    item->ink = chosen;
    m_view->viewport()->update();
    inkAssigned(unsigned(row), chosen);
}

// Both flags are read afresh, so setReadOnly and setProfile can come in either order.
void ProfileAssignInksWidget::updateCursor() { m_view->setPointingCursorEnabled(!m_readOnly && !m_locked); }

// The importer is kept as a plain pointer and not owned, so it has to outlive the pane and its
// inkAssigned handler.
ICCProfileImportPane::ICCProfileImportPane(QWidget* parent, ICCProfileImporter* importer)
    : QWidget(parent), m_importer(importer), m_warning(nullptr), m_inks(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* content = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    layout->addWidget(content);
    layout->addStretch();

    auto* grid = new QWidget(content);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_warning = new WarningWidget(grid);
    m_warning->label()->setObjectName(QStringLiteral("ICC PROFILE IMPORT WARNING"));
    gridLayout->addWidget(m_warning, 0, 0, 1, 2);
    gridLayout->addWidget(new QLabel(translateToQString("PROFILE TYPE:"), grid), 1, 0);
    auto* kind = new QLabel(grid);
    gridLayout->addWidget(kind, 1, 1);
    gridLayout->addWidget(new QLabel(translateToQString("PROFILE CHANNELS:"), grid), 2, 0, Qt::AlignTop);
    m_inks = new ProfileAssignInksWidget(grid);
    m_inks->listView()->setObjectName(QStringLiteral("ICC PROFILE IMPORT INKS LIST VIEW"));
    gridLayout->addWidget(m_inks, 2, 1, 2, 1);
    // A failed import has a result too, so a pane created after an attempt shows fixed channels
    // whether it succeeded or not.
    m_inks->setReadOnly(importer->importResult() != nullptr);

    if (const ProfileModelPtr profile = importer->profile()) {
        contentLayout->addWidget(grid, 0, Qt::AlignHCenter);
        kind->setText(QString::fromStdString(profile->typeName()));
        m_inks->setProfile(profile, importer->inks());
        updateMessage();
    } else {
        // Only the warning line: the grid's other rows stay hidden.
        grid->hide();
        // A child of the hidden grid would stay hidden with it, so the warning moves to content
        // first.
        m_warning->setParent(content);
        contentLayout->addWidget(m_warning);
        QString warning = translateToQString("IT WAS NOT POSSIBLE TO LOAD THE ICC PROFILE. IT CANNOT BE IMPORTED.");
        if (!importer->loadProblem().isEmpty())
            warning += QLatin1Char(' ') + importer->loadProblem();
        m_warning->setWarning(warning);
    }
    // The importer must learn of the ink before the message is built: for state 3 the text names
    // currentInkSet(), which setChannelInk brings up to date.
    m_inks->inkAssigned.connect([this](unsigned channel, const InkModelPtr& ink) {
        m_importer->setChannelInk(channel, ink);
        updateMessage();
    });
}

void ICCProfileImportPane::setMessageColor(const QColor& color)
{
    QPalette palette = m_warning->label()->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(color, Qt::SolidPattern));
    m_warning->label()->setPalette(palette);
}

void ICCProfileImportPane::updateMessage()
{
    if (const ImporterTaskResultPtr result = m_importer->importResult()) {
        if (result->success) {
            setMessageColor(Qt::gray);
            m_warning->setMessage(translateToQString("THE PROFILE WAS IMPORTED SUCCESSFULLY"));
        } else {
            setMessageColor(Qt::black);
            m_warning->setWarning(
                translateToQString("THERE WAS AN ERROR IMPORTING THE PROFILE: %1").arg(result->message));
        }
        return;
    }
    // The state is worked out from the inks on display with the function the importer uses, so the
    // two agree as long as the rows and the importer hold the same inks.
    const int state =
        iccInkAssignmentState(m_importer->profile(), m_inks->assignedInks(), m_importer->originalInkSet());
    // clang-format off
    static const struct { int state; const char* text; } kMessages[] = {
        {0, "THE PROFILE IS READY FOR IMPORT"},
        {1, "YOU MUST ASSIGN INKS TO ALL OF THE PROFILE CHANNELS BEFORE THE ICC PROFILE CAN BE IMPORTED."},
        {2, "THE PROFILE REFERS TO VANTREL INKS WHICH ARE NOT IN THE DATABASE, IT CANNOT BE IMPORTED."},
        {3, "THE NEW INK SET '%1' DOES NOT MATCH THE ORIGINAL INK SET '%2'"},
        {4, "IT WAS NOT POSSIBLE TO LOAD THE ICC PROFILE. IT CANNOT BE IMPORTED."},
    };
    // clang-format on
    for (const auto& row : kMessages) {
        if (row.state != state)
            continue;
        QString text = translateToQString(row.text);
        // Both names go into one arg() call, so a '%2' inside the first name is not taken for the
        // second place marker.
        if (state == 3)
            text = text.arg(QString::fromStdString(inkSetName(m_importer->currentInkSet(), 1)),
                            QString::fromStdString(inkSetName(m_importer->originalInkSet(), 1)));
        if (state == 0) {
            setMessageColor(Qt::gray);
            m_warning->setMessage(text);
        } else {
            setMessageColor(Qt::black);
            m_warning->setWarning(text);
        }
    }
}
