// The new-ink-limitation-set flow and its wizard.
#include "InkLimitations/NewInkLimitationSet.h"

#include "InkLimitations/ConfigurationChooser.h"

#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueInkCapShared/InkLimitSets.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkLimitationModel.h"
#include "Models/InkLimitationsModel.h"
#include "View/NameRules.h"
#include "View/SelectAssociateColorObjectDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/NumberEntry.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QWizardPage>

#include <exception>
#include <functional>
#include <utility>

namespace {

// In percent. It must lie inside the 100 to 400 range given to the spin box below, since QSpinBox
// moves a value outside its range to the nearest end.
constexpr int kDefaultTotal = 300;

// The page that names the set and its total limit; the name passes the
// rules before the wizard may finish. It asks its run only whether the set
// is made, so it knows nothing of the wizard that holds it.
class InkLimitationNamePage : public QWizardPage
{
public:
    // The page only borrows the name edit. The callable reaches into the wizard, so the page must
    // not outlive it; being added to the wizard as a page sees to that.
    InkLimitationNamePage(std::function<bool()> setMade, QLineEdit* name) : m_setMade(std::move(setMade)), m_name(name)
    {}
    // Once the set is made its name is no longer free, and no longer asked.
    bool validatePage() override
    {
        // The order matters: once the set is made, the first half answers and the name rules are
        // not run, so the set's own name cannot be refused as taken. A result of 0 from the rules
        // means the name may be used.
        return m_setMade()
               || checkInkLimitationName(this, m_name->text().toStdString(), false, std::string(), QString()) == 0;
    }

private:
    std::function<bool()> m_setMade;
    QLineEdit* m_name;
};

} // namespace

// The two edits are created without a parent. The form layout gives them to the page and addPage()
// gives the page to the wizard, so Qt deletes them all and nothing here may delete them by hand.
InkLimitationWizard::InkLimitationWizard(QWidget* parent, int inkSet)
    : WizardWithHistory(parent), m_inkSet(inkSet), m_name(new QLineEdit), m_total(new WholeNumberSpinBox)
{
    setDefaultSize(QSize(1024, 768), 0);
    setWindowTitle(translateToQString("CREATE INK LIMITATION"));
    // The lambda reads m_inkLimitation each time it is called, so the page sees the set as soon as
    // makeInkLimitation() has stored it.
    auto* page = new InkLimitationNamePage([this] { return bool(m_inkLimitation); }, m_name);
    page->setTitle(translateToQString("CREATE INK LIMITATION"));
    m_name->setObjectName(QStringLiteral("INK LIMITATION NAME"));
    // The suggestion is worked out once, when the wizard opens; the name in the edit is still
    // checked when the user finishes.
    m_name->setText(QString::fromStdString(makeUniqueInkLimitationName("Ink Limitation")));
    m_total->setObjectName(QStringLiteral("TOTAL INK LIMIT"));
    // The range has to come before the value. A QSpinBox starts with 0 to 99, so setting 300 first
    // would store 99, which the new range would then raise to 100.
    m_total->setRange(100, 400);
    m_total->setValue(kDefaultTotal);
    m_total->setSuffix(QStringLiteral(" %"));
    auto* form = new QFormLayout(page);
    form->addRow(translateToQString("NAME (LOWERCASE)"), m_name);
    form->addRow(translateToQString("TOTAL INK LIMIT"), m_total);
    addPage(page);
}

InkLimitationWizard::~InkLimitationWizard() = default;

// Accepting makes the set before the dialog closes, so a refused name or a failed creation returns
// early and leaves the wizard open for another try. With "Limit 300" present, finishing as "limit
// 300" stops at validatePage() and creates nothing. A set already made is not made again, and any
// result other than Accepted goes straight to the base class.
void InkLimitationWizard::done(int result)
{
    if (result == QDialog::Accepted && !m_inkLimitation
        && (!currentPage() || !currentPage()->validatePage() || !makeInkLimitation()))
        return;
    WizardWithHistory::done(result);
}

// QDialog::reject() calls the virtual done() with Rejected, so cancelling still passes through the
// override above and on to WizardWithHistory::done().
void InkLimitationWizard::reject() { QDialog::reject(); }

// Success is judged by the model object, not by the library's code alone: no library, no database,
// a non-zero result and a refresh that finds nothing all end in the same message. The name is
// expected to have passed the page's rules already, as done() ensures.
bool InkLimitationWizard::makeInkLimitation()
{
    const std::string name = m_name->text().toStdString();
    const TCMSLibraryPtr library = ColorLibraryContext::instance().library();
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    // The conditions run left to right, so the library is called only when both it and the
    // database are there. The refresh follows the creation because the model can only pick up a
    // set that exists.
    if (library && database
        && TCMSIL_InkLimitCreate(library, name.c_str(), m_inkSet, static_cast<double>(m_total->value())) == 0)
        m_inkLimitation = database->inkLimitations()->refreshInkLimitation(name);
    if (m_inkLimitation)
        return true;
    QMessageBox::warning(this, translateToQString("CREATE INK LIMITATION"),
                         translateToQString("THE INK LIMITATION SET COULD NOT BE CREATED."));
    return false;
}

namespace {

// Being a static inside a function, the factory is constructed on first use, so a registration
// made while other static objects are being initialised still finds it ready. It stays empty until
// something is registered.
InkLimitationConfigurationChooserFactory& configurationChooserFactory()
{
    static InkLimitationConfigurationChooserFactory factory;
    return factory;
}

} // namespace

// A later registration replaces the earlier one, and an empty factory brings back the built-in
// dialog below.
void registerInkLimitationConfigurationChooserFactory(const InkLimitationConfigurationChooserFactory& factory)
{
    configurationChooserFactory() = factory;
}

std::unique_ptr<SelectAssociateColorObjectDialog>
createInkLimitationConfigurationChooser(const SelectAssociateColorObjectDialog::Filter& filter,
                                        const QString& noMatchText, QWidget* parent)
{
    if (const InkLimitationConfigurationChooserFactory& factory = configurationChooserFactory())
        return factory(filter, noMatchText, parent);
    auto dialog = std::make_unique<SelectAssociateColorObjectDialog>(parent);
    // Without a database the dialog is still returned, only without its choice of press.
    if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
        dialog->setGroupChoice(database->digitalPresses(), translateToQString("DIGITAL PRESS:"),
                               translateToQString("CONFIGURATION:"));
    dialog->setFilterOption(filter, QString(), true, noMatchText, false, QString());
    return dialog;
}

boost::shared_ptr<DigitalPressCalibrationModel> chooseInkLimitationConfiguration(QWidget* parent)
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (!database)
        return {};
    const std::unique_ptr<SelectAssociateColorObjectDialog> dialog = createInkLimitationConfigurationChooser(
        [](const boost::shared_ptr<ColorObjectModel>& object) {
            // An object of another kind, or a configuration without a press, gives null here and
            // is filtered out instead of being dereferenced.
            const auto configuration = boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(object);
            const auto press = configuration ? configuration->press() : boost::shared_ptr<DigitalPressModel>();
            return press && press->supportsInkLimitation();
        },
        translateToQString("THIS PRESS DOES NOT SUPPORT INK LIMITATIONS."), parent);
    dialog->setMessageText(
        translateToQString("SELECT A DIGITAL PRESS CONFIGURATION TO SET THE INK LIMITATION SET FOR:"));
    const boost::shared_ptr<DigitalPressesModel> presses = database->digitalPresses();
    // press(0) is asked for only when there is a press; with none, the dialog opens without a
    // preselection.
    if (presses->numChildren() > 0) {
        const DigitalPressModelPtr first = presses->press(0);
        dialog->setCurrentAssociate(first);
        dialog->setPreferredAssociate(first->currentCalibration());
    }
    // A cancelled dialog gives a null object, which the cast passes on as null.
    return boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(dialog->execForSelection());
}

boost::shared_ptr<InkLimitationModel>
createInkLimitationSet(QWidget* parent, boost::shared_ptr<DigitalPressCalibrationModel> configuration)
{
    if (!configuration)
        configuration = chooseInkLimitationConfiguration(parent);
    if (!configuration)
        return {};
    InkLimitationWizard wizard(parent, configuration->inkSet());
    wizard.exec();
    // The wizard is asked for its set instead of trusting the result of exec(). The shared pointer
    // keeps the model alive after the wizard has gone.
    const boost::shared_ptr<InkLimitationModel> made = wizard.inkLimitation();
    if (!made)
        return {};
    // An exception would end the program from the action's slot.
    try {
        configuration->setInkLimitationName(made->name());
    } catch (const std::exception& e) {
        // Both names and the reason go into one arg() call, which replaces all the places in a
        // single pass, so a name that itself contains "%2" is not filled in again.
        QMessageBox::warning(parent, QString(),
                             translateToQString("ERROR ASSIGNING INK LIMITATION '%1' TO CONFIGURATION '%2' (%3)")
                                 .arg(QString::fromStdString(made->name()),
                                      QString::fromStdString(configuration->name()), QString::fromUtf8(e.what())));
    }
    return made;
}
