#include "Widgets/ScaleControls.h"

#include "Widgets/Style.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

TEST(ScaleSlider, WorksInHundredthsOfTheModel)
{
    boost::shared_ptr<RangeValueModel> model(new RangeValueModel(0.5, 3.0, 1.234));
    ScaleSlider scale(nullptr, model);
    QSlider* slider = scale.slider();
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->minimum(), 50);
    EXPECT_EQ(slider->maximum(), 300);
    EXPECT_EQ(slider->value(), 123);
    EXPECT_EQ(scale.findChildren<QLabel*>().size(), 2);

    model->setValue(2.0);
    EXPECT_EQ(slider->value(), 200);

    // The user's value reaches the model and the model does not move the slider back.
    std::vector<int> sliderValues;
    QObject::connect(slider, &QSlider::valueChanged, [&](int v) { sliderValues.push_back(v); });
    slider->setValue(250);
    EXPECT_EQ(model->value(), 2.5);
    EXPECT_EQ(sliderValues, std::vector<int>{250});

    model->setRange(1.0, 2.0);
    EXPECT_EQ(slider->minimum(), 100);
    EXPECT_EQ(slider->maximum(), 200);
    EXPECT_EQ(slider->value(), 200);
}

TEST(ScaleSlider, StopsFollowingTheModelOnceGone)
{
    boost::shared_ptr<RangeValueModel> model(new RangeValueModel(0, 1, 0.5));
    {
        ScaleSlider scale(nullptr, model);
    }
    model->setValue(0.7);
    model->setRange(0, 2);
    EXPECT_EQ(model->value(), 0.7);
}

TEST(LineSplitter, DrawsThinLinesWithAWiderGrabArea)
{
    struct Case
    {
        Qt::Orientation orientation;
        int lineWidth;
    };
    for (const Case c : {Case{Qt::Vertical, 2}, Case{Qt::Horizontal, 1}}) {
        LineSplitter splitter(c.orientation);
        EXPECT_EQ(splitter.lineColor(), lineColor());
        splitter.setLineWidth(c.lineWidth);
        splitter.setLineColor(Qt::red);
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        splitter.resize(200, 200);
        splitter.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter, 60000));
        QSplitterHandle* handle = splitter.handle(1);
        ASSERT_NE(dynamic_cast<LineSplitterHandle*>(handle), nullptr);
        const int grab = c.lineWidth + 1;
        const int thickness = c.orientation == Qt::Vertical ? handle->height() : handle->width();
        EXPECT_EQ(thickness, c.lineWidth + 2 * grab);
        EXPECT_TRUE(handle->testAttribute(Qt::WA_MouseNoMask));
        const QImage image = splitter.grab().toImage();
        const QPoint line = handle->geometry().center();
        EXPECT_EQ(image.pixelColor(line), QColor(Qt::red));
        const QPoint beside = c.orientation == Qt::Vertical ? QPoint(line.x(), handle->geometry().top())
                                                            : QPoint(handle->geometry().left(), line.y());
        EXPECT_NE(image.pixelColor(beside), QColor(Qt::red));
    }
}
