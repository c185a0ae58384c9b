/*
 * Turns the user's choice of whole book, page range or hand-picked inks into the entry list held
 * by the shared PrintInkBookData record. Handlers read that record, build a new list and write it
 * back with setEntries; the inks on screen are then refilled through entriesChanged, not by the
 * handlers themselves. Hand-picked inks are set aside when the user leaves that mode and come back
 * on return. The constructor fills the widgets, applies the record's mode and only then connects
 * the signals.
 */
#include "InkBooks/PrintInkBookInkSelectionTab.h"

#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/SectionLists.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/AutoDefaultStealer.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "WizardParts/InksListWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

// The limit is tested on the 64-bit value before the cast, so 4294967296 is refused instead of
// wrapping to 0.
std::optional<unsigned> parseNumber(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    // Only plain digits: no signs, blanks or other bases.
    if (!ok || text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isDigit(); })
        || value > std::numeric_limits<unsigned>::max())
        return std::nullopt;
    return static_cast<unsigned>(value);
}

// Keeps the order of the entries but skips null ones and those without an ink, so positions in the
// result need not match positions in the entries.
std::vector<ColorObjectModelPtr> inksOfEntries(const PrintInkBookData::Entries& entries)
{
    std::vector<ColorObjectModelPtr> inks;
    for (const auto& entry : entries)
        if (entry && entry->ink())
            inks.push_back(entry->ink());
    return inks;
}

} // namespace

// "7-9,4" gives {4, 7, 8, 9}: the set sorts the pages and merges duplicates. Empty parts are
// skipped, so stray commas do no harm and "5-" reads as page 5. One bad part rejects the whole
// text.
std::optional<std::set<unsigned>> PrintInkBook::parsePageRange(const QString& text, unsigned pageCount)
{
    std::set<unsigned> pages;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList numbers = part.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        if (numbers.size() == 1) {
            // A single page is not compared with pageCount; a number past the end simply matches
            // no entry later.
            const std::optional<unsigned> page = parseNumber(numbers[0]);
            if (!page)
                return std::nullopt;
            pages.insert(*page);
        } else if (numbers.size() == 2) {
            const std::optional<unsigned> first = parseNumber(numbers[0]);
            const std::optional<unsigned> last = parseNumber(numbers[1]);
            // Equal ends are refused too, so "5-5" is invalid while "5" is fine. The check against
            // pageCount also bounds the loop below, which would otherwise run as far as the typed
            // number.
            if (!first || !last || *first >= *last || *last > pageCount)
                return std::nullopt;
            for (unsigned page = *first; page <= *last; ++page)
                pages.insert(page);
        } else if (numbers.size() > 2) {
            return std::nullopt;
        }
    }
    return pages;
}

PrintInkBookInkSelectionTab::PrintInkBookInkSelectionTab(AutoDefaultStealer* stealer,
                                                         const boost::shared_ptr<PrintInkBookData>& data,
                                                         QWidget* parent)
    : QWidget(parent), m_data(data)
{
    // Seeds the hand-picked inks with what the dialog was opened with, so a first change to INK
    // SELECTION brings those back.
    for (const auto& entry : m_data->entries())
        if (entry && entry->ink())
            m_rememberedInks.push_back(entry->ink());
    // With several books the longest one sets the limit for ranges. A negative page count is
    // treated as 0 before the unsigned cast.
    for (const auto& book : m_data->inkBooks())
        if (book)
            m_pageCount = std::max(m_pageCount, static_cast<unsigned>(std::max(0, book->numPages())));

    auto* grid = new QGridLayout(this);
    grid->setColumnMinimumWidth(0, 106);
    grid->setColumnStretch(0, 0);
    grid->setColumnMinimumWidth(1, 160);
    grid->setColumnStretch(1, 1);
    const auto caption = [this](const char* key) { return new QLabel(translateToQString(key), this); };
    m_indicator = new QLabel(this);
    m_indicator->setObjectName(QStringLiteral("PRINT INK BOOK DIALOG INK BOOK INDICATOR"));
    // The book's name is the user's text, never markup.
    m_indicator->setTextFormat(Qt::PlainText);
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("PRINT INK BOOK SELECTION MODE COMBO BOX"));
    // The order of the items must follow the values of PIBSelectionMode, because the index is cast
    // to the enum and back.
    for (const char* key : {"ENTIRE INK BOOK", "PAGE RANGE", "INK SELECTION"})
        m_mode->addItem(translateToQString(key));
    m_rangeLabel = caption("PAGE RANGE:");
    m_range = new QLineEdit(this);
    m_range->setObjectName(QStringLiteral("PRINT INK BOOK PAGE SELECTOR EDIT"));
    m_example = caption("EXAMPLE: 7-9,4");
    m_example->setEnabled(false);
    m_list = new InksListWidget(this, false);
    m_list->setObjectName(QStringLiteral("PRINT INK BOOK INKS LIST WIDGET"));
    m_plusMinus = new PlusMinusButton(this);
    m_plusMinus->setButtonObjectNames(QStringLiteral("PRINT INK BOOK INKS LIST PLUS"),
                                      QStringLiteral("PRINT INK BOOK INKS LIST MINUS"));
    grid->addWidget(caption("CURRENT INK BOOK:"), 0, 0, Qt::AlignLeft);
    grid->addWidget(m_indicator, 0, 1, Qt::AlignLeft);
    grid->addWidget(caption("PRINT:"), 1, 0, Qt::AlignLeft);
    grid->addWidget(m_mode, 1, 1, Qt::AlignLeft);
    grid->addWidget(m_rangeLabel, 2, 0, Qt::AlignLeft);
    grid->addWidget(m_range, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_example, 3, 1, Qt::AlignLeft);
    grid->addWidget(caption("INKS:"), 4, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_list, 4, 1, Qt::AlignLeft);
    grid->addWidget(m_plusMinus, 5, 1, Qt::AlignLeft);

    // The count is filled into the translated suffix alone, so a "%1" inside a book's name stays
    // as it is.
    if (!m_data->inkBooks().empty() && m_data->inkBooks().front()) {
        const char* pagesKey = m_pageCount == 1 ? " (%1 PAGE)" : " (%1 PAGES)";
        m_indicator->setText(QString::fromStdString(m_data->inkBooks().front()->name())
                             + translateToQString(pagesKey).arg(m_pageCount));
    }
    if (stealer)
        stealer->addWatched(m_range);
    m_list->setInks(inksOfEntries(m_data->entries()));
    m_mode->setCurrentIndex(static_cast<int>(m_data->selectionMode()));
    // Forced because the combo box already agrees with the record, and an unforced call would
    // return before setting the entries and the visibility of the widgets.
    selectionModeChanged(true);

    // Connected last, so the setup above does not come back through these handlers.
    m_plusConnection = m_plusMinus->plusClicked.connect([this] { addInks(); });
    m_minusConnection = m_plusMinus->minusClicked.connect([this] { removeInks(); });
    sigfwd::connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { selectionModeChanged(false); });
    sigfwd::connect(m_range, &QLineEdit::editingFinished, this, [this] { pageRangeEdited(); });
    m_listConnection = m_list->inkSelectionChanged.connect([this] { updatePlusMinus(); });
    m_entriesConnection = m_data->entriesChanged.connect([this](const PrintInkBookData::Entries&) { showEntries(); });
}

// The scoped connections are the last members and so are cut first, before the record is released
// and QWidget deletes the child widgets. No callback holding this can then reach a half-destroyed
// tab.
PrintInkBookInkSelectionTab::~PrintInkBookInkSelectionTab() = default;

void PrintInkBookInkSelectionTab::selectionModeChanged(bool force)
{
    const int index = m_mode->currentIndex();
    const auto mode = static_cast<PIBSelectionMode>(index >= 0 && index <= 2 ? index : 3);
    if (mode == m_data->selectionMode() && !force)
        return;
    // Must run before setSelectionMode, while the record still holds the old mode and its entries.
    // Leaving the other modes does not touch the remembered inks.
    if (m_data->selectionMode() == InkSelection) {
        m_rememberedInks.clear();
        for (const auto& entry : m_data->entries())
            if (entry && entry->ink())
                m_rememberedInks.push_back(entry->ink());
    }
    // Stored ahead of the entries, so code that reacts to the entry change already finds the new
    // mode.
    m_data->setSelectionMode(mode);
    if (mode == EntireInkBook) {
        selectEntireBook();
    } else if (mode == PageRange) {
        pageRangeEdited();
    } else if (mode == InkSelection) {
        PrintInkBookData::Entries entries;
        // Positions are looked up afresh; an ink that no longer has one in a book is left out.
        for (const auto& ink : m_rememberedInks)
            if (const auto entry = ink->positionInBook())
                entries.push_back(entry);
        m_data->setEntries(entries);
    }
    m_range->setVisible(mode == PageRange);
    m_example->setVisible(mode == PageRange);
    m_rangeLabel->setVisible(mode == PageRange);
    m_plusMinus->setVisible(mode == InkSelection);
    updatePlusMinus();
}

// Entries follow the order of the books in the record and are set once, after all books are
// gathered.
void PrintInkBookInkSelectionTab::selectEntireBook()
{
    PrintInkBookData::Entries entries;
    for (const auto& book : m_data->inkBooks())
        if (book)
            for (const auto& entry : book->occupiedEntries())
                entries.push_back(entry);
    m_data->setEntries(entries);
}

void PrintInkBookInkSelectionTab::pageRangeEdited()
{
    const std::optional<std::set<unsigned>> pages = PrintInkBook::parsePageRange(m_range->text(), m_pageCount);
    // Rejected text leaves the entries as they were. An empty text is different: it is a valid
    // choice of no pages and empties the entries.
    if (!pages) {
        m_range->clear();
        return;
    }
    // A copy for the rollback below, taken before anything is changed.
    const PrintInkBookData::Entries before = m_data->entries();
    try {
        PrintInkBookData::Entries entries;
        // Entry pages count from 0 and typed pages from 1, so "7" picks entries whose page() is 6.
        // The same page is taken from each book.
        for (const auto& book : m_data->inkBooks())
            if (book)
                for (const auto& entry : book->allEntries())
                    if (entry && !entry->isEmpty() && pages->count(static_cast<unsigned>(entry->page()) + 1))
                        entries.push_back(entry);
        m_data->setEntries(entries);
    } catch (const std::exception& error) {
        logErrorStream() << "The page range " << m_range->text().toStdString()
                         << " could not be applied: " << error.what() << '\n';
        m_range->clear();
        // A listener that failed may have left the new entries in place.
        if (m_data->entries() != before) {
            // Putting the entries back can fail in the same way. The second failure is only
            // logged, since an exception must not escape from a handler into Qt's event loop.
            try {
                m_data->setEntries(before);
            } catch (const std::exception& again) {
                logErrorStream() << "The print selection could not be put back: " << again.what() << '\n';
            }
        }
    }
}

void PrintInkBookInkSelectionTab::addInks()
{
    ColorObjectsSelectorDialog dialog(this);
    dialog.setMessageText(translateToQString("SELECT INKS TO INCLUDE IN THE PRINT INK BOOK JOB:"));
    dialog.setButtonObjectNames(QStringLiteral("INKS FOR PRINT INK BOOK ACCEPT"),
                                QStringLiteral("INKS FOR PRINT INK BOOK CANCEL"));
    const std::vector<ColorObjectModelPtr> current = inksOfEntries(m_data->entries());
    // True for inks that are already in the job. They are compared with isSameObject, not by
    // pointer, against a copy taken before the dialog runs.
    dialog.setItemFilter([current](const ColorObjectModelPtr& object) {
        return object && std::any_of(current.begin(), current.end(), [&](const ColorObjectModelPtr& ink) {
                   return ink->isSameObject(*object);
               });
    });
    dialog.setWindowModality(Qt::WindowModal);
    ColorObjectGroupGroupBuilder builder("");
    for (const auto& book : m_data->inkBooks())
        if (book)
            builder.addSection(book);
    // Starts from the present entries, so new inks go behind them in the order the selector
    // returns, not in book order. Chosen objects that are not inks, or have no position in a book,
    // are skipped.
    PrintInkBookData::Entries entries = m_data->entries();
    for (const ColorObjectModelPtr& chosen : runColorObjectsSelector(&dialog, builder.model(), nullptr))
        if (const auto ink = boost::dynamic_pointer_cast<InkModel>(chosen))
            if (const auto entry = ink->positionInBook())
                entries.push_back(entry);
    m_data->setEntries(entries);
}

// Matches by ink name, so entries sharing a selected name go together. Entries without an ink are
// kept.
void PrintInkBookInkSelectionTab::removeInks()
{
    std::vector<std::string> names;
    for (const ColorObjectModelPtr& object : m_list->selectedInks())
        if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
            names.push_back(ink->inkName());
    PrintInkBookData::Entries kept;
    for (const auto& entry : m_data->entries()) {
        const InkModelPtr ink = entry ? entry->ink() : InkModelPtr();
        if (!ink || std::find(names.begin(), names.end(), ink->inkName()) == names.end())
            kept.push_back(entry);
    }
    m_data->setEntries(kept);
}

void PrintInkBookInkSelectionTab::updatePlusMinus()
{
    // The buttons are hidden in the other modes; selectionModeChanged calls this again when they
    // reappear.
    if (m_data->selectionMode() != InkSelection)
        return;
    m_plusMinus->setMinusEnabled(!m_list->selectedInks().empty());
    std::size_t inks = 0;
    for (const auto& book : m_data->inkBooks())
        if (book)
            inks += book->inks().size();
    // Plus stays enabled while the job has fewer entries than the books have inks together: with
    // books of 10 and 5 inks, up to 14 entries.
    m_plusMinus->setPlusEnabled(m_data->entries().size() < inks);
}

// Reads the record again instead of using the signal's argument, so it can be called at any time.
void PrintInkBookInkSelectionTab::showEntries() { m_list->setInks(inksOfEntries(m_data->entries())); }
