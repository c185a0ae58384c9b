#include "WizardParts/InkConfirmationDialog.h"
#include "WizardParts/InkListModel.h"
#include "WizardParts/InksListWidget.h"
#include "WizardParts/SelectInksPage.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "Widgets/ListView.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/WarningWidget.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class SelectInksPageTest : public RefinementTest::RefinementModelTest
{
protected:
    // The page saves the job folder: keep the settings in the test's folder.
    void SetUp() override
    {
        RefinementModelTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(m_dir.string()));
    }
    // Runs handle on the next modal window that opens.
    static void onNextModal(std::function<void(QWidget*)> handle)
    {
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, handle] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                handle(modal);
            }
        });
        timer->start();
    }
    std::string writeJob(const std::string& name, const std::string& inks)
    {
        const auto path = m_dir / name;
        std::ofstream(path) << "CGATS.17\n" << inks;
        return path.string();
    }
    static std::vector<std::string> names(const SelectInksPage::InkList& inks)
    {
        std::vector<std::string> out;
        for (const auto& i : inks)
            out.push_back(i->inkName());
        return out;
    }
    static QString warningText(SelectInksPage& page)
    {
        for (auto* widget : page.findChildren<QWidget*>())
            if (auto* warning = dynamic_cast<WarningWidget*>(widget))
                return warning->label()->text();
        return {};
    }
    static QString labelTexts(QWidget* widget)
    {
        QStringList texts;
        for (auto* label : widget->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(QLatin1Char('|'));
    }
};

TEST_F(SelectInksPageTest, ReadOnlyListHidesTheButtonsAndMinusFollowsTheSelection)
{
    SelectInksPage page;
    page.show();
    page.setAddFromFileButton(true, QStringLiteral("FROM FILE"));
    EXPECT_EQ(page.addFromFileButton()->text(), QStringLiteral("FROM FILE"));
    EXPECT_TRUE(page.findChild<ListView*>(QStringLiteral("SPOT COLORS LIST VIEW")));
    page.setInks({ink("Sky Blue"), ink("Leaf")}, false);
    EXPECT_FALSE(page.plusMinusButton()->isVisible());
    EXPECT_FALSE(page.addFromFileButton()->isVisible());

    page.setInks({ink("Sky Blue"), ink("Leaf")}, true);
    EXPECT_TRUE(page.plusMinusButton()->isVisible());
    EXPECT_TRUE(page.addFromFileButton()->isVisible());
    auto* minus = page.plusMinusButton()->buttonAt(1);
    EXPECT_FALSE(minus->isEnabled());
    page.listView()->selectRow(0);
    EXPECT_TRUE(minus->isEnabled());
    page.removeSelectedInks();
    EXPECT_EQ(page.inks().size(), 1u);
    EXPECT_FALSE(minus->isEnabled());
}

TEST_F(SelectInksPageTest, InksKeepTheirAddedOrderAndNextNeedsOne)
{
    SelectInksPage page;
    page.initializePage();
    EXPECT_FALSE(page.validatePage());
    EXPECT_EQ(warningText(page), QStringLiteral("NO INKS WERE SELECTED."));
    EXPECT_TRUE(page.hasWarning());
    // The view sorts by name; the page answers in the order of adding.
    page.setInks({ink("Sky Blue"), ink("Leaf"), ink("Deep Red")}, true);
    EXPECT_EQ(names(page.inks()), (std::vector<std::string>{"Sky Blue", "Leaf", "Deep Red"}));
    EXPECT_TRUE(page.validatePage());
    EXPECT_FALSE(page.hasWarning());
}

TEST_F(SelectInksPageTest, SelectorOffersNeitherListedNorFilteredInks)
{
    SelectInksPage page;
    page.setInks({ink("Leaf")}, true);
    page.setWarning(QStringLiteral("OLD"));
    ColorObjectItemFilter seen;
    QString message;
    onNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(modal);
        if (dialog) {
            seen = dialog->itemFilter();
            message = dialog->messageLabel()->text();
        }
        modal->close();
    });
    page.addInks();
    ASSERT_TRUE(seen);
    EXPECT_EQ(message, QStringLiteral("SELECT THE INKS TO ADD:"));
    EXPECT_TRUE(seen(ink("Leaf")));      // shown disabled
    EXPECT_FALSE(seen(ink("Sky Blue"))); // an empty ink filter rejects nothing
    // The list has a row, so the warning goes even though nothing was chosen.
    EXPECT_FALSE(page.hasWarning());

    page.setInkFilter([](const boost::shared_ptr<ColorObjectModel>& m) { return m->name() != "Deep Red"; });
    onNextModal([&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(modal))
            seen = dialog->itemFilter();
        modal->close();
    });
    page.addInks();
    EXPECT_TRUE(seen(ink("Deep Red")));
    EXPECT_FALSE(seen(ink("Sky Blue")));
    EXPECT_EQ(page.inks().size(), 1u);
}

TEST_F(SelectInksPageTest, InksFromSeveralJobsAreConfirmedOnceEachAndKnownOnesSkipped)
{
    const std::string a = writeJob("a.txt", "NUMBER_OF_INKS 2\nINK_1_NAME \"x\"\nINK_1_BOOK \"Spot\"\n"
                                            "INK_1_INK \"Deep Red\"\nINK_2_NAME \"y\"\nINK_2_BOOK \"Spot\"\n"
                                            "INK_2_INK \"Leaf\"\n");
    const std::string b =
        writeJob("b.txt", "NUMBER_OF_INKS 1\nINK_1_NAME \"x\"\nINK_1_BOOK \"Spot\"\nINK_1_INK \"Deep Red\"\n");
    SelectInksPage page;
    page.setInks({ink("Leaf")}, true);
    page.setWarning(QStringLiteral("STAYS"));
    page.setFileChooser([&](QWidget*, const QString& caption, const QString&, const QString& filter) {
        EXPECT_EQ(caption, QStringLiteral("ADD INKS FROM A PDF FILE"));
        EXPECT_EQ(filter, QStringLiteral("PDF FILES (*.pdf)"));
        return QStringList{QString::fromStdString(a), QString::fromStdString(b)};
    });
    int rows = -1;
    QString labels;
    onNextModal([&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<InkConfirmationDialog*>(modal)) {
            rows = dialog->inksList()->listModel()->rowCount();
            labels = labelTexts(dialog);
            dialog->accept();
        } else {
            modal->close();
        }
    });
    page.addInksFromFiles();
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(labels.contains(QStringLiteral("THE FOLLOWING INKS WERE FOUND IN THE JOB:")));
    EXPECT_EQ(names(page.inks()), (std::vector<std::string>{"Leaf", "Deep Red"}));
    EXPECT_TRUE(page.hasWarning());
    EXPECT_EQ(GeneralPreferences::instance()->jobFolderPath(), m_dir.string());
}

TEST_F(SelectInksPageTest, UnreadableOrEmptyJobsWarnAndAddNothing)
{
    const std::string empty = writeJob("empty.txt", "NUMBER_OF_INKS 0\n");
    const std::string good =
        writeJob("good.txt", "NUMBER_OF_INKS 1\nINK_1_NAME \"x\"\nINK_1_BOOK \"Spot\"\nINK_1_INK \"Leaf\"\n");
    // clang-format off
    const struct { std::vector<std::string> files; const char* text; } cases[] = {
        {{good, (m_dir / "missing.txt").string()}, "THERE WAS AN ERROR RETRIEVING INKS FROM THE JOB."},
        {{empty},                                  "THERE WERE NO SPOT COLORS FOUND IN THE PDF FILE."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SelectInksPage page;
        page.setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            QStringList files;
            for (const auto& f : c.files)
                files << QString::fromStdString(f);
            return files;
        });
        QString text, title;
        onNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
                title = box->windowTitle();
            }
            modal->close();
        });
        page.addInksFromFiles();
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(title, QStringLiteral("CHROMAPLAN"));
        EXPECT_TRUE(page.inks().empty());
    }
}

TEST_F(SelectInksPageTest, ContainsInkComparesNameAndBookWithoutCase)
{
    SelectInksPage page;
    page.setInks({ink("Leaf")}, true);
    EXPECT_TRUE(page.containsInk(ink("Leaf")));
    EXPECT_FALSE(page.containsInk(ink("Sky Blue")));
    // Another book's ink of the same name is another ink.
    EXPECT_FALSE(page.containsInk(missingInkModel("Other", "LEAF")));
}

} // namespace
