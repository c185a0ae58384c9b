#include "Widgets/CAndRTolerancesWidgets.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/DensityFormulaComboBox.h"

#include "Imported/HueKernelShared/Spectrum.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/PopupMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace {

class FixedSizeWidget : public QWidget
{
public:
    FixedSizeWidget(QSize hint, QSize minimumHint) : m_hint(hint), m_minimumHint(minimumHint) {}
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_minimumHint; }

private:
    QSize m_hint, m_minimumHint;
};

TEST(EventSignaller, CallsBackOnlyForItsTypeAndItsParentAndNeverConsumes)
{
    QWidget watched, other;
    int calls = 0;
    EventSignaller* signaller = newEventSignaller(&watched, QEvent::EnabledChange, [&] { ++calls; });
    EXPECT_EQ(signaller->parent(), &watched);
    QEvent enabled(QEvent::EnabledChange), moved(QEvent::Move);
    EXPECT_FALSE(signaller->eventFilter(&watched, &enabled));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(signaller->eventFilter(&watched, &moved));
    EXPECT_FALSE(signaller->eventFilter(&other, &enabled));
    EXPECT_EQ(calls, 1);
    watched.setEnabled(false);
    EXPECT_EQ(calls, 2);

    QWidget quiet;
    EventSignaller* empty = newEventSignaller(&quiet, QEvent::EnabledChange, boost::function<void()>());
    EXPECT_FALSE(empty->eventFilter(&quiet, &enabled));
    quiet.setEnabled(false);
    EXPECT_FALSE(quiet.isEnabled());
}

TEST(ResizingStackedLayout, EmptyLayoutAsksForNothing)
{
    QWidget host;
    auto* layout = new ResizingStackedLayout(&host);
    EXPECT_TRUE(layout->followWidth());
    EXPECT_TRUE(layout->followHeight());
    EXPECT_EQ(layout->sizeHint(), QSize(0, 0));
    EXPECT_EQ(layout->minimumSize(), QSize(0, 0));
}

TEST(ResizingStackedLayout, FollowsTheCurrentPageInTheChosenDirections)
{
    QWidget host;
    auto* layout = new ResizingStackedLayout(&host);
    layout->addWidget(new FixedSizeWidget(QSize(100, 20), QSize(50, 10)));
    auto* tall = new FixedSizeWidget(QSize(40, 80), QSize(30, 60));
    layout->addWidget(tall);
    EXPECT_EQ(layout->sizeHint(), QSize(100, 20));
    EXPECT_EQ(layout->minimumSize(), QSize(50, 10));
    layout->setCurrentIndex(1);
    EXPECT_EQ(layout->sizeHint(), QSize(40, 80));
    EXPECT_EQ(layout->minimumSize(), QSize(30, 60));
    tall->setMinimumSize(45, 0);
    EXPECT_EQ(layout->sizeHint(), QSize(45, 80));

    layout->setFollowWidth(false);
    const int widest = layout->QStackedLayout::sizeHint().width();
    EXPECT_EQ(layout->sizeHint(), QSize(widest, 80));
    layout->setCurrentIndex(0);
    EXPECT_EQ(layout->sizeHint(), QSize(widest, 20));
    layout->setFollowHeight(false);
    EXPECT_EQ(layout->sizeHint(), layout->QStackedLayout::sizeHint());
}

TEST(StrutAndSpring, HintsAndPolicies)
{
    StrutWidget vertical(nullptr, Qt::Vertical, 12);
    EXPECT_EQ(vertical.sizeHint(), QSize(0, 12));
    EXPECT_EQ(vertical.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(vertical.sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    vertical.setLength(Qt::Horizontal, 7);
    EXPECT_EQ(vertical.sizeHint(), QSize(7, 0));
    StrutWidget both(nullptr, 20, 3);
    EXPECT_EQ(both.sizeHint(), QSize(20, 3));
    both.setSize(1, 2);
    EXPECT_EQ(both.sizeHint(), QSize(1, 2));

    SpringWidget free(nullptr);
    EXPECT_EQ(free.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(free.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    SpringWidget horizontal(nullptr, Qt::Horizontal);
    EXPECT_EQ(horizontal.maximumHeight(), 0);
    EXPECT_EQ(horizontal.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(horizontal.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    SpringWidget upright(nullptr, Qt::Vertical);
    EXPECT_EQ(upright.maximumWidth(), 0);
    EXPECT_EQ(upright.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(upright.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

TEST(PopupMenu, LeftClickOutsideClosesAfterTenMillisecondsOthersGoToTheMenu)
{
    PopupMenu menu;
    EXPECT_FALSE(menu.closedByOutsideClick());
    menu.addAction(QStringLiteral("One"));
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(menu.isVisible());
    const QPoint outside(-5, -5);
    QMouseEvent right(QEvent::MouseButtonPress, outside, menu.mapToGlobal(outside), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&menu, &right);
    EXPECT_TRUE(menu.closedByOutsideClick());
    EXPECT_EQ(menu.outsideButton(), int(Qt::RightButton));
    EXPECT_EQ(menu.outsidePos(), menu.mapToGlobal(outside));

    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(menu.isVisible());
    QMouseEvent left(QEvent::MouseButtonPress, outside, menu.mapToGlobal(outside), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&menu, &left);
    EXPECT_TRUE(menu.isVisible()); // closes a moment later, not at once
    EXPECT_EQ(menu.outsideButton(), int(Qt::LeftButton));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); }, 60000));
}

TEST(DeltaEFormulaComboBox, ListsTheFiveFormulasByNumber)
{
    DeltaEFormulaComboBox box;
    ASSERT_EQ(box.count(), 5);
    const char* names[] = {"CIELabDE", "DE94", "DE2000", "CMC11", "CMC21"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(box.itemText(i), QString::fromLatin1(names[i]));
        EXPECT_FALSE(box.itemData(i).isValid());
        EXPECT_TRUE(box.itemIcon(i).isNull());
    }
    EXPECT_TRUE(box.setCurrentFormula(2));
    EXPECT_EQ(box.currentFormula(), 2);
    EXPECT_FALSE(box.setCurrentFormula(5));
    EXPECT_FALSE(box.setCurrentFormula(-1));
    EXPECT_EQ(box.currentFormula(), 2);
    EXPECT_TRUE(box.setCurrentFormula(4));
    EXPECT_EQ(box.currentIndex(), 4);
    EXPECT_EQ(box.currentText(), QString("CMC21"));
}

template <typename Box>
class FormulaComboBoxes : public ::testing::Test
{};
using FormulaBoxTypes = ::testing::Types<DeltaEFormulaComboBox, DensityFormulaComboBox>;
TYPED_TEST_SUITE(FormulaComboBoxes, FormulaBoxTypes);

TYPED_TEST(FormulaComboBoxes, NoCurrentEntryReadsAsTheFirstFormula)
{
    TypeParam box;
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.currentFormula(), 0);
    EXPECT_TRUE(box.setCurrentFormula(3));
    EXPECT_EQ(box.currentFormula(), 3);
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.currentFormula(), 0);
    EXPECT_FALSE(box.setCurrentFormula(99));
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST(DensityFormulaComboBox, ShowsTheKernelDensityTableAsItStands)
{
    DensityFormulaComboBox box;
    ASSERT_EQ(box.count(), 4);
    const char* const* names = TSpectrum::GetDensityList();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box.itemText(i), QString::fromUtf8(names[i]));
        EXPECT_FALSE(box.itemData(i).isValid());
    }
    EXPECT_FALSE(box.setCurrentFormula(4));
    EXPECT_TRUE(box.setCurrentFormula(1));
    EXPECT_EQ(box.currentFormula(), 1);
}

CheckAndRecalibrateTolerances sampleTolerances()
{
    return CheckAndRecalibrateTolerances{2, 3.5, 2.5, true, 1.5, false, 5.25, true, 0.75, false, 2.5, true, 3.0, 7};
}

struct CyclesCase
{
    int stored, shown;
};

class ToleranceCycles : public ::testing::TestWithParam<CyclesCase>
{};

TEST_P(ToleranceCycles, CyclesAreKeptInTheSpinBoxRange)
{
    CheckAndRecalibrateTolerances t = sampleTolerances();
    t.maxNrInlineCycli = GetParam().stored;
    CAndRTolerancesWidget widget(t, nullptr, CAndRTolerancesWidget::ShowCycles);
    EXPECT_EQ(widget.tolerances().maxNrInlineCycli, GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, ToleranceCycles, ::testing::Values(
    CyclesCase{-1, 1}, CyclesCase{0, 1}, CyclesCase{1, 1}, CyclesCase{7, 7}, CyclesCase{100, 100},
    CyclesCase{101, 100}));
// clang-format on

TEST(CAndRTolerancesWidget, ReturnsEveryFieldAlsoFromHiddenWidgets)
{
    const CheckAndRecalibrateTolerances t = sampleTolerances();
    CAndRTolerancesWidget widget(t, nullptr, 0);
    widget.show();
    EXPECT_EQ(widget.tolerances(), t);
    // Neither the cycles row nor the relinearization box is shown.
    EXPECT_FALSE(widget.findChild<QSpinBox*>(QStringLiteral("MAXIMUM AMOUNT OF INLINE CYCLES:"))->isVisible());
    EXPECT_FALSE(widget.findChild<RelinearizationTolerancesGroupBox*>()->isVisible());

    CAndRTolerancesWidget full(t, nullptr, 3);
    full.show();
    EXPECT_TRUE(full.findChild<QSpinBox*>(QStringLiteral("MAXIMUM AMOUNT OF INLINE CYCLES:"))->isVisible());
    auto* box = full.findChild<RelinearizationTolerancesGroupBox*>();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->hueShiftSpinBox->value(), 3.5);
    EXPECT_EQ(box->lightnessChromaSpinBox->value(), 2.5);
    EXPECT_EQ(box->hueShiftSpinBox->maximum(), 999);
    EXPECT_EQ(box->hueShiftSpinBox->minimumWidth(), 75);
    EXPECT_EQ(box->title(), QStringLiteral("RELINEARIZATION TOLERANCES"));
    EXPECT_EQ(box->noteLabel->text(),
              QStringLiteral("THESE TOLERANCES WILL BE APPLIED WHEN RELINEARIZING STANDARDIZED PROFILES."));
}

TEST(CAndRTolerancesWidget, UncheckingALimitDisablesItsValueAndKeepsIt)
{
    const CheckAndRecalibrateTolerances t = sampleTolerances();
    CAndRTolerancesWidget widget(t, nullptr, 0);
    auto* maximum = widget.findChild<QCheckBox*>(QStringLiteral("MAXIMUM DELTA E:"));
    auto* average = widget.findChild<QCheckBox*>(QStringLiteral("AVERAGE DELTA E:"));
    ASSERT_NE(maximum, nullptr);
    ASSERT_NE(average, nullptr);
    for (const char* key : {"SUBSTRATE DELTA E:", "PRIMARIES DELTA H:", "GREY DELTA E:"})
        EXPECT_NE(widget.findChild<QCheckBox*>(QString::fromLatin1(key)), nullptr) << key;
    EXPECT_FALSE(maximum->isChecked());
    average->setChecked(false);
    const CheckAndRecalibrateTolerances read = widget.tolerances();
    EXPECT_FALSE(read.useAverageDE);
    EXPECT_EQ(read.averageDE, 1.5);
    const auto spins = widget.findChildren<QDoubleSpinBox*>();
    int disabled = 0;
    for (const QDoubleSpinBox* spin : spins)
        disabled += spin->isEnabled() ? 0 : 1;
    // average, maximum and primaries are switched off.
    EXPECT_EQ(disabled, 3);
    maximum->setChecked(true);
    EXPECT_TRUE(widget.tolerances().useMaximumDE);
}

class FakeRecalibration : public ProoferRecalibration
{
public:
    CheckAndRecalibrateTolerances tolerances() const override { return current; }
    bool setTolerances(const CheckAndRecalibrateTolerances& t) override
    {
        ++calls;
        if (accepts)
            current = t;
        return accepts;
    }
    CheckAndRecalibrateTolerances current = sampleTolerances();
    bool accepts = true;
    int calls = 0;
};

class TolerancesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(CheckAndRecalibrateTolerances());
    }

    // Runs the dialog; act gets it once it is shown.
    int run(boost::shared_ptr<FakeRecalibration> recalibration, bool showSave, const std::function<void(QDialog*)>& act)
    {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("CANDR TOLERANCES DIALOG"));
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("TOLERANCES"));
            act(dialog);
        });
        const int result = execTolerancesDialog(recalibration, nullptr, showSave, 1);
        // The dialog deletes itself once events run again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return result;
    }

    QTemporaryDir dir;
};

TEST_F(TolerancesDialogTest, CancelChangesNothing)
{
    auto recalibration = boost::make_shared<FakeRecalibration>();
    const int result = run(recalibration, true, [](QDialog* d) {
        d->findChild<QCheckBox*>(QStringLiteral("SAVE SETTINGS TO PREFERENCES"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("CANCEL"))->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(recalibration->calls, 0);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("CRDifferenceFuntion")));
}

TEST_F(TolerancesDialogTest, OkWithoutSavingChangesOnlyTheRecalibration)
{
    auto recalibration = boost::make_shared<FakeRecalibration>();
    const int result = run(recalibration, true, [](QDialog* d) {
        d->findChild<QCheckBox*>(QStringLiteral("GREY DELTA E:"))->setChecked(false);
        d->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(recalibration->current.useGreyDE);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("CRUseGreyDE")));
    EXPECT_EQ(GeneralPreferences::instance()->checkAndRecalibrateTolerances(), CheckAndRecalibrateTolerances());
}

TEST_F(TolerancesDialogTest, OkWithSavingRoundTripsIntoTheSettings)
{
    auto recalibration = boost::make_shared<FakeRecalibration>();
    const int result = run(recalibration, true, [](QDialog* d) {
        auto* save = d->findChild<QCheckBox*>(QStringLiteral("SAVE SETTINGS TO PREFERENCES"));
        EXPECT_TRUE(save->isVisible());
        save->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const CheckAndRecalibrateTolerances t = sampleTolerances();
    QSettings s;
    // clang-format off
    const std::pair<const char*, QVariant> keys[] = {
        {"CRDifferenceFuntion", 2},        {"CRRelinearizationDeltaH", 3.5}, {"CRRelinearizationDeltaE", 2.5},
        {"CRUseAverageDE", true},          {"CRAverageDE", 1.5},             {"CRUseMaximumDE", false},
        {"CRMaximumDE", 5.25},             {"CRUseSubstrateDE", true},       {"CRSubstrateDE", 0.75},
        {"CRUsePrimariesDE", false},       {"CRPrimariesDE", 2.5},           {"CRUseGreyDE", true},
        {"CRGreyDE", 3.0},                 {"MaxNrInlineCycli", 7}};
    // clang-format on
    for (const auto& [key, value] : keys) {
        ASSERT_TRUE(s.contains(QString::fromLatin1(key))) << key;
        EXPECT_EQ(s.value(QString::fromLatin1(key)).toString(), value.toString()) << key;
    }
    GeneralPreferences reloaded;
    reloaded.loadFromStore();
    EXPECT_EQ(reloaded.checkAndRecalibrateTolerances(), t);
}

TEST_F(TolerancesDialogTest, RefusedTolerancesAreReportedAndNotSaved)
{
    auto recalibration = boost::make_shared<FakeRecalibration>();
    recalibration->accepts = false;
    QString warning;
    const int result = run(recalibration, true, [&](QDialog* d) {
        d->findChild<QCheckBox*>(QStringLiteral("SAVE SETTINGS TO PREFERENCES"))->setChecked(true);
        QTimer::singleShot(0, [&, d] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            warning = box->text();
            box->accept();
            EXPECT_TRUE(d->isVisible());
            d->reject();
        });
        d->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(recalibration->calls, 1);
    EXPECT_EQ(warning, QStringLiteral("THE TOLERANCES COULD NOT BE APPLIED."));
    EXPECT_FALSE(QSettings().contains(QStringLiteral("CRDifferenceFuntion")));
}

// A typed tolerance the field refuses stays as typed, beside its word, when
// the field is left; Return or OK then tells the refusal and the dialog
// stays open, applying nothing; Ctrl+Z takes the word back with the text.
// The number meant, typed just past the refusal, is what OK applies.
TEST_F(TolerancesDialogTest, ARefusedTextStaysAsTypedAndKeepsTheDialogOpen)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // clang-format off
    const struct { bool cycles; const char* refused; const char* meant; double value; } cases[] = {
        {false, "1.000", "12.5", 12.5},
        {false, "4x",    "4,25", 4.25},
        {false, "2,555", "2,55", 2.55},
        {true,  "4x",    "12",   12},
        {true,  "2,5",   "25",   25},
        {true,  "1.000", "100",  100},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        auto recalibration = boost::make_shared<FakeRecalibration>();
        bool stayedOpen = false;
        const int result = run(recalibration, false, [&](QDialog* d) {
            QAbstractSpinBox* field = nullptr;
            QString word;
            double value = 0;
            for (auto* spin : d->findChildren<QAbstractSpinBox*>()) {
                auto* whole = dynamic_cast<WholeNumberSpinBox*>(spin);
                auto* decimal = dynamic_cast<NumberSpinBox*>(spin);
                if (c.cycles ? whole != nullptr : (decimal && decimal->value() == 1.5))
                    field = spin;
            }
            ASSERT_NE(field, nullptr);
            const auto refusal = [&] {
                if (auto* whole = dynamic_cast<WholeNumberSpinBox*>(field))
                    return whole->refusal();
                return dynamic_cast<NumberSpinBox*>(field)->refusal();
            };
            const auto current = [&] {
                if (auto* whole = dynamic_cast<WholeNumberSpinBox*>(field))
                    return double(whole->value());
                return dynamic_cast<NumberSpinBox*>(field)->value();
            };
            value = current();
            const QString shown = field->text();
            QApplication::setActiveWindow(d);
            field->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), field);
            field->selectAll();
            QTest::keyClicks(field, c.refused);
            word = refusal();
            EXPECT_FALSE(word.isEmpty());
            EXPECT_EQ(QToolTip::text(), word);
            // Ctrl+Z: the text before, and no word over it.
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(field->text(), shown);
            EXPECT_TRUE(refusal().isEmpty());
            // The word goes as a tooltip goes: once its fade has run.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !QToolTip::isVisible() || QToolTip::text() != word; }, 60000));
            // Typed again and left: kept as typed, the value the field had.
            field->selectAll();
            QTest::keyClicks(field, c.refused);
            QTest::keyClick(field, Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), field);
            EXPECT_EQ(field->text(), c.refused);
            EXPECT_EQ(current(), value);
            EXPECT_EQ(refusal(), word);
            // Return in the field, then OK: told, the dialog stays open.
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(field->text(), c.refused);
            d->findChild<QPushButton*>(QStringLiteral("OK"))->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), field);
            EXPECT_EQ(QToolTip::text(), word);
            EXPECT_EQ(recalibration->calls, 0);
            stayedOpen = d->isVisible();
            // The number meant: taken by Return, which closes the dialog.
            field->selectAll();
            QTest::keyClicks(field, c.meant);
            EXPECT_TRUE(refusal().isEmpty());
            QTest::keyClick(field, Qt::Key_Return);
        });
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(recalibration->calls, 1);
        if (c.cycles)
            EXPECT_EQ(recalibration->current.maxNrInlineCycli, int(c.value));
        else
            EXPECT_DOUBLE_EQ(recalibration->current.averageDE, c.value);
    }
    QLocale::setDefault(before);
}

TEST_F(TolerancesDialogTest, SaveCheckBoxIsHiddenWhenNotOffered)
{
    auto recalibration = boost::make_shared<FakeRecalibration>();
    run(recalibration, false, [](QDialog* d) {
        EXPECT_FALSE(d->findChild<QCheckBox*>(QStringLiteral("SAVE SETTINGS TO PREFERENCES"))->isVisible());
        EXPECT_FALSE(d->windowFlags() & Qt::WindowContextHelpButtonHint);
        d->reject();
    });
}

} // namespace
