// The general pane and its sub-panes: formulas, monitor profile, test-chart
// font and units, the check-and-recalibrate and refinement tolerances, the
// preferred ink book, logging and the start-up window state.
#include "Controller/GeneralPreferencesPane.h"
#include "Controller/ColorSettingsControl.h"
#include "Controller/PreferencesPaneIds.h"
#include "Controller/PreferencesPaneWidgets.h"
#include "AppServices/SystemFontList.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/SignalForwarding.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "Widgets/CAndRTolerancesWidgets.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/DensityFormulaComboBox.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/SourceListView.h"
#include "Widgets/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace preferences_panes;

namespace {

QComboBox* fixedComboBox(const char* name, QWidget* parent)
{
    auto* combo = namedWidget<QComboBox>(name, parent);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return combo;
}

void warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, translateToQString("MESSAGE"), text, QMessageBox::Ok);
}

// Selects the first item with the text; false when there is none.
bool selectText(QComboBox* combo, const QString& text)
{
    const int row = combo->findText(text, Qt::MatchExactly);
    if (row >= 0)
        combo->setCurrentIndex(row);
    return row >= 0;
}

class DeltaEFormulaSubPane : public GeneralPreferencesSubPane
{
public:
    explicit DeltaEFormulaSubPane(GeneralPreferencesPane* pane)
        : GeneralPreferencesSubPane(pane), m_formula(new DeltaEFormulaComboBox(this)),
          m_density(new DensityFormulaComboBox(this))
    {
        m_formula->setObjectName("DEFAULT DELTA E FORMULA");
        m_formula->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_density->setObjectName("DEFAULT DENSITY FORMULA");
        m_density->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* form = new QFormLayout(this);
        form->addRow(translateToQString("DEFAULT DELTA E FORMULA:"), m_formula);
        form->addRow(translateToQString("DEFAULT DENSITY FORMULA:"), m_density);
    }
    void load() override
    {
        m_formula->setCurrentFormula(ColorSettingsPreferences::instance()->differenceFunction());
        m_density->setCurrentFormula(ColorSettingsPreferences::instance()->densityFunction());
    }
    void save() override
    {
        ColorSettingsPreferences* prefs = ColorSettingsPreferences::instance();
        if (m_formula->currentFormula() != prefs->differenceFunction())
            ColorSettingsControl::instance()->setDifferenceFunction(m_formula->currentFormula());
        if (m_density->currentFormula() != prefs->densityFunction())
            prefs->setDensityFunction(m_density->currentFormula());
        prefs->save();
    }

private:
    DeltaEFormulaComboBox* m_formula;
    DensityFormulaComboBox* m_density;
};

class MonitorSubPane : public GeneralPreferencesSubPane
{
public:
    explicit MonitorSubPane(GeneralPreferencesPane* pane)
        : GeneralPreferencesSubPane(pane), m_profiles(fixedComboBox("MONITOR PROFILE", this))
    {
        auto* form = new QFormLayout(this);
        form->addRow(translateToQString("MONITOR PROFILE:"), m_profiles);
        fillProfiles();
    }
    void fillProfiles()
    {
        m_profiles->clear();
        const auto& database = colorObjectDatabaseModel();
        if (!database || !database->profiles())
            return;
        ColorObjectWithChildrenModel& profiles = *database->profiles();
        for (int i = 0, n = profiles.numChildren(); i < n; ++i) {
            const auto profile = boost::dynamic_pointer_cast<ProfileModel>(profiles.child(i));
            if (profile && profile->isMonitorProfile())
                m_profiles->addItem(QIcon(), fromUtf8(profile->name()));
        }
    }
    void load() override
    {
        const std::string stored = ColorSettingsPreferences::instance()->monitorProfile();
        if (selectText(m_profiles, fromUtf8(stored)))
            return;
        warn(this, translateToQString("COULD NOT FIND MONITOR PROFILE '%1', USING DEFAULT MONITOR PROFILE.")
                       .replace(QLatin1String("%1"), fromUtf8(stored)));
        selectText(m_profiles, fromUtf8(ColorSettingsPreferences::defaultMonitorProfile()));
    }
    void save() override
    {
        const std::string chosen = currentComboText(m_profiles);
        if (chosen != ColorSettingsPreferences::instance()->monitorProfile())
            ColorSettingsControl::instance()->setMonitorProfile(chosen);
        ColorSettingsPreferences::instance()->save();
    }

private:
    QComboBox* m_profiles;
};

class TestChartsSubPane : public GeneralPreferencesSubPane
{
public:
    explicit TestChartsSubPane(GeneralPreferencesPane* pane)
        : GeneralPreferencesSubPane(pane), m_fonts(fixedComboBox("FONT", this)), m_units(fixedComboBox("UNITS", this))
    {
        m_units->addItem(translateToQString("DECIMAL"), 0);
        m_units->addItem(translateToQString("IMPERIAL"), 1);
        auto* form = new QFormLayout(this);
        form->addRow(translateToQString("FONT:"), m_fonts);
        form->addRow(translateToQString("UNITS:"), m_units);
        fillFonts();
    }
    void fillFonts()
    {
        m_fonts->clear();
        for (const std::string& name : systemFontList().names())
            m_fonts->addItem(QIcon(), fromUtf8(name));
    }
    bool selectFont(const std::string& name)
    {
        if (selectText(m_fonts, fromUtf8(name)))
            return true;
        if (name == GeneralPreferences::defaultChartFont()) {
            if (m_fonts->count() > 0)
                m_fonts->setCurrentIndex(0);
            return true;
        }
        return false;
    }
    void load() override
    {
        const GeneralPreferences* prefs = GeneralPreferences::instance();
        m_units->setCurrentIndex(prefs->units());
        if (!selectFont(prefs->chartFont())) {
            warn(this, translateToQString("COULD NOT FIND FONT '%1', USING DEFAULT FONT.")
                           .replace(QLatin1String("%1"), fromUtf8(prefs->chartFont())));
            selectFont(GeneralPreferences::defaultChartFont());
        }
        m_loadedFontIndex = m_fonts->currentIndex();
    }
    void save() override
    {
        GeneralPreferences* prefs = GeneralPreferences::instance();
        const std::string font = currentComboText(m_fonts);
        // A font shown in place of one this machine lacks is no choice of
        // the user's: the stored name stays until another is chosen.
        if (m_fonts->currentIndex() != m_loadedFontIndex && font != prefs->chartFont())
            prefs->setChartFont(font);
        prefs->setUnits(m_units->currentIndex() >= 0 ? m_units->currentData(Qt::UserRole).toInt() : 0);
    }

private:
    QComboBox* m_fonts;
    QComboBox* m_units;
    int m_loadedFontIndex = -1;
};

class CheckAndRecalibrateSubPane : public GeneralPreferencesSubPane
{
public:
    explicit CheckAndRecalibrateSubPane(GeneralPreferencesPane* pane)
        : GeneralPreferencesSubPane(pane),
          m_tolerances(
              new CAndRTolerancesWidget(GeneralPreferences::instance()->checkAndRecalibrateTolerances(), this,
                                        CAndRTolerancesWidget::ShowCycles | CAndRTolerancesWidget::ShowRelinearization))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_tolerances, 0, Qt::AlignHCenter);
        layout->addStretch();
    }
    void load() override
    {
        m_tolerances->setTolerances(GeneralPreferences::instance()->checkAndRecalibrateTolerances());
    }
    void save() override
    {
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(m_tolerances->tolerances());
    }

private:
    CAndRTolerancesWidget* m_tolerances;
};

QDoubleSpinBox* newDeltaESpinBox(QWidget* parent)
{
    auto* box = new NumberSpinBox(parent);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" ") + translateToQString("DELTA E"));
    box->setMinimumWidth(200);
    return box;
}

// The two refinement wizards' tolerances: out of gamut and on target.
class RefineTolerancesSubPane : public GeneralPreferencesSubPane
{
public:
    using Getter = double (GeneralPreferences::*)() const;
    using Setter = void (GeneralPreferences::*)(double);

    RefineTolerancesSubPane(GeneralPreferencesPane* pane, const char* name, Getter outOfGamut, Setter setOutOfGamut,
                            Getter onTarget, Setter setOnTarget)
        : GeneralPreferencesSubPane(pane), m_outOfGamutBox(newDeltaESpinBox(this)),
          m_onTargetBox(newDeltaESpinBox(this)), m_outOfGamut(outOfGamut), m_setOutOfGamut(setOutOfGamut),
          m_onTarget(onTarget), m_setOnTarget(setOnTarget)
    {
        setObjectName(QString::fromLatin1(name));
        m_outOfGamutBox->setObjectName("OUT OF GAMUT");
        m_onTargetBox->setObjectName("COLOR ON TARGET");
        auto* grid = new QGridLayout(this);
        grid->setColumnMinimumWidth(0, 16);
        grid->setColumnStretch(3, 1);
        grid->setRowStretch(3, 1);
        grid->addWidget(new QLabel(translateToQString("TOLERANCES"), this), 0, 0, 1, 2);
        grid->addWidget(new QLabel(translateToQString("OUT OF GAMUT:"), this), 1, 1, Qt::AlignLeft);
        grid->addWidget(m_outOfGamutBox, 1, 2);
        grid->addWidget(new QLabel(translateToQString("COLOR ON TARGET:"), this), 2, 1, Qt::AlignLeft);
        grid->addWidget(m_onTargetBox, 2, 2);
    }
    void load() override
    {
        const GeneralPreferences* prefs = GeneralPreferences::instance();
        m_outOfGamutBox->setValue((prefs->*m_outOfGamut)());
        m_onTargetBox->setValue((prefs->*m_onTarget)());
    }
    void save() override
    {
        GeneralPreferences* prefs = GeneralPreferences::instance();
        (prefs->*m_setOutOfGamut)(m_outOfGamutBox->value());
        (prefs->*m_setOnTarget)(m_onTargetBox->value());
    }

private:
    QDoubleSpinBox* m_outOfGamutBox;
    QDoubleSpinBox* m_onTargetBox;
    Getter m_outOfGamut;
    Setter m_setOutOfGamut;
    Getter m_onTarget;
    Setter m_setOnTarget;
};

class PreferredInkBookSubPane : public GeneralPreferencesSubPane
{
public:
    explicit PreferredInkBookSubPane(GeneralPreferencesPane* pane)
        : GeneralPreferencesSubPane(pane), m_nameLabel(new QLabel(fromUtf8(m_chosen), this))
    {
        m_nameLabel->setObjectName("PREFERRED INK BOOK NAME");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            new QLabel(translateToQString("THE INKBOOK THAT IS PREFERRED WHEN IMPORTING INKS FROM A PDF:"), this));
        auto* row = new QHBoxLayout;
        row->addSpacing(4);
        row->addWidget(m_nameLabel);
        row->addStretch();
        auto* browse = new QPushButton(translateToQString("BROWSE INKBOOKS..."), this);
        browse->setObjectName("BROWSE INKBOOKS");
        row->addWidget(browse);
        layout->addLayout(row);
        layout->addStretch();
        sigfwd::connect(browse, &QPushButton::clicked, this, [this] { browseInkBooks(); });
    }
    void browseInkBooks()
    {
        ColorObjectsSelectorDialog dialog(this);
        dialog.setMessageText(translateToQString("SELECT PREFERRED INKBOOK"));
        const InkBookModelPtr book = selectColorObject<InkBookModel>(&dialog, nullptr);
        if (!book)
            return;
        m_chosen = book->bookName();
        m_nameLabel->setText(fromUtf8(book->name()));
    }
    void load() override
    {
        m_chosen = GeneralPreferences::instance()->preferredInkBook();
        if (const InkBookModelPtr book = findInkBook(m_chosen))
            m_nameLabel->setText(fromUtf8(book->name()));
        else
            m_nameLabel->setText(translateToQString("THERE WAS AN ERROR LOCATING THE PREFERRED INK BOOK"));
    }
    void save() override
    {
        if (m_chosen != GeneralPreferences::instance()->preferredInkBook())
            GeneralPreferences::instance()->setPreferredInkBook(m_chosen);
    }

private:
    std::string m_chosen = "dummy name";
    QLabel* m_nameLabel;
};

class LoggingSubPane : public GeneralPreferencesSubPane
{
public:
    explicit LoggingSubPane(GeneralPreferencesPane* pane)
        : GeneralPreferencesSubPane(pane), m_logWindow(keyedControl<QCheckBox>("ENABLE LOG WINDOW", this)),
          m_extraLogging(keyedControl<QCheckBox>("ENABLE EXTRA LOGGING", this)),
          m_inkBookCorruption(keyedControl<QCheckBox>("LOG INK BOOK CORRUPTION", this))
    {
        auto* form = new QFormLayout(this);
        for (QCheckBox* box : {m_logWindow, m_extraLogging, m_inkBookCorruption})
            form->addRow(QString(), box);
    }
    void load() override
    {
        const GeneralPreferences* prefs = GeneralPreferences::instance();
        m_extraLogging->setChecked(prefs->enableExtraLogging());
        m_logWindow->setChecked(prefs->enableLogWindow());
        m_inkBookCorruption->setChecked(prefs->detectInkBookCorruption());
    }
    void save() override
    {
        GeneralPreferences* prefs = GeneralPreferences::instance();
        setExtraLogging(m_extraLogging->isChecked());
        if (m_logWindow->isChecked() != prefs->enableLogWindow()) {
            prefs->setEnableLogWindow(m_logWindow->isChecked());
            QMessageBox::information(
                this, translateToQString("CHROMAPLAN"),
                translateToQString("ENABLING OR DISABLING THE LOG WINDOW WILL TAKE EFFECT THE NEXT TIME THE "
                                   "APPLICATION IS STARTED."),
                QMessageBox::Ok);
        }
        prefs->setDetectInkBookCorruption(m_inkBookCorruption->isChecked());
    }

private:
    QCheckBox* m_logWindow;
    QCheckBox* m_extraLogging;
    QCheckBox* m_inkBookCorruption;
};

class StartupSubPane : public GeneralPreferencesSubPane
{
public:
    explicit StartupSubPane(GeneralPreferencesPane* pane)
        : GeneralPreferencesSubPane(pane),
          m_maximized(keyedControl<QCheckBox>("ALWAYS MAXIMIZE THE APPLICATION WINDOW ON START UP", this))
    {
        auto* form = new QFormLayout(this);
        form->addRow(QString(), m_maximized);
    }
    void load() override { m_maximized->setChecked(GeneralPreferences::instance()->startUpMaximized()); }
    void save() override { GeneralPreferences::instance()->setStartUpMaximized(m_maximized->isChecked()); }

private:
    QCheckBox* m_maximized;
};

} // namespace

GeneralPreferencesSubPane::GeneralPreferencesSubPane(GeneralPreferencesPane* pane) : QWidget(nullptr), m_pane(pane) {}

GeneralPreferencesSubPane::~GeneralPreferencesSubPane() = default;

std::string GeneralPreferencesSubPane::currentComboText(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? std::string() : utf8(combo->currentText());
}

GeneralPreferencesPane::GeneralPreferencesPane(PreferencesDialog* dialog)
    : PreferencesPane(dialog, translateToQString("GENERAL"), GeneralPaneId, QPixmap(":/ToolIconGeneral.png")),
      m_sideList(nullptr), m_model(new DefaultSourceListModel), m_stack(new QStackedWidget(this))
{
    auto* leftColumn = new QWidget(this);
    setBackgroundColor(leftColumn, Qt::white);
    leftColumn->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    m_sideList = new SourceListView(leftColumn, QString(), false);
    m_sideList->setBackgroundColor(Qt::white);
    m_sideList->setModel(m_model);
    auto* leftLayout = new QVBoxLayout(leftColumn);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_sideList);
    leftLayout->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leftColumn);
    layout->addWidget(new LineWidget(this, Qt::Vertical));
    layout->addWidget(m_stack, 1);

    addSubPane(translateToQString("DEFAULT FORMULAS"), new DeltaEFormulaSubPane(this));
    addSubPane(translateToQString("MONITOR"), new MonitorSubPane(this));
    addSubPane(translateToQString("TEST CHARTS"), new TestChartsSubPane(this));
    addSubPane(translateToQString("CHECK AND RECALIBRATE"), new CheckAndRecalibrateSubPane(this));
    addSubPane(translateToQString("REFINE INKS"),
               new RefineTolerancesSubPane(this, "REFINE INKS", &GeneralPreferences::riOutOfGamutDeltaE,
                                           &GeneralPreferences::setRiOutOfGamutDeltaE,
                                           &GeneralPreferences::riOnTargetDeltaE,
                                           &GeneralPreferences::setRiOnTargetDeltaE));
    addSubPane(translateToQString("REFINE SPOT COLORS"),
               new RefineTolerancesSubPane(this, "REFINE SPOT COLORS", &GeneralPreferences::rscOutOfGamutDeltaE,
                                           &GeneralPreferences::setRscOutOfGamutDeltaE,
                                           &GeneralPreferences::rscOnTargetDeltaE,
                                           &GeneralPreferences::setRscOnTargetDeltaE));
    addSubPane(translateToQString("PREFERRED INK BOOK"), new PreferredInkBookSubPane(this));
    addSubPane(translateToQString("LOGGING"), new LoggingSubPane(this));
    addSubPane(translateToQString("START UP"), new StartupSubPane(this));
    m_sideList->fitWidthToContents();

    QItemSelectionModel* selection = m_sideList->itemView()->selectionModel();
    selection->select(m_sideList->itemView()->model()->index(0, 0),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sigfwd::connect(selection, &QItemSelectionModel::selectionChanged, this,
                    [this](const QItemSelection& selected, const QItemSelection& deselected) {
                        onSelectionChanged(selected, deselected);
                    });
}

GeneralPreferencesPane::~GeneralPreferencesPane() = default;

void GeneralPreferencesPane::addSubPane(const QString& title, GeneralPreferencesSubPane* subPane)
{
    m_model->appendItem(title);
    m_subPanes.push_back(subPane);
    m_stack->addWidget(subPane);
}

void GeneralPreferencesPane::onSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const QModelIndexList rows = m_sideList->itemView()->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return;
    const int row = rows.front().row();
    if (row >= 0 && row < static_cast<int>(m_subPanes.size()))
        m_stack->setCurrentWidget(m_subPanes[static_cast<std::size_t>(row)]);
}

void GeneralPreferencesPane::load()
{
    for (GeneralPreferencesSubPane* subPane : m_subPanes)
        subPane->load();
}

void GeneralPreferencesPane::save()
{
    for (GeneralPreferencesSubPane* subPane : m_subPanes)
        subPane->save();
    GeneralPreferences::save();
}
