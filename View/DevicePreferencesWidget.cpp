// The print settings dialog of digital presses and its page-range reader.
#include "View/DevicePreferencesWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/InkSetInks.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Widgets/AutoDefaultStealer.h"
#include "Widgets/ItemPainting.h"
#include "View/RotationSelectorButton_p.h"
#include "Widgets/ScopedConnection.h"
#include "View/SettingsDialogParts_p.h"
#include "Widgets/Style.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <limits>

namespace {

// One page number of a range: decimal, from 1 to the page count.
unsigned pageNumber(const QString& piece, std::uint32_t pageCount)
{
    bool ok = false;
    const unsigned number = piece.toUInt(&ok, 10);
    if (!ok || number == 0 || number > pageCount || number > unsigned(std::numeric_limits<int>::max()))
        throw std::exception();
    return number;
}

struct PressCapabilities
{
    bool rotation = false;
    bool mirror = false;
    bool white = false;
    bool magentaOne = false;
    int inkCount = 0;
    int maxInkCount = 0;
};

// Read once; what cannot be read counts as no support (the press model logs it).
PressCapabilities readCapabilities(const DigitalPressCalibrationModel* calibration)
{
    PressCapabilities capabilities;
    if (!calibration)
        return capabilities;
    if (const DigitalPressModelPtr press = calibration->press()) {
        capabilities.rotation = press->supportsRotation();
        capabilities.mirror = press->supportsMirror();
        capabilities.white = press->supportsWhiteUnderprint();
        capabilities.maxInkCount = press->maxInkStations();
    }
    capabilities.magentaOne = calibration->isMagentaOneAvailable();
    capabilities.inkCount = TIDB_GetNrInksInInkSet(calibration->inkSet());
    return capabilities;
}

void hideAll(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        widget->hide();
}

} // namespace

std::vector<int> parsePageRange(const QString& text, std::uint32_t pageCount)
{
    std::vector<int> pages;
    if (text.isEmpty())
        return pages;
    for (const QString& item : text.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        const QStringList pieces = item.split(QLatin1Char('-'), Qt::KeepEmptyParts);
        if (pieces.size() == 2) {
            const unsigned first = pageNumber(pieces[0], pageCount);
            const unsigned last = pageNumber(pieces[1], pageCount);
            if (first >= last)
                throw std::exception();
            for (unsigned page = first; page <= last; ++page)
                pages.push_back(int(page - 1));
        } else if (pieces.size() == 1) {
            if (pieces[0].isEmpty())
                continue;
            pages.push_back(int(pageNumber(pieces[0], pageCount) - 1));
        } else {
            throw std::exception();
        }
    }
    return pages;
}

DevicePreferencesWidget::DevicePreferencesWidget(const QString& title, bool jobMode,
                                                 const boost::shared_ptr<DigitalPressCalibrationModel>& calibration,
                                                 QWidget* parent,
                                                 const boost::shared_ptr<PrintingPreferences>& preferences,
                                                 bool showRotation, bool showMirror, bool showPageLayout,
                                                 std::uint32_t pageCount)
    : QDialog(parent), m_jobMode(jobMode), m_pageCount(jobMode ? pageCount : 0), m_calibration(calibration),
      m_preferences(preferences)
{
    setWindowTitle(title);
    settingsdialog::prepareWindow(this);

    // Unset preferences: the dialog starts from the configuration's own and
    // leaves the caller's object alone.
    const int callerMode = preferences ? preferences->mode() : 0;
    if (!m_preferences || !m_preferences->isValid())
        m_preferences.reset(
            new PrintingPreferences(m_calibration ? m_calibration->printingPreferences() : PrintingPreferences()));

    m_rotationSelector = m_calibration ? new RotationSelectorButton(this, *m_calibration, *m_preferences)
                                       : new RotationSelectorButton(this, DevicePreferencesModel());
    const settingsdialog::OkCancel buttons = settingsdialog::addOkCancel(
        this, [this] { accept(); }, m_connections);
    m_buttonBox = buttons.box;
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    m_saveToPress = settingsdialog::newCheckBox("SAVE SETTINGS TO DIGITAL PRESS", this);
    m_whiteUnderprint = settingsdialog::newCheckBox("ADD WHITE UNDERPRINT", this);
    m_mirror = settingsdialog::newCheckBox("MIRROR IMAGE", this);
    m_magentaOne = settingsdialog::newCheckBox("GENERATE AN EXTRA MAGENTA SEPARATION", this);
    m_optimize = settingsdialog::newRadioButton("OPTIMIZE SHEET LAYOUT FOR MINIMAL SUBSTRATE CONSUMPTION.", this);
    m_onePagePerSheet = settingsdialog::newRadioButton("ONE PAGE PER SHEET:", this);
    m_pageRangeEdit = new QLineEdit(this);
    m_pageRangeEdit->setObjectName(QStringLiteral("DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT"));
    m_allPages = settingsdialog::newCheckBox("ALL PAGES", this);
    m_exampleNote = settingsdialog::newLabel("EXAMPLE: 7-9,4", this);
    m_exampleNote->setEnabled(false);
    m_invalidRangeNote = settingsdialog::newLabel("INVALID PAGE RANGE", this);
    m_invalidRangeNote->setStyleSheet(QStringLiteral("QLabel { color : red; }"));
    m_invalidRangeNote->hide();
    m_pageRangeLabel = settingsdialog::newLabel("PAGE RANGE: ", this);
    m_rotationLabel = settingsdialog::newLabel("ROTATION: ", this);
    QLabel* layoutLabel = settingsdialog::newLabel("LAYOUT:", this);

    // Return in the page-range edit checks the range before OK takes it;
    // elsewhere OK is the button Return presses.
    m_okButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    m_okButton->setDefault(true);
    m_autoDefaultStealer = new AutoDefaultStealer(this);
    m_autoDefaultStealer->addWatched(m_pageRangeEdit);
    m_autoDefaultStealer->addButton(m_okButton);
    m_autoDefaultStealer->addButton(m_cancelButton);

    auto* bottom = new QHBoxLayout;
    if (m_jobMode) {
        bottom->addSpacing(3);
        bottom->addWidget(m_saveToPress, 0, Qt::AlignLeft);
    } else {
        m_saveToPress->hide();
    }
    bottom->addWidget(m_buttonBox, 0, Qt::AlignRight);

    const PressCapabilities press = readCapabilities(m_calibration.get());
    m_mirror->setChecked(press.mirror && m_preferences->mirror());
    m_magentaOne->setChecked(press.magentaOne && m_preferences->magentaOne());
    if (press.inkCount >= press.maxInkCount)
        m_whiteUnderprint->setEnabled(false);
    else
        m_whiteUnderprint->setChecked(press.white && m_preferences->whiteUnderprint());

    auto* layoutForm = new QFormLayout;
    if (showPageLayout) {
        auto* radios = new QVBoxLayout;
        radios->setContentsMargins(20, 0, 0, 0);
        radios->setSpacing(12);
        radios->addWidget(m_optimize);
        radios->addWidget(m_onePagePerSheet);
        layoutForm->addRow(layoutLabel, radios);
        m_optimize->setAutoExclusive(true);
        m_onePagePerSheet->setAutoExclusive(true);
        if (callerMode == 0) {
            m_optimize->setChecked(true);
            m_rotationSelector->setEnabled(false);
            m_rotationLabel->setEnabled(false);
            setPageRangeControlsEnabled(false);
        } else if (callerMode == 1) {
            m_onePagePerSheet->setChecked(true);
            m_rotationSelector->setEnabled(true);
            m_rotationLabel->setEnabled(true);
            setPageRangeControlsEnabled(true);
        }
    } else {
        hideAll({m_optimize, m_onePagePerSheet, layoutLabel});
    }

    const std::string storedRange = m_preferences->pageRangeText();
    m_acceptedPageRange = storedRange.empty() ? allPagesText() : QString::fromStdString(storedRange);
    m_pageRangeEdit->setText(m_acceptedPageRange);

    const bool severalPages = showPageLayout && m_pageCount > 1;
    m_pageForm = new QFormLayout;
    if (severalPages) {
        m_pageRangeEdit->setMaximumWidth(100);
        auto* rangeRow = new QHBoxLayout;
        rangeRow->addWidget(m_pageRangeEdit);
        rangeRow->addWidget(m_allPages);
        m_pageForm->addRow(m_pageRangeLabel, rangeRow);
        m_pageForm->addRow(QString(), m_exampleNote);
        m_pageForm->addRow(QString(), m_invalidRangeNote);
    } else {
        hideAll({m_pageRangeEdit, m_allPages, m_exampleNote, m_pageRangeLabel});
    }
    m_pageForm->addRow(m_rotationLabel, m_rotationSelector);

    auto* main = new QVBoxLayout(this);
    bool pageFormAdded = false;
    if (!showPageLayout && press.rotation && showRotation) {
        main->addLayout(m_pageForm);
        pageFormAdded = true;
    }
    if (press.mirror && showMirror)
        main->addWidget(m_mirror);
    else
        m_mirror->hide();
    if (press.white)
        main->addWidget(m_whiteUnderprint);
    else
        m_whiteUnderprint->hide();
    if (press.magentaOne)
        main->addWidget(m_magentaOne);
    else
        m_magentaOne->hide();
    bool layoutFormAdded = false;
    if (severalPages) {
        main->addWidget(new LineWidget(this, Qt::Horizontal));
        main->addLayout(layoutForm);
        main->addWidget(new LineWidget(this, Qt::Horizontal));
        main->addLayout(m_pageForm);
        layoutFormAdded = pageFormAdded = true;
        if (!showRotation)
            hideAll({m_rotationLabel, m_rotationSelector});
    } else if (showPageLayout) {
        hideAll({m_rotationSelector, m_rotationLabel, layoutLabel, m_optimize, m_onePagePerSheet});
    }
    main->addWidget(new LineWidget(this, Qt::Horizontal));
    main->addLayout(bottom);
    main->setSizeConstraint(QLayout::SetFixedSize);
    // A form left out of the dialog takes its rows' widgets out of sight too.
    if (!pageFormAdded) {
        hideAll({m_rotationLabel, m_rotationSelector});
        delete m_pageForm;
        m_pageForm = nullptr;
    }
    if (!layoutFormAdded) {
        hideAll({m_optimize, m_onePagePerSheet, layoutLabel});
        delete layoutForm;
    }

    m_connections.push_back(makeScopedQtConnection(sigfwd::connect(m_onePagePerSheet, &QAbstractButton::toggled,
                                                                   [this](bool on) { onOnePagePerSheetToggled(on); })));
    m_connections.push_back(makeScopedQtConnection(
        sigfwd::connect(m_optimize, &QAbstractButton::toggled, [this](bool on) { onOptimizeToggled(on); })));
    m_connections.push_back(makeScopedQtConnection(
        sigfwd::connect(m_pageRangeEdit, &QLineEdit::editingFinished, [this] { onPageRangeEdited(); })));
    m_connections.push_back(makeScopedQtConnection(
        sigfwd::connect(m_allPages, &QCheckBox::stateChanged, [this](int state) { onAllPagesChanged(state); })));
}

DevicePreferencesWidget::~DevicePreferencesWidget() = default;

int DevicePreferencesWidget::rotation() const { return m_rotationSelector->checkedIndex(); }

int DevicePreferencesWidget::saveToPress()
{
    if (!m_calibration)
        return -1;
    return m_calibration->setPrintingPreferences(m_mirror->isChecked(), m_magentaOne->isChecked(),
                                                 m_whiteUnderprint->isChecked(), m_rotationSelector->rotationToStore());
}

void DevicePreferencesWidget::accept()
{
    if (m_jobMode) {
        const bool onePagePerSheet = m_onePagePerSheet->isChecked();
        std::vector<int> pages;
        if (onePagePerSheet) {
            // The range is checked when the edit loses the focus; OK may come
            // first, and a bad range must not reach the job.
            const QString text = m_pageRangeEdit->text();
            if (!pageRangeIsValid(text)) {
                onPageRangeEdited();
                return;
            }
            pages = parsePageRange(text, m_pageCount);
        }
        const int rotation = m_optimize->isChecked() ? 0 : m_rotationSelector->rotationToStore();
        m_preferences->setFromPress(m_mirror->isChecked(), m_magentaOne->isChecked(), m_whiteUnderprint->isChecked(),
                                    rotation, onePagePerSheet ? 1 : 0);
        m_preferences->setValues(pages, onePagePerSheet ? m_pageRangeEdit->text().toStdString() : std::string());
        // The press gets the chosen rotation even where the layout forced none.
        if (m_saveToPress->isChecked())
            saveToPress();
    } else {
        saveToPress();
    }
    QDialog::accept();
}

void DevicePreferencesWidget::keyPressEvent(QKeyEvent* event)
{
    // Return takes the settings as OK does once the range reads; in the
    // range the edit has checked it first, and a refused range keeps the
    // dialog open with its note until a range that reads is entered.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!m_invalidRangeNote->isVisible() && m_okButton->isEnabled())
            m_okButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DevicePreferencesWidget::onOnePagePerSheetToggled(bool on)
{
    if (m_inHandler)
        return;
    m_inHandler = true;
    if (on) {
        m_rotationLabel->setEnabled(true);
        if (m_pageCount > 1)
            setPageRangeControlsEnabled(true);
        m_rotationSelector->setEnabled(true);
        m_optimize->setChecked(false);
    }
    m_onePagePerSheet->setChecked(true);
    m_inHandler = false;
}

void DevicePreferencesWidget::onOptimizeToggled(bool on)
{
    if (m_inHandler)
        return;
    m_inHandler = true;
    if (on) {
        if (m_pageCount > 1)
            setPageRangeControlsEnabled(false);
        m_rotationSelector->setEnabled(false);
        m_rotationLabel->setEnabled(false);
        m_onePagePerSheet->setChecked(false);
    }
    m_optimize->setChecked(true);
    m_inHandler = false;
}

void DevicePreferencesWidget::onPageRangeEdited()
{
    const QString text = m_pageRangeEdit->text();
    if (pageRangeIsValid(text)) {
        m_acceptedPageRange = text;
        m_invalidRangeNote->hide();
    } else {
        // The refused range stays as typed: the range accepted before, put
        // back under the note, would read as taken, and OK would print it.
        m_invalidRangeNote->setText(
            translate("THE PAGE RANGE IS NOT VALID: THE CHART HAS %1 PAGES.").arg(QString::number(m_pageCount)));
        m_invalidRangeNote->show();
    }
}

void DevicePreferencesWidget::onAllPagesChanged(int state)
{
    if (state == Qt::Checked) {
        m_acceptedPageRange = allPagesText();
        m_pageRangeEdit->setText(m_acceptedPageRange);
        m_invalidRangeNote->hide();
        m_pageRangeEdit->setEnabled(false);
    } else {
        m_pageRangeEdit->setEnabled(true);
    }
}

void DevicePreferencesWidget::setPageRangeControlsEnabled(bool enabled)
{
    m_pageRangeLabel->setEnabled(enabled);
    m_pageRangeEdit->setEnabled(enabled);
    m_allPages->setEnabled(enabled);
}

QString DevicePreferencesWidget::allPagesText() const { return QStringLiteral("1-%1").arg(m_pageCount); }

bool DevicePreferencesWidget::pageRangeIsValid(const QString& text) const
{
    try {
        parsePageRange(text, m_pageCount);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int showDevicePreferencesDialog(bool jobMode, const boost::shared_ptr<DigitalPressCalibrationModel>& calibration,
                                QWidget* parent, const boost::shared_ptr<PrintingPreferences>& preferences,
                                bool showRotation, bool showMirror, bool showPageLayout, std::uint32_t pageCount)
{
    auto* dialog = new DevicePreferencesWidget(translate("PRINT SETTINGS"), jobMode, calibration, parent, preferences,
                                               showRotation, showMirror, showPageLayout, pageCount);
    dialog->setObjectName(QStringLiteral("DEVICE PREFERENCES DIALOG"));
    return dialog->exec();
}
