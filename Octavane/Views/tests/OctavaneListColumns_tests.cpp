#include "Octavane/Views/OctavaneListColumns.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Octavane/OvInks.h"
#include "Models/InkModel.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/tests/OctavaneFixture.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"

#include <QImage>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace {

QString tr(const char* key) { return translateToQString(key); }

class OctavaneColumnsTest : public OctavaneTest::OctavaneTest
{
protected:
    // A model over the rows with the columns, for index-based queries.
    void show(const std::vector<ItemModelPtr>& rows, const ListQtModel::Columns& columns)
    {
        list.reset(new ListModel);
        list->insert(0, rows);
        model.reset(new ListQtModel);
        model->setSource(list);
        model->setColumns(columns);
    }
    QVariant cell(int row, int column, int role) const
    {
        return model->columns()[size_t(column)]->defaultData(model->index(row, column), role);
    }

    boost::shared_ptr<ListModel> list;
    boost::shared_ptr<ListQtModel> model;
};

OctavaneDesiredCurvePtr desired(OctavaneDesiredCurveType type, const std::string& name)
{
    return OctavaneDesiredCurvePtr(new OctavaneDesiredCurve(type, boost::shared_ptr<CurveModel>(), name));
}

TEST_F(OctavaneColumnsTest, InkChannelRowsShowDesiredAndPressCurves)
{
    const InkModelPtr cyan = findInk("process", "cyan");
    const InkModelPtr spot = findInk("Spot", "Deep Red");
    ASSERT_TRUE(cyan && spot);
    auto processRow =
        boost::make_shared<OctavaneInkChannelItem>(cyan, static_cast<TCMS::InkSetInk>(0), OctavaneDesiredCurvePtr());
    auto extraRow =
        boost::make_shared<OctavaneInkChannelItem>(spot, static_cast<TCMS::InkSetInk>(4), OctavaneDesiredCurvePtr());
    EXPECT_EQ(processRow->desiredCurve->type, DesiredCurveG7);
    EXPECT_EQ(extraRow->desiredCurve->type, DesiredCurveLinearDeP);
    EXPECT_EQ(processRow->pressCurveText, "E50");
    EXPECT_FALSE(processRow->synchronized);

    std::vector<ItemModelPtr> rows = {processRow, extraRow};
    // clang-format off
    const struct { OctavaneDesiredCurveType type; const char* name; QVariant shown; } cases[] = {
        {DesiredCurveExisting, "", tr("ERROR: CURVE NAME NOT SET")},
        {DesiredCurveExisting, "Press Set A", QString("Press Set A")},
        {DesiredCurveNone, "", tr("NONE")},
        {DesiredCurveUnknown, "x", QVariant()},
    };
    // clang-format on
    for (const auto& c : cases)
        rows.push_back(
            boost::make_shared<OctavaneInkChannelItem>(cyan, static_cast<TCMS::InkSetInk>(0), desired(c.type, c.name)));
    show(rows, {boost::make_shared<OctavaneDesiredCurveColumnDelegate>(),
                boost::make_shared<OctavanePressCurveColumnDelegate>()});
    EXPECT_EQ(model->columns()[0]->title(), tr("DESIRED CURVE"));
    EXPECT_EQ(model->columns()[0]->width(), 200);
    EXPECT_EQ(model->columns()[1]->title(), tr("PRESS CURVE"));
    EXPECT_EQ(model->columns()[1]->width(), 120);

    EXPECT_EQ(cell(0, 0, Qt::DisplayRole), QVariant(QString("G7")));
    EXPECT_EQ(cell(1, 0, Qt::DisplayRole), QVariant(tr("LINEAR (DE-P)")));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cell(int(i) + 2, 0, Qt::DisplayRole), cases[i].shown) << i;
    EXPECT_FALSE(cell(0, 0, Qt::ToolTipRole).isValid());

    EXPECT_EQ(cell(0, 1, Qt::DisplayRole).toString(), "E50");
    EXPECT_FALSE(cell(0, 1, Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_EQ(cell(0, 1, Qt::ToolTipRole).toString(), tr("THIS CHANNEL WAS NOT SYNCHRONIZED"));
    processRow->synchronized = true;
    processRow->pressCurveText = "E62";
    EXPECT_EQ(cell(0, 1, Qt::DisplayRole).toString(), "E62");
    EXPECT_FALSE(cell(0, 1, Qt::DecorationRole).isValid());
    EXPECT_EQ(cell(0, 1, Qt::ToolTipRole), QVariant(QString()));
    // No row: no data.
    EXPECT_FALSE(model->columns()[1]->defaultData(QModelIndex(), Qt::DisplayRole).isValid());
}

TEST_F(OctavaneColumnsTest, SectionRowsShowKindStateAndDataSetCount)
{
    OvWizardData work;
    work.setInkSet(static_cast<TCMS::InkSet>(18), inkModelsOfInkSet(18), true, false);
    const std::vector<OvnSectionPtr> sections = work.sections();
    ASSERT_GE(sections.size(), 2u);
    const OvnSectionPtr cmyk = sections[0];
    const OvnSectionPtr extra = sections[1];
    ASSERT_TRUE(work.addDataSet(cmyk, boost::make_shared<OvnDatasetStruct>(-1, boost::shared_ptr<TCgats>(), "one", "/m",
                                                                           QDateTime(), "", true)));
    extra->warningText = "Charts differ";

    std::vector<ItemModelPtr> rows;
    for (const auto& s : sections)
        rows.push_back(boost::make_shared<ProfileSectionItem>(s));
    show(rows, {boost::make_shared<SectionNameColumnDelegate>(), boost::make_shared<SectionStatusColumnDelegate>(),
                boost::make_shared<SectionMeasurementsColumnDelegate>()});
    const auto& columns = model->columns();
    EXPECT_EQ(columns[0]->title(), tr("SECTION"));
    EXPECT_EQ(columns[0]->headerPixmap().size(), QSize(49, 16));
    EXPECT_EQ(columns[0]->headerPixmapMargin(), 4);
    EXPECT_EQ(columns[1]->headerPixmapMargin(), 7);
    EXPECT_EQ(columns[2]->alignment(), 2);

    EXPECT_EQ(cell(0, 0, Qt::DisplayRole).toString().toStdString(), sectionKindName(cmyk));
    // clang-format off
    const struct { int state; QString text; } states[] = {
        {NoData, tr("NO DATA")},
        {WaitingForCmyk, tr("TO ALLOW SYNCHRONIZATION THE CMYK SECTION MUST BE PROCESSED FIRST")},
        {ReadyToProcess, tr("READY TO PROCESS")},
        {Processed, tr("PROCESSED")},
    };
    // clang-format on
    for (const auto& c : states) {
        cmyk->state = c.state;
        EXPECT_EQ(cell(0, 1, Qt::DisplayRole).toString(), c.text) << c.state;
    }
    EXPECT_EQ(cell(0, 1, Qt::ToolTipRole), QVariant(QString()));
    cmyk->state = 9;
    EXPECT_FALSE(cell(0, 1, Qt::DisplayRole).isValid());

    EXPECT_EQ(cell(0, 2, Qt::DisplayRole).toString(), "1");
    EXPECT_EQ(cell(1, 2, Qt::DisplayRole).toString(), "0");
    EXPECT_EQ(cell(0, 2, Qt::TextAlignmentRole).toInt(), 130);
    EXPECT_FALSE(cell(0, 2, Qt::ToolTipRole).isValid());
    EXPECT_EQ(cell(0, 2, RightPixmapRole).value<QPixmap>().size(), emptyNarrowIconPixmap().size());
    EXPECT_EQ(cell(1, 2, Qt::ToolTipRole).toString(), "Charts differ");
    EXPECT_FALSE(cell(1, 2, RightPixmapRole).value<QPixmap>().isNull());
}

TEST_F(OctavaneColumnsTest, SectionSwatchDrawsFramedInkCells)
{
    OvWizardData work;
    work.setInkSet(static_cast<TCMS::InkSet>(18), inkModelsOfInkSet(18), true, false);
    const OvnSectionPtr cmyk = work.sections().at(0);
    ProfileSectionItem item(cmyk);
    const QImage image = item.swatchPixmap().toImage();
    ASSERT_EQ(image.size(), QSize(49, 16));
    const auto cyan = findInk("process", "cyan")->rgb();
    const QColor expected(int(cyan[0] * 255), int(cyan[1] * 255), int(cyan[2] * 255));
    // clang-format off
    const struct { int x, y; QColor colour; } pixels[] = {
        {0, 0, Qt::white}, {12, 15, Qt::white}, {24, 7, Qt::white},
        {1, 1, expected}, {11, 14, expected},
        {48, 15, Qt::white}, {0, 15, Qt::white},
    };
    // clang-format on
    for (const auto& p : pixels)
        EXPECT_EQ(image.pixelColor(p.x, p.y).rgb(), p.colour.rgb()) << p.x << "," << p.y;
}

TEST_F(OctavaneColumnsTest, DataSetRowsShowNamePathPatchesTypeAndUse)
{
    auto measured = boost::make_shared<OvnDatasetStruct>(-1, boost::shared_ptr<TCgats>(), "m1.txt", "/data/run1",
                                                         QDateTime(), "Run 1", false);
    measured->sampleCount = 1617;
    measured->hasWavelengths = true;
    auto broken = boost::make_shared<OvnDatasetStruct>(-1, boost::shared_ptr<TCgats>(), "m2.txt", "/data/run2",
                                                       QDateTime(), "Run 2", true);
    broken->warningText = "No patches";
    auto processed =
        boost::make_shared<OvnDatasetStruct>(-1, boost::shared_ptr<TCgats>(), "sync", "", QDateTime(), "", true);
    show({boost::make_shared<SectionDataItem>(measured, SectionDataItem::MeasuredRow),
          boost::make_shared<SectionDataItem>(broken, SectionDataItem::MeasuredRow),
          boost::make_shared<SectionDataItem>(processed, SectionDataItem::ProcessedRow)},
         {boost::make_shared<SectionDataUsedColumnDelegate>(), boost::make_shared<SectionDataNameColumnDelegate>(),
          boost::make_shared<SectionDataPathColumnDelegate>(), boost::make_shared<SectionDataPatchesColumnDelegate>(),
          boost::make_shared<SectionDataDefinitionColumnDelegate>(),
          boost::make_shared<SectionDatCheckboxColumnDelegate>()});
    const auto& columns = model->columns();
    // clang-format off
    const struct { const char* title; int width; int alignment; } headers[] = {
        {"USED", 60, 4}, {"MEASUREMENTS", 200, -1}, {"PATH", 200, -1},
        {"PATCHES", 100, 2}, {"TYPE", 80, -1}, {"USE", 55, -1},
    };
    // clang-format on
    for (size_t i = 0; i < std::size(headers); ++i) {
        EXPECT_EQ(columns[i]->title(), tr(headers[i].title)) << i;
        EXPECT_EQ(columns[i]->width(), headers[i].width) << i;
        if (headers[i].alignment >= 0)
            EXPECT_EQ(columns[i]->alignment(), headers[i].alignment) << i;
    }
    EXPECT_EQ(columns[5]->resizeMode(), 2);
    EXPECT_TRUE(columns[5]->isUserCheckable());

    EXPECT_EQ(cell(0, 1, Qt::DisplayRole).toString(), "Run 1");
    EXPECT_EQ(cell(0, 1, Qt::DecorationRole).value<QPixmap>().size(), emptyIconPixmap().size());
    EXPECT_FALSE(cell(0, 1, Qt::ToolTipRole).isValid());
    EXPECT_EQ(cell(1, 1, Qt::ToolTipRole).toString(), "No patches");
    EXPECT_EQ(cell(2, 1, Qt::DisplayRole).toString(), tr("PROCESSED MEASUREMENTS"));
    EXPECT_TRUE(cell(2, 1, Qt::DecorationRole).canConvert<QPixmap>());
    EXPECT_EQ(cell(0, 2, Qt::DisplayRole).toString(), "/data/run1");
    EXPECT_EQ(cell(0, 3, Qt::DisplayRole), QVariant(1617));
    EXPECT_EQ(cell(1, 3, Qt::DisplayRole), QVariant(tr("ERROR")));
    EXPECT_EQ(cell(0, 3, Qt::TextAlignmentRole).toInt(), 130);
    EXPECT_EQ(cell(0, 4, Qt::DisplayRole).toString(), tr("SPECTRAL"));
    EXPECT_EQ(cell(1, 4, Qt::DisplayRole).toString(), tr("LAB"));
    EXPECT_EQ(cell(0, 5, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(cell(1, 5, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(cell(1, 5, Qt::TextAlignmentRole).toInt(), 132);

    // Ascending order puts the data sets not marked used first.
    EXPECT_EQ(columns[5]->compare(model->index(0, 5), model->index(1, 5)), 1);
    EXPECT_EQ(columns[5]->compare(model->index(1, 5), model->index(0, 5)), 0);
    EXPECT_EQ(columns[5]->compare(model->index(1, 5), model->index(2, 5)), 0);
    EXPECT_EQ(columns[5]->compare(model->index(2, 5), model->index(1, 5)), 0);
}

} // namespace
