// The select-inks page of the refining wizards.
#include "WizardParts/SelectInksPage.h"

#include "View/SaveFileNames.h"

#include "WizardParts/InkConfirmationDialog.h"
#include "WizardParts/InkListModel.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/ListView.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <exception>

namespace {

QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

// Why the chart library refused a file (it names the file), for the box
// under its own text; a reason of a whole line of a file is cut short.
QString inkReadingReason()
{
    const char* why = error_get();
    QString reason = why ? QString::fromUtf8(why) : QString();
    if (reason.size() > 1000)
        reason = reason.left(1000) + QChar(0x2026);
    return reason;
}

} // namespace

SelectInksPage::SelectInksPage(QWidget* parent)
    : WizardWithHistoryPage(parent), m_selectorContext(makeColorObjectsSelectorContext("select inks")),
      m_fileChooser(&chooseFiles)
{
    setTitle(translateToQString("SELECT INKS"));
    m_headerLabel = new QLabel(translateToQString("SELECT INKS"), this);
    m_headerLabel->setWordWrap(true);
    m_noteLabel = new QLabel(this);
    m_noteLabel->setWordWrap(true);
    applyDefaultFontSize(m_noteLabel);

    auto* container = new QWidget(this);
    m_listView = new ListView(container);
    m_listView->setObjectName(QStringLiteral("SPOT COLORS LIST VIEW"));
    m_listView->setFrameStyle(QFrame::Box);
    m_listView->setMinimumHeight(220);
    m_listView->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);
    m_listModel = boost::make_shared<InkListModel>();
    m_listView->setModel(m_listModel);
    m_listView->setSortIndicator(1, Qt::AscendingOrder);
    m_listView->fitWidthToColumns(2);
    m_listView->fitHeightToRows(8, 2);

    m_plusMinusButton = newPlusMinusButton(QStringLiteral("ADD/REMOVE SPOT COLORS BUTTON"), container);
    m_plusMinusButton->setButtonToolTip(0, translateToQString("ADD INKS"));
    m_plusMinusButton->setButtonToolTip(1, translateToQString("REMOVE SELECTED INKS"));
    m_addFromFileButton = newPushButton(TranslatedText(std::string("ADD COLOR FROM FILE...")), this);
    m_addFromFileButton->hide();
    m_warningWidget = new WarningWidget(container);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    buttonRow->addWidget(m_plusMinusButton);
    buttonRow->addStretch();
    buttonRow->addWidget(m_addFromFileButton);

    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 5, 0, 0);
    grid->setColumnStretch(1, 1);
    grid->addWidget(m_listView, 0, 0);
    grid->addLayout(buttonRow, 1, 0);
    grid->addWidget(m_warningWidget, 2, 0);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addSpacing(pageHeaderSpacing());
    middle->addWidget(container);
    middle->addWidget(new QWidget(this));
    middle->addStretch();

    m_instructionLabel = new QLabel(this);
    m_instructionLabel->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_headerLabel);
    layout->addSpacing(4);
    layout->addLayout(middle);
    layout->addWidget(m_noteLabel);
    layout->addStretch(5);
    layout->addWidget(m_instructionLabel);

    m_selectionConnection = boost::make_shared<ScopedConnection>(sigfwd::connect(
        m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, [this] { updateButtons(); }));
    m_plusConnection = m_plusMinusButton->plusClicked.connect([this] { addInks(); });
    m_minusConnection = m_plusMinusButton->minusClicked.connect([this] { removeSelectedInks(); });
    sigfwd::connect(m_addFromFileButton, &QPushButton::clicked, this, [this] { addInksFromFiles(); });
}

SelectInksPage::~SelectInksPage() = default;

void SelectInksPage::customizeInkSelector(ColorObjectsSelectorDialog*) {}

void SelectInksPage::setHeaderText(const QString& text) { m_headerLabel->setText(text); }

void SelectInksPage::setNoteText(const QString& text) { m_noteLabel->setText(text); }

void SelectInksPage::setInstructionText(const QString& text) { m_instructionLabel->setText(text); }

void SelectInksPage::setWarning(const QString& text) { m_warningWidget->setWarning(text); }

bool SelectInksPage::hasWarning() const { return m_warningWidget->hasWarning(); }

void SelectInksPage::setInkFilter(const InkFilter& filter) { m_inkFilter = filter; }

void SelectInksPage::setAddFromFileButton(bool visible, const QString& text)
{
    m_addFromFileButton->setText(text);
    m_addFromFileButton->setVisible(visible);
    m_addFromFileEnabled = visible;
}

void SelectInksPage::setExcludedInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks)
{
    m_excludedInks = inks;
}

void SelectInksPage::setInks(const InkList& inks, bool editable)
{
    m_readOnly = !editable;
    m_listModel->clear();
    std::vector<ItemModelPtr> items;
    for (const auto& ink : inks)
        items.push_back(boost::make_shared<InkListItem>(ink));
    m_listModel->insertItems(0, items);
    updateButtons();
}

SelectInksPage::InkList SelectInksPage::inks() const
{
    InkList inks;
    for (int row = 0; row < m_listModel->count(); ++row)
        if (const auto item = boost::dynamic_pointer_cast<InkListItem>(m_listModel->itemAt(row)))
            inks.push_back(item->ink());
    return inks;
}

void SelectInksPage::initializePage()
{
    m_instructionLabel->setText(
        translateToQString("SELECT THE INKS AND CLICK %1.").arg(wizardButtonName(wizard(), QWizard::NextButton)));
    updateButtons();
}

bool SelectInksPage::validatePage()
{
    if (inks().empty()) {
        setWarning(translateToQString("NO INKS WERE SELECTED."));
        return false;
    }
    setWarning(QString());
    return true;
}

void SelectInksPage::updateButtons()
{
    if (m_readOnly) {
        m_plusMinusButton->setPlusEnabled(false);
        m_plusMinusButton->setMinusEnabled(false);
        m_plusMinusButton->hide();
        if (m_addFromFileEnabled)
            m_addFromFileButton->hide();
        return;
    }
    m_plusMinusButton->setPlusEnabled(true);
    const auto* selection = m_listView->selectionModel();
    m_plusMinusButton->setMinusEnabled(selection && !selection->selectedIndexes().isEmpty());
    m_plusMinusButton->show();
    if (m_addFromFileEnabled)
        m_addFromFileButton->show();
}

void SelectInksPage::addInks()
{
    ColorObjectsSelectorDialog dialog(wizard(), Qt::Sheet);
    dialog.setMessageText(translateToQString("SELECT THE INKS TO ADD:"));
    dialog.setAcceptButtonText(translateToQString("ADD"));
    const auto columns = dialog.columns();
    if (!columns.empty())
        columns.front()->setTitle(translateToQString("INK NAME"));
    const InkList listed = inks();
    const InkFilter inkFilter = m_inkFilter;
    dialog.setItemFilter([listed, inkFilter](const boost::shared_ptr<ColorObjectModel>& model) {
        if (!model)
            return false;
        for (const auto& ink : listed)
            if (ink && model->isSameObject(*ink))
                return true;
        return inkFilter && !inkFilter(model);
    });
    customizeInkSelector(&dialog);
    const auto chosen = selectColorObjects<InkModel>(&dialog, m_selectorContext);
    std::vector<ItemModelPtr> added;
    for (const auto& ink : chosen) {
        auto item = boost::make_shared<InkListItem>(ink);
        bool present = false;
        for (int row = 0; row < m_listModel->count() && !present; ++row)
            if (const auto existing = boost::dynamic_pointer_cast<InkListItem>(m_listModel->itemAt(row)))
                present = *existing == *item;
        for (const auto& other : added)
            present = present || *boost::static_pointer_cast<InkListItem>(other) == *item;
        if (!present)
            added.push_back(item);
    }
    if (!added.empty())
        m_listModel->insertItems(m_listModel->count(), added);
    if (m_listModel->count() > 0)
        setWarning(QString());
    updateButtons();
    // Back from the selector Return means Next, not "+" again.
    if (!added.empty())
        focusButtonThatGoesOn(wizard());
}

void SelectInksPage::removeSelectedInks()
{
    auto* selection = m_listView->selectionModel();
    if (!selection || !selection->hasSelection())
        return;
    m_listView->setUpdatesEnabled(false);
    m_listModel->removeSelection(selection->selection());
    m_listView->setUpdatesEnabled(true);
    updateButtons();
}

void SelectInksPage::addInksFromFiles()
{
    auto* preferences = GeneralPreferences::instance();
    const QStringList files = m_fileChooser
                                  ? m_fileChooser(this, translateToQString("ADD INKS FROM A PDF FILE"),
                                                  existingUserFolder(qStringFromUtf8(preferences->jobFolderPath())),
                                                  translateToQString("PDF FILES (*.pdf)"))
                                  : QStringList();
    if (files.isEmpty() || files.first().isNull())
        return;
    std::vector<boost::shared_ptr<ColorObjectModel>> found;
    // The chart library leaves its reason for a refused file behind.
    error_clear();
    try {
        for (const QString& file : files) {
            const std::string path = file.toUtf8().toStdString();
            if (path.empty())
                continue;
            preferences->setJobFolderPath(QFileInfo(file).absolutePath().toUtf8().toStdString());
            GeneralPreferences::save();
            for (const auto& ink :
                 inksOfChartFile(path, m_preferredInkBook.value_or(preferences->preferredInkBook()))) {
                if (!ink)
                    continue;
                const bool known = std::any_of(found.begin(), found.end(), [&](const auto& model) {
                    const auto other = boost::static_pointer_cast<InkModel>(model);
                    return other->inkName() == ink->inkName() && other->bookName() == ink->bookName();
                });
                if (!known)
                    found.push_back(ink);
            }
        }
    } catch (const std::exception&) {
        QMessageBox box(QMessageBox::Warning, translateToQString("CHROMAPLAN"),
                        translateToQString("THERE WAS AN ERROR RETRIEVING INKS FROM THE JOB."), QMessageBox::Ok, this);
        box.setInformativeText(inkReadingReason());
        box.exec();
        return;
    }
    if (found.empty()) {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("THERE WERE NO SPOT COLORS FOUND IN THE PDF FILE."), QMessageBox::Ok);
        return;
    }
    InkConfirmationDialog dialog(this, found, m_excludedInks, files.size() == 1 ? files.first() : QString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<ItemModelPtr> items;
    for (const auto& model : dialog.inksToAdd()) {
        const auto ink = boost::dynamic_pointer_cast<InkModel>(model);
        if (ink && !containsInk(ink))
            items.push_back(boost::make_shared<InkListItem>(ink));
    }
    if (!items.empty()) {
        m_listModel->insertItems(m_listModel->count(), items);
        // Back from the confirmation Return means Next, not the file button again.
        focusButtonThatGoesOn(wizard());
    }
}

bool SelectInksPage::containsInk(const boost::shared_ptr<InkModel>& ink) const
{
    if (!ink)
        return false;
    const std::string name = ink->name(), book = ink->bookDisplayName();
    for (int row = 0; row < m_listModel->count(); ++row)
        if (const auto item = boost::dynamic_pointer_cast<InkListItem>(m_listModel->itemAt(row)))
            if (strcmp_ci(item->name().c_str(), name.c_str()) == 0
                && strcmp_ci(item->bookName().c_str(), book.c_str()) == 0)
                return true;
    return false;
}
