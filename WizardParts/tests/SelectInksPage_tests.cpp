/*
 * Tests the wizard page that collects inks, both from the selector dialog and from job files. Job
 * files are written into the test's folder and handed over through a replaced file chooser. The
 * dialogs that open are modal and block the call, so a handler is set up with onNextModal first,
 * and it inspects and closes the window from inside the dialog's event loop. What the handler saw
 * is kept in local variables and checked after the call returns, together with the page's inks,
 * warning and keyboard focus.
 */
#include "WizardParts/InkConfirmationDialog.h"
#include "WizardParts/InkListModel.h"
#include "WizardParts/InksListWidget.h"
#include "WizardParts/SelectInksPage.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "AppServices/TextLookup.h"
#include "Models/ModelTexts.h"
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
#include <QWizard>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Adds job writers, a handler for modal windows and text readers to the shared colour settings.
// Its names() hides the base class's function of that name and expects a list without null inks.
class SelectInksPageTest : public RefinementTest::RefinementModelTest
{
protected:
    // The page saves the job folder: keep the settings in the test's folder.
    void SetUp() override
    {
        // The base goes first: it writes the strategies and builds the colour database in which
        // ink() looks up the inks.
        RefinementModelTest::SetUp();
        // setPath affects QSettings objects created later, so it has to run before a test makes a
        // page.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(m_dir.string()));
    }
    // Runs handle on the next modal window that opens.
    static void onNextModal(std::function<void(QWidget*)> handle)
    {
        // Call this before the statement that opens the window, since that statement blocks. The
        // timer polls every 10 ms, and the window's own event loop keeps it running. The handler
        // has to close the window, or the blocked call never returns. The application owns the
        // timer in case no window opens.
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        // timer and handle are captured by value because the lambda runs after this function has
        // returned.
        QObject::connect(timer, &QTimer::timeout, [timer, handle] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Stopped before handle runs: if handle enters another event loop, a further tick
                // would call it again. deleteLater is used because the timer is still emitting its
                // signal here.
                timer->stop();
                timer->deleteLater();
                handle(modal);
            }
        });
        timer->start();
    }
    // A PDF job of one page whose resources name the colour spaces given
    // (PDF objects as text), with its cross-reference table.
    std::string writePdfJob(const std::string& name, const std::vector<std::string>& spaces)
    {
        // The spaces become entries CS0, CS1 and so on of the page's ColorSpace dictionary, in the
        // order given.
        std::string names;
        for (std::size_t i = 0; i < spaces.size(); ++i)
            names += "/CS" + std::to_string(i) + " " + spaces[i] + " ";
        // The references inside the texts rely on this order: object 1 is the catalog, 2 the page
        // tree, 3 the page.
        const std::string objects[] = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ColorSpace << " + names + ">> >> >>",
        };
        std::string pdf = "%PDF-1.4\n";
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < std::size(objects); ++i) {
            // The offset is taken before the object is appended, so it points at the object's
            // first byte. The header line is 9 bytes long, so object 1 starts at 9.
            offsets.push_back(pdf.size());
            pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const std::size_t xref = pdf.size();
        // The 4 counts the free entry 0 plus the three objects, and /Size in the trailer repeats
        // it. A further object needs both numbers raised.
        pdf += "xref\n0 4\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) {
            // A cross-reference entry is exactly 20 bytes, for object 1 "0000000009 00000 n " and
            // a line feed. With the terminating zero that makes 21, which fits into 24.
            char entry[24];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            pdf += entry;
        }
        pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        const auto path = m_dir / name;
        // Binary mode keeps line feeds as they are; a translation to two characters would shift
        // the recorded offsets. The temporary stream is closed at the end of the statement, so the
        // file is complete when the path is returned.
        std::ofstream(path, std::ios::binary) << pdf;
        return path.string();
    }
    // Writes a plain text job. Its INK_n_BOOK and INK_n_INK lines name the book and the ink, while
    // the INK_n_NAME given by the tests is a mere "x" or "y".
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
    // Gives the text of the first warning widget found below the page, or an empty string if there
    // is none.
    static QString warningText(SelectInksPage& page)
    {
        for (auto* widget : page.findChildren<QWidget*>())
            if (auto* warning = dynamic_cast<WarningWidget*>(widget))
                return warning->label()->text();
        return {};
    }
    // Joins the label texts with a bar, so that one contains() call can search the whole dialog.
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
    // isVisible() is false for the children of a window that is not shown, so without this the
    // checks for visible buttons further down would fail.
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
    // Button 1 of the pair is the minus; it starts disabled because no row is selected yet.
    auto* minus = page.plusMinusButton()->buttonAt(1);
    EXPECT_FALSE(minus->isEnabled());
    page.listView()->selectRow(0);
    EXPECT_TRUE(minus->isEnabled());
    page.removeSelectedInks();
    // Just the number is checked: row 0 of the sorted view need not be the ink that was added
    // first.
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
    // The names are added in reverse alphabetical order, so a list that took over the view's
    // sorting would come out differently.
    EXPECT_EQ(names(page.inks()), (std::vector<std::string>{"Sky Blue", "Leaf", "Deep Red"}));
    EXPECT_TRUE(page.validatePage());
    EXPECT_FALSE(page.hasWarning());
}

TEST_F(SelectInksPageTest, SelectorOffersNeitherListedNorFilteredInks)
{
    SelectInksPage page;
    page.setInks({ink("Leaf")}, true);
    page.setWarning(QStringLiteral("OLD"));
    // The handler copies the filter out of the dialog, which is closed by the time the filter is
    // called below. True from this filter means that the ink cannot be chosen.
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
    // Stops here if the expected dialog never came, since seen would still be empty and could not
    // be called.
    ASSERT_TRUE(seen);
    EXPECT_EQ(message, QStringLiteral("SELECT THE INKS TO ADD:"));
    EXPECT_TRUE(seen(ink("Leaf")));      // shown disabled
    EXPECT_FALSE(seen(ink("Sky Blue"))); // an empty ink filter rejects nothing
    // The list has a row, so the warning goes even though nothing was chosen.
    EXPECT_FALSE(page.hasWarning());

    // The ink filter has the opposite sense to the item filter: it returns true for inks to
    // accept. Refusing Deep Red here must make the item filter return true for it.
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
    // Takes the place of the file dialog. The caption and the name filter are merely passed to it,
    // which is why it can answer with text files.
    page.setFileChooser([&](QWidget*, const QString& caption, const QString&, const QString& filter) {
        EXPECT_EQ(caption, QStringLiteral("ADD INKS FROM A PDF FILE"));
        EXPECT_EQ(filter, QStringLiteral("PDF FILES (*.pdf)"));
        return QStringList{QString::fromStdString(a), QString::fromStdString(b)};
    });
    // Starts at -1 so that a confirmation that never opened cannot pass for one with a row count.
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
    // The two jobs name three inks, Deep Red twice, which leaves two rows. Leaf is one of them
    // although the page lists it already; it is left out when the inks are added, so the page ends
    // with Leaf and Deep Red.
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(labels.contains(QStringLiteral("THE FOLLOWING INKS WERE FOUND IN THE JOB:")));
    EXPECT_EQ(names(page.inks()), (std::vector<std::string>{"Leaf", "Deep Red"}));
    // Unlike addInks(), this way of adding leaves an existing warning in place.
    EXPECT_TRUE(page.hasWarning());
    EXPECT_EQ(GeneralPreferences::instance()->jobFolderPath(), m_dir.string());
}

// The road of a real job: its spot inks are looked up in the books, and
// what the confirmation says it will not add (an ink of the strategy's
// output, an ink no book knows) stays out of the list.
TEST_F(SelectInksPageTest, APdfJobAddsItsBookInksAndNotWhatTheConfirmationLeavesOut)
{
    // #20 is the PDF escape for a space, so Deep#20Red is the ink Deep Red. The last space names
    // just process colours and None, and so must not produce a row.
    const std::string job = writePdfJob(
        "job.pdf", {"[/Separation /Leaf /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C1 [0.6 0 1 0] /N 1 >>]",
                    "[/Separation /Deep#20Red /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C1 [0 1 1 0] /N 1 >>]",
                    "[/Separation /Bare#20Varnish /DeviceGray << /FunctionType 4 /Domain [0 1] /Range [0 1] >>]",
                    "[/Separation /Job#20Green /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C1 [1 0 1 0] /N 1 >>]",
                    "[/DeviceN [/Cyan /Magenta /Yellow /Black /None] /DeviceCMYK << /FunctionType 4 >>]"});
    SelectInksPage page;
    page.setInks({}, true);
    // Deep Red is in the book but excluded, so it has to be shown disabled; Leaf stays the one ink
    // to be added.
    page.setExcludedInks({ink("Deep Red")});
    page.setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
        return QStringList{QString::fromStdString(job)};
    });
    std::vector<std::string> shown;
    QString labels;
    onNextModal([&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<InkConfirmationDialog*>(modal)) {
            const auto* model = dialog->inksList()->listModel().get();
            // Each row is flattened to "name | book", with " | disabled" appended when it cannot
            // be selected, so one comparison covers text, state and order.
            for (int row = 0; row < model->rowCount(); ++row)
                shown.push_back(model->index(row, 0).data().toString().toStdString() + " | "
                                + model->index(row, 1).data().toString().toStdString()
                                + ((model->flags(model->index(row, 0)) & Qt::ItemIsSelectable) ? "" : " | disabled"));
            labels = labelTexts(dialog);
            // The object name has to match the dialog's letter for letter, since findChild gives
            // null for another spelling.
            dialog->findChild<QPushButton*>(QStringLiteral("OK BUTTON INK FROM JOB CONIRMATION DIALOG"))->click();
        } else {
            modal->close();
        }
    });
    page.addInksFromFiles();
    EXPECT_EQ(shown, (std::vector<std::string>{"Leaf | " + ink("Leaf")->bookDisplayName(),
                                               "Deep Red | " + ink("Deep Red")->bookDisplayName() + " | disabled",
                                               "Bare Varnish | <unknown> | disabled",
                                               "Job Green | " + localizeKey("<UNREGISTERED>") + " | disabled"}));
    EXPECT_TRUE(labels.contains(
        QStringLiteral("UNREGISTERED INKS OR INKS THAT ARE PART OF THE OUTPUT OF THE STRATEGY WILL NOT BE ADDED.")))
        << labels.toStdString();
    EXPECT_EQ(names(page.inks()), std::vector<std::string>{"Leaf"});
}

TEST_F(SelectInksPageTest, BackFromAddingInksOfAJobReturnGoesOn)
{
    // After the confirmation the keyboard stands on Next, so that Return goes
    // on instead of opening the file chooser again; a job that adds nothing
    // leaves the keyboard where it was.
    const std::string job = writePdfJob(
        "next.pdf", {"[/Separation /Leaf /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C1 [0.6 0 1 0] /N 1 >>]"});
    QWizard wizard;
    auto* page = new SelectInksPage;
    wizard.addPage(page);
    // The second page gives the first one somewhere to go; a wizard with a single page would offer
    // Finish instead of Next.
    wizard.addPage(new QWizardPage);
    page->setInks({}, true);
    page->setAddFromFileButton(true, QStringLiteral("Add from a job"));
    page->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
        return QStringList{QString::fromStdString(job)};
    });
    wizard.show();
    QPushButton* fileButton = nullptr;
    for (auto* button : page->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Add from a job"))
            fileButton = button;
    ASSERT_TRUE(fileButton);
    // The keyboard starts on the file button, so finding it on Next later proves that the page
    // moved it.
    fileButton->setFocus();
    onNextModal([&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<InkConfirmationDialog*>(modal))
            dialog->findChild<QPushButton*>(QStringLiteral("OK BUTTON INK FROM JOB CONIRMATION DIALOG"))->click();
        else
            modal->close();
    });
    page->addInksFromFiles();
    ASSERT_EQ(names(page->inks()), std::vector<std::string>{"Leaf"});
    EXPECT_EQ(wizard.focusWidget(), wizard.button(QWizard::NextButton));

    // Back to the file button, because the first round left the keyboard on Next. The same job now
    // adds nothing, so the focus must stay here.
    fileButton->setFocus();
    onNextModal([&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<InkConfirmationDialog*>(modal))
            dialog->findChild<QPushButton*>(QStringLiteral("OK BUTTON INK FROM JOB CONIRMATION DIALOG"))->click();
        else
            modal->close();
    });
    page->addInksFromFiles();
    EXPECT_EQ(names(page->inks()), std::vector<std::string>{"Leaf"}) << "the job's one ink is listed already";
    EXPECT_EQ(wizard.focusWidget(), fileButton);
}

TEST_F(SelectInksPageTest, UnreadableOrEmptyJobsWarnAndAddNothing)
{
    const std::string empty = writeJob("empty.txt", "NUMBER_OF_INKS 0\n");
    const std::string good =
        writeJob("good.txt", "NUMBER_OF_INKS 1\nINK_1_NAME \"x\"\nINK_1_BOOK \"Spot\"\nINK_1_INK \"Leaf\"\n");
    // Black is a process colour even when written as a separation, so this job counts as one
    // without spot inks.
    const std::string processOnly =
        writePdfJob("process.pdf", {"[/Separation /Black /DeviceGray << /FunctionType 4 >>]", "/DeviceCMYK"});
    std::string truncated = writePdfJob("truncated.pdf", {"[/Separation /Leaf /DeviceGray << /FunctionType 4 >>]"});
    // Half the length ends inside the page object, so the cross-reference table and the trailer
    // are gone.
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) / 2);
    // Read only in part (a space nested past the parser's bound) or naming
    // an ink with a line end: refused, never answered as inkless.
    std::string nestedSpace;
    // Each opening bracket gets its closing one in the second loop, so the text is balanced and
    // its depth of 100000 is the one thing wrong with it.
    for (int i = 0; i < 100000; ++i)
        nestedSpace += "[/Indexed ";
    nestedSpace += "[/Separation /Leaf /DeviceGray << /FunctionType 4 >>]";
    for (int i = 0; i < 100000; ++i)
        nestedSpace += " 0 <00>]";
    const std::string nested = writePdfJob("nested.pdf", {nestedSpace});
    const std::string lineEnd =
        writePdfJob("line-end.pdf", {"[/Separation /Le#0Aaf /DeviceGray << /FunctionType 4 >>]"});
    // C2 85 is the UTF-8 form of the control character U+0085, next line. It takes two bytes, so a
    // check for control characters below 0x20 alone would miss it.
    const std::string nextLine =
        writePdfJob("next-line.pdf", {"[/Separation /Le#C2#85af /DeviceGray << /FunctionType 4 >>]"});
    // Under the box's text, the reason the file was refused, naming it.
    const std::string error = "THERE WAS AN ERROR RETRIEVING INKS FROM THE JOB.";
    // clang-format off
    const struct { std::vector<std::string> files; std::string text, reason; } cases[] = {
        {{good, (m_dir / "missing.txt").string()}, error, (m_dir / "missing.txt").string()},
        {{good, truncated},                        error, truncated + ": "},
        {{nested},                                 error, nested + ": the file is damaged: "},
        {{lineEnd},                                error, "line-end.pdf: an ink name holds a control character: Le\\x0Aaf"},
        {{nextLine},                               error, "next-line.pdf: an ink name holds a control character: Le\\xC2\\x85af"},
        {{processOnly},                            "THERE WERE NO SPOT COLORS FOUND IN THE PDF FILE.", ""},
        {{empty},                                  "THERE WERE NO SPOT COLORS FOUND IN THE PDF FILE.", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A new page for each case, so that no ink or warning carries over. The first two cases
        // pair a good job with a bad one: its Leaf must not be added either.
        SelectInksPage page;
        page.setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            QStringList files;
            for (const auto& f : c.files)
                files << QString::fromStdString(f);
            return files;
        });
        QString text, title, reason;
        // If another kind of window opened, text would stay empty and the comparison below would
        // fail; it is closed in either case so that the call returns.
        onNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
                title = box->windowTitle();
                reason = box->informativeText();
            }
            modal->close();
        });
        page.addInksFromFiles();
        EXPECT_EQ(text, QString::fromStdString(c.text));
        // A readable job without spot inks gets the plain message, while a refused file must also
        // give its reason.
        if (c.reason.empty())
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        else
            EXPECT_TRUE(reason.contains(QString::fromStdString(c.reason))) << reason.toStdString();
        EXPECT_EQ(title, QStringLiteral("CHROMAPLAN"));
        EXPECT_TRUE(page.inks().empty());
    }
}

TEST_F(SelectInksPageTest, ContainsInkComparesNameAndBookWithoutCase)
{
    SelectInksPage page;
    // Leaf comes from the book Spot. The last check asks for LEAF from the book Other, where a
    // comparison by name alone, ignoring case, would wrongly find a match.
    page.setInks({ink("Leaf")}, true);
    EXPECT_TRUE(page.containsInk(ink("Leaf")));
    EXPECT_FALSE(page.containsInk(ink("Sky Blue")));
    // Another book's ink of the same name is another ink.
    EXPECT_FALSE(page.containsInk(missingInkModel("Other", "LEAF")));
}

} // namespace
