#include "DigitalPresses/DPCCreateStrategyPage.h"
#include "DigitalPresses/DPCWizardData.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Controller/tests/MessageBoxAnswerer.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/StrategyModel.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/WizardHistory.h"

#include <boost/make_shared.hpp>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;
using Entries = std::vector<DPCWizardData::Strategy>;

class CalibrationStrategiesTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        m_frontEnd = readFile(m_dir / "cms" / "dfe" / "frontend.ini");
    }
    // Adds a CMYK configuration on the Matte substrate and sets whether the
    // press offers EPM; the models are read afresh.
    void changeFrontEnd(bool epm)
    {
        const fs::path ini = m_dir / "cms" / "dfe" / "frontend.ini";
        std::string text = m_frontEnd;
        text.replace(text.find("epm = 0"), 7, epm ? "epm = 1" : "epm = 0");
        text += "\n[configuration WS-1 4]\ninkset = 0\nsubstrate = Matte\nscreening = HDI Rainbow\n";
        std::ofstream(ini) << text;
        releaseColorObjectDatabaseModel();
        openFrontEnd();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    // The strategy page on a bare dialog with the calibration's shared data
    // for configuration cms of WS-1, without the wizard and its other pages.
    class StrategyPageRun
    {
    public:
        explicit StrategyPageRun(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
            : m_data(boost::make_shared<DPCWizardData>(&m_dialog, configuration, nullptr))
        {
            m_dialog.setPage(DPCPageIds::CreateStrategyPageId, new CreateStrategyPage(m_data));
        }
        boost::shared_ptr<DPCWizardData> data() const { return m_data; }
        WizardWithHistory& dialog() { return m_dialog; }

    private:
        // Made first and gone last: the data keeps it as the pages' dialog.
        WizardWithHistory m_dialog;
        boost::shared_ptr<DPCWizardData> m_data;
    };
    std::unique_ptr<StrategyPageRun> makeRun(int cms)
    {
        return std::make_unique<StrategyPageRun>(configuration("WS-1", cms));
    }
    static CreateStrategyPage* strategyPage(StrategyPageRun& run)
    {
        return dynamic_cast<CreateStrategyPage*>(run.dialog().page(DPCPageIds::CreateStrategyPageId));
    }
    // Enters the strategy page as Next from the name page would.
    static CreateStrategyPage* enterPage(StrategyPageRun& run)
    {
        run.dialog().setStartId(DPCPageIds::CreateStrategyPageId);
        run.dialog().restart();
        return strategyPage(run);
    }
    static QStringList cells(const CreateStrategyPageListModel& model)
    {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row, 0).data().toString() + " | " + model.index(row, 1).data().toString();
        return rows;
    }

    std::string m_frontEnd;
};

TEST(CalibrationInkSets, SubsetsAndMappingsOfInkSets)
{
    // clang-format off
    const struct { int inkSet; std::set<int> subsets; } subsets[] = {
        {0, {1}}, {1, {}}, {2, {0, 1}}, {7, {0, 1, 2, 4}}, {15, {0, 1, 2, 4, 5, 7, 8, 13}},
        {3, {0, 1}}, {10, {0, 1, 3, 4}}, {18, {0, 1, 3, 4, 6, 10, 12, 14}}, {99, {}},
    };
    const struct { int from, to; std::vector<int> map; } maps[] = {
        {2, 2, {0, 1, 2, 3, 4}},
        {2, 0, {0, 1, 2, 3, -1}},
        {0, 1, {0, 1, 2, -1}},
        {7, 4, {0, 1, 2, 3, -1, 4}},
        {18, 3, {0, 1, 2, 3, 4, -1, -1}},
        {3, 2, {0, 1, 2, 3, -1}},
        {0, 99, {}},
    };
    // clang-format on
    for (const auto& c : subsets)
        EXPECT_EQ(TIDB_GetSubsetsOfInkSet(c.inkSet, 3), c.subsets) << c.inkSet;
    for (const auto& c : maps)
        EXPECT_EQ(TIDB_MapInkSets(c.from, c.to), c.map) << c.from << " " << c.to;
}

TEST_F(CalibrationStrategiesTest, OffersTheSubsetsAndProposesOnlyConfiguredOnes)
{
    // clang-format off
    const struct { bool epm; int cms; std::vector<int> available; std::map<int, std::string> proposed; } cases[] = {
        {false, 3, {0, 3},    {{0, "Matte,CMYK"}, {3, "Matte,CMYK + ORANGE"}}},
        {false, 2, {0, 3},    {{3, "<DEFAULT>,CMYK + ORANGE"}}},
        {false, 1, {0},       {{0, "Gloss Coated,CMYK"}}},
        {true,  3, {0, 1, 3}, {{0, "Matte,CMYK"}, {1, "Matte,CMY"}, {3, "Matte,CMYK + ORANGE"}}},
        {true,  1, {1, 0},    {{0, "Gloss Coated,CMYK"}, {1, "Gloss Coated,CMY"}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        changeFrontEnd(c.epm);
        const auto run = makeRun(c.cms);
        const CreateStrategyPage* page = strategyPage(*run);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->availableInkSets(), c.available) << c.epm << " " << c.cms;
        EXPECT_EQ(page->listModel()->availableInkSets(), c.available) << c.epm << " " << c.cms;
        EXPECT_EQ(page->defaultStrategies(), c.proposed) << c.epm << " " << c.cms;
    }
}

TEST_F(CalibrationStrategiesTest, EntryNamesFollowTheTypedProfileName)
{
    changeFrontEnd(false);
    // clang-format off
    const struct { std::string profile; bool changed; QStringList rows; } cases[] = {
        {"Matte,CMYK + ORANGE", false, {"Matte,CMYK | CMYK", "Matte,CMYK + ORANGE | CMYK + ORANGE"}},
        {"Press A", true, {"Press A_CMYK | CMYK", "Press A_CMYK + ORANGE | CMYK + ORANGE"}},
        {"Press CMYK + ORANGE x", true, {"Press CMYK x | CMYK", "Press CMYK + ORANGE x | CMYK + ORANGE"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto run = makeRun(3);
        run->data()->setProfileName(c.profile, c.changed);
        CreateStrategyPage* page = enterPage(*run);
        EXPECT_EQ(cells(*page->listModel()), c.rows) << c.profile;
        page->addStrategy();
        EXPECT_EQ(cells(*page->listModel()).last(), c.changed ? QString(c.rows.last()).replace(" |", "_(2) |")
                                                              : QString("Matte,CMYK + ORANGE_(2) | CMYK + ORANGE"))
            << c.profile;
    }
}

TEST_F(CalibrationStrategiesTest, NamesStayUniqueInTheListAndAmongStrategies)
{
    CreateStrategyPageListModel model({0, 2});
    // clang-format off
    const struct { std::string base; std::string name; } cases[] = {
        {"New", "New"},
        {"new", "new_(2)"},
        {"Offset to Proof", "Offset to Proof_(2)"},
        {"OFFSET TO PROOF", "OFFSET TO PROOF_(3)"},
    };
    // clang-format on
    ASSERT_TRUE(findStrategyByName("Offset to Proof"));
    for (const auto& c : cases) {
        model.addEntry({c.base, 0});
        EXPECT_EQ(model.entries().back().name, c.name) << c.base;
        EXPECT_EQ(model.entryAt(model.size() - 1)->baseName(), c.base);
    }
    EXPECT_TRUE(model.containsName("NEW"));
    EXPECT_FALSE(model.isNameFree("offset to proof"));
    EXPECT_TRUE(model.isNameFree("Something Else"));
    model.setEntries({{"One", 2}});
    EXPECT_EQ(model.entries(), Entries({{"One", 2}}));
}

TEST_F(CalibrationStrategiesTest, ChangingTheInkSetRenamesOnlyUntouchedEntries)
{
    auto model = boost::make_shared<CreateStrategyPageListModel>(std::vector<int>{0, 3});
    CreateStrategyPageListWidget widget(model, nullptr);
    model->setEntries({{"Matte,CMYK + ORANGE", 3}, {"Mine CMYK + ORANGE", 3}});
    ASSERT_FALSE(widget.setStrategyName(model->index(1, 0), QString("Typed")));
    EXPECT_TRUE(model->entryAt(1)->nameEdited());
    widget.onInkSetChosen(model->index(0, 1), 0);
    widget.onInkSetChosen(model->index(1, 1), 0);
    EXPECT_EQ(model->entries(), Entries({{"Matte,CMYK", 0}, {"Typed", 0}}));
    EXPECT_EQ(model->entryAt(1)->baseName(), "Mine CMYK");
    // The same ink set again changes nothing.
    widget.onInkSetChosen(model->index(0, 1), 0);
    EXPECT_EQ(model->entries().front().name, "Matte,CMYK");
}

TEST_F(CalibrationStrategiesTest, InkSetMenuListsTheAvailableSetsAndIgnoresTheRightButton)
{
    auto model = boost::make_shared<CreateStrategyPageListModel>(std::vector<int>{0, 3});
    CreateStrategyPageListWidget widget(model, nullptr);
    widget.resize(500, 200);
    widget.show();
    model->setEntries({{"Matte,CMYK + ORANGE", 3}});
    int menus = 0;
    QStringList texts;
    QString checked;
    widget.setMenuRunner([&](PopupMenu* menu, const QPoint&) {
        ++menus;
        texts.clear();
        for (QAction* action : menu->actions()) {
            texts << action->text();
            if (action->isChecked())
                checked = action->text();
        }
        menu->actions().front()->trigger();
    });
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    widget.onIndexPressed(model->index(0, 1), &right);
    EXPECT_EQ(menus, 0);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    widget.onIndexPressed(model->index(0, 0), &left);
    EXPECT_EQ(menus, 0);
    widget.onIndexPressed(model->index(0, 1), &left);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(texts, QStringList({"CMYK", "CMYK + ORANGE"}));
    EXPECT_EQ(checked, "CMYK + ORANGE");
    EXPECT_EQ(model->entries(), Entries({{"Matte,CMYK", 0}}));
}

TEST_F(CalibrationStrategiesTest, ValidatesTypedNamesAgainstTheListAndTheLibrary)
{
    auto model = boost::make_shared<CreateStrategyPageListModel>(std::vector<int>{0});
    QWidget parent;
    auto* widget = new CreateStrategyPageListWidget(model, &parent);
    model->setEntries({{"First", 0}, {"Second", 0}});
    // clang-format off
    const struct { QString text; QMessageBox::StandardButton answer; int result; QString message; } cases[] = {
        {"First", QMessageBox::Ok, 0, ""},
        {"Third", QMessageBox::Ok, 0, ""},
        {"second", QMessageBox::Ok, 1,
         "A COLOR STRATEGY WITH THE NAME 'second' IS ALREADY IN THE LIST. PLEASE CHOOSE A DIFFERENT NAME."},
        {"SECOND", QMessageBox::Cancel, 2,
         "A COLOR STRATEGY WITH THE NAME 'SECOND' IS ALREADY IN THE LIST. PLEASE CHOOSE A DIFFERENT NAME."},
    };
    // clang-format on
    for (const auto& c : cases) {
        MessageBoxAnswerer answerer(c.answer);
        EXPECT_EQ(widget->validateStrategyName(model->index(0, 0), c.text), c.result) << c.text.toStdString();
        EXPECT_EQ(answerer.texts().value(0), c.message) << c.text.toStdString();
    }
    for (const QString& refused : {QString(""), QString(" Lead"), QString("offset to proof")}) {
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        EXPECT_EQ(widget->validateStrategyName(model->index(0, 0), refused), 1) << refused.toStdString();
        EXPECT_EQ(answerer.texts().size(), 1);
    }
}

TEST_F(CalibrationStrategiesTest, MinusRemovesTheSelectedRowsOnce)
{
    auto model = boost::make_shared<CreateStrategyPageListModel>(std::vector<int>{0});
    CreateStrategyPageListWidget widget(model, nullptr);
    model->setEntries({{"A", 0}, {"B", 0}, {"C", 0}});
    QToolButton* minus = widget.actionButton()->buttonAt(1);
    EXPECT_EQ(minus->objectName(), "CONVERSION ACTION BUTTON: MINUS BUTTON");
    EXPECT_EQ(widget.actionButton()->buttonAt(0)->objectName(), "CONVERSION ACTION BUTTON: PLUS BUTTON");
    EXPECT_FALSE(minus->isEnabled());
    auto* selection = widget.view()->selectionModel();
    const QModelIndex a = widget.view()->model()->index(0, 0), c = widget.view()->model()->index(2, 0);
    selection->select(widget.view()->proxy()->mapFromSource(a),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(widget.view()->proxy()->mapFromSource(c),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(minus->isEnabled());
    int adds = 0;
    boost::signals2::scoped_connection add = widget.addRequested.connect([&] { ++adds; });
    widget.onActionButtonClicked(1);
    EXPECT_EQ(model->entries(), Entries({{"B", 0}}));
    EXPECT_FALSE(minus->isEnabled());
    widget.onActionButtonClicked(0);
    EXPECT_EQ(adds, 1);
}

TEST_F(CalibrationStrategiesTest, PageStoresItsChoicesAndSwitchesTheListOff)
{
    changeFrontEnd(false);
    for (const bool white : {false, true}) {
        const auto run = makeRun(3);
        run->data()->printingPreferences()->setFromPress(false, false, white, 0, 0);
        CreateStrategyPage* page = enterPage(*run);
        EXPECT_EQ(page->whiteCheckBox()->isChecked(), white);
        EXPECT_EQ(page->whiteCheckBox()->isHidden(), !white);
        EXPECT_TRUE(page->createCheckBox()->isChecked());
        page->createCheckBox()->setChecked(false);
        EXPECT_FALSE(page->listWidget()->isEnabled());
        EXPECT_FALSE(page->whiteCheckBox()->isEnabled());
        ASSERT_TRUE(page->validatePage());
        const auto data = run->data();
        EXPECT_FALSE(data->createStrategies());
        EXPECT_EQ(data->addWhiteInk(), white);
        EXPECT_EQ(data->strategies(), Entries({{"Matte,CMYK", 0}, {"Matte,CMYK + ORANGE", 3}}));
        page->createCheckBox()->setChecked(true);
        EXPECT_TRUE(page->listWidget()->isEnabled());
        EXPECT_EQ(page->nextId(), DPCPageIds::SummaryPageId);
    }
}

TEST_F(CalibrationStrategiesTest, WidgetsCarryTheirNamesAndTexts)
{
    const auto run = makeRun(3);
    CreateStrategyPage* page = enterPage(*run);
    EXPECT_EQ(page->title(), "CREATE COLOR STRATEGIES (TITLE)");
    EXPECT_TRUE(page->instructionLabel()->text().startsWith(
        "YOU MAY OPTIONALLY CREATE A SET OF COLOR STRATEGIES TO BE USED LATER FOR PRINTING JOBS AND REFINING SPOT "
        "COLORS. SELECT NAME FOR COLOR STRATEGY AND CLICK "));
    EXPECT_FALSE(page->instructionLabel()->text().contains("%1"));
    // clang-format off
    const struct { QWidget* widget; const char* name; } named[] = {
        {page->createCheckBox(), "CREATE COLOR STRATEGIES (CHECKBOX)"},
        {page->whiteCheckBox(), "ADD WHITE AS AN EXTRA OUTPUT INK"},
        {page->listWidget(), "CREATE STRATEGY PAGE LIST WIDGET"},
        {page->listWidget()->view(), "CREATE STRATEGY PAGE LIST VIEW"},
        {page->listWidget()->actionButton(), "STRATEGY LIST ACTION BUTTON"},
    };
    // clang-format on
    for (const auto& n : named)
        EXPECT_EQ(n.widget->objectName(), n.name);
    EXPECT_EQ(page->whiteCheckBox()->toolTip(),
              "THIS WILL ADD ZAZUZIRODAVEZ WHITE AS AN EXTRA OUTPUT INK TO ANY GENERATED STRATEGY.");
    EXPECT_EQ(page->listWidget()->minimumHeight(), 100);
    const auto model = page->listModel();
    // clang-format off
    const struct { int column; const char* title; int width; } columns[] = {
        {0, "COLOR STRATEGY NAME", 250}, {1, "INK SET", 200},
    };
    // clang-format on
    for (const auto& c : columns) {
        EXPECT_EQ(model->headerData(c.column, Qt::Horizontal).toString(), c.title);
        EXPECT_EQ(model->columns()[std::size_t(c.column)]->width(), c.width);
    }
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
}

TEST_F(CalibrationStrategiesTest, ResumeRestoresTheSavedListAndChecks)
{
    const auto run = makeRun(3);
    CreateStrategyPage* page = enterPage(*run);
    auto record = boost::make_shared<IncompleteProfileRecord>(1, 1, Keywords::DateTime());
    record->pageId = DPCPageIds::CreateStrategyPageId;
    record->strategies = {{"Saved A", 0}, {"Saved B", 2}};
    record->addWhiteInkToStrategy = true;
    record->createStrategy = false;
    run->data()->setResumedRecord(record);
    // The replay stops on the page it was saved on.
    EXPECT_FALSE(page->autoAdvanceOnResume());
    EXPECT_EQ(page->listModel()->entries(), Entries({{"Saved A", 0}, {"Saved B", 2}}));
    EXPECT_TRUE(page->whiteCheckBox()->isChecked());
    EXPECT_FALSE(page->createCheckBox()->isChecked());
}

} // namespace
