#include "InkBooks/CreateLabInkDialog.h"

#include "Imported/HueKernelShared/LabSpace.h"
#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Widgets/RevertingLineEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cmath>

namespace {

class LabInkDialogTest : public ModelsTest::ColourSettingsTest
{
protected:
    QString text(int channel) const { return dialog->edit(channel)->text(); }
    int slider(int channel) const { return dialog->slider(channel)->value(); }
    void type(int channel, const QString& value)
    {
        dialog->edit(channel)->setText(value);
        Q_EMIT dialog->edit(channel)->editingFinished();
    }
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ColorLibraryContext::instance().setLabToRgbLink(ModelsTest::displayLink(m_library, "sRGB"));
        dialog = std::make_unique<CreateLabInkDialog>(nullptr);
    }
    void TearDown() override
    {
        dialog.reset();
        ColourSettingsTest::TearDown();
    }
    std::unique_ptr<CreateLabInkDialog> dialog;
};

TEST_F(LabInkDialogTest, NewDialogStartsInLabAtWhite)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ADD LAB INK"));
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(dialog->isLchMode());
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("COLOR SPACE SELECTOR"));
    ASSERT_EQ(combo, dialog->colorSpaceSelector());
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Lab         "));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("LCH         "));
    EXPECT_EQ(combo->itemData(1).toInt(), 1);
    // clang-format off
    const struct { const char* name; const char* label; const char* text; int slider; int min; int max; } rows[] = {
        {"L EDIT",      "L", "100.00", 100, 0,    100},
        {"A OR C EDIT", "a", "0.00",   0,   -128, 128},
        {"B OR H EDIT", "b", "0.00",   0,   -128, 128},
    };
    // clang-format on
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog->findChild<RevertingLineEdit*>(QString::fromLatin1(rows[i].name)), dialog->edit(i));
        EXPECT_EQ(dialog->channelLabel(i)->text(), QString::fromLatin1(rows[i].label));
        EXPECT_EQ(text(i), QString::fromLatin1(rows[i].text));
        EXPECT_EQ(slider(i), rows[i].slider);
        EXPECT_EQ(dialog->slider(i)->minimum(), rows[i].min);
        EXPECT_EQ(dialog->slider(i)->maximum(), rows[i].max);
        EXPECT_EQ(dialog->edit(i)->width(), 75);
    }
    EXPECT_EQ(dialog->picker()->lightness, 75);
    EXPECT_EQ(dialog->picker()->markedA, 0);
    EXPECT_EQ(dialog->picker()->markedB, 0);
    // The a/b plane image: 127 x 127 over rows of 128 pixels.
    EXPECT_EQ(dialog->picker()->image().size(), QSize(127, 127));
    EXPECT_EQ(dialog->picker()->image().bytesPerLine(), 384);
    // White previews white.
    const QColor white = dialog->swatch()->palette().color(QPalette::Window);
    EXPECT_GE(white.red(), 250);
    EXPECT_GE(white.green(), 250);
    EXPECT_GE(white.blue(), 250);
}

TEST_F(LabInkDialogTest, TypedLightnessKeepsItsDecimalsWhileSliderAndPlaneTruncate)
{
    type(0, QStringLiteral("12.34"));
    EXPECT_DOUBLE_EQ(dialog->lab()[0], 12.34);
    EXPECT_EQ(text(0), QStringLiteral("12.34"));
    EXPECT_EQ(slider(0), 12);
    // The slider's handler ran on the way and drew the plane at its value.
    EXPECT_EQ(dialog->picker()->lightness, 12);
}

TEST_F(LabInkDialogTest, LchModeConvertsHueInDegreesAndBackWithoutChangingLab)
{
    type(1, QStringLiteral("30"));
    type(2, QStringLiteral("-40"));
    const double before[3] = {dialog->lab()[0], dialog->lab()[1], dialog->lab()[2]};
    EXPECT_EQ(before[1], 30);
    EXPECT_EQ(before[2], -40);

    dialog->colorSpaceSelector()->setCurrentIndex(1);
    EXPECT_TRUE(dialog->isLchMode());
    EXPECT_EQ(dialog->channelLabel(1)->text(), QStringLiteral("C"));
    EXPECT_EQ(dialog->channelLabel(2)->text(), QStringLiteral("H"));
    EXPECT_EQ(text(1), QStringLiteral("50.00"));
    const double hue = std::atan2(-40.0, 30.0) * 180 / M_PI + 360;
    EXPECT_EQ(text(2), QString::number(hue, 'f', 2));
    EXPECT_EQ(slider(1), 50);
    EXPECT_EQ(slider(2), int(hue));
    EXPECT_EQ(dialog->slider(2)->maximum(), 360);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dialog->lab()[i], before[i]) << i;

    dialog->colorSpaceSelector()->setCurrentIndex(0);
    EXPECT_FALSE(dialog->isLchMode());
    EXPECT_EQ(text(1), QStringLiteral("30.00"));
    EXPECT_EQ(text(2), QStringLiteral("-40.00"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dialog->lab()[i], before[i]) << i;
}

TEST_F(LabInkDialogTest, HueTypedInLchModeIsPassedInRadians)
{
    dialog->colorSpaceSelector()->setCurrentIndex(1);
    type(1, QStringLiteral("40"));
    type(2, QStringLiteral("90"));
    EXPECT_EQ(text(2), QStringLiteral("90.00"));
    EXPECT_EQ(slider(2), 90);
    double expected[3];
    const double lhc[3] = {100, M_PI / 2, 40};
    TLabSpace::LHCToLab(lhc, expected);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(dialog->lab()[i], expected[i], 1e-9) << i;
    EXPECT_NEAR(dialog->lab()[2], 40, 1e-9);
}

TEST_F(LabInkDialogTest, PressAtTheCentrePicksOneAndMinusOne)
{
    QuickSelector* picker = dialog->picker();
    picker->resize(256, 256);
    int pickedA = 99, pickedB = 99;
    boost::signals2::scoped_connection c = picker->pointPicked.connect([&](int a, int b) {
        pickedA = a;
        pickedB = b;
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(128, 128), QPointF(128, 128), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picker, &press);
    EXPECT_EQ(pickedA, 1);
    EXPECT_EQ(pickedB, -1);
    EXPECT_EQ(dialog->lab()[1], 1);
    EXPECT_EQ(dialog->lab()[2], -1);
    EXPECT_EQ(text(1), QStringLiteral("1.00"));
    EXPECT_EQ(slider(2), -1);
    EXPECT_EQ(picker->markedA, 1);
    EXPECT_EQ(picker->markedB, -1);
}

TEST_F(LabInkDialogTest, CrossIsWhiteOnDarkPlanesAndBlackOnLightOnes)
{
    QuickSelector own;
    QuickSelector* picker = &own;
    picker->resize(256, 256);
    // clang-format off
    const struct { double lightness; QColor cross; } cases[] = {
        {49.9, Qt::white},
        {50,   Qt::black},
    };
    // clang-format on
    for (const auto& c : cases) {
        picker->lightness = c.lightness;
        picker->markedA = 20;
        picker->markedB = -30;
        picker->updatePlane();
        const QImage image = picker->grab().toImage();
        // Horizontal arm through (148, 158), away from its ends.
        EXPECT_EQ(image.pixelColor(144, 158), c.cross) << c.lightness;
        EXPECT_EQ(image.pixelColor(148, 153), c.cross) << c.lightness;
    }
}

TEST_F(LabInkDialogTest, OkAcceptsAndTheInkCarriesTheLab)
{
    type(0, QStringLiteral("50"));
    type(1, QStringLiteral("-20"));
    QTimer::singleShot(0, [this] { dialog->findChild<QPushButton*>()->click(); });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    const auto ink = dialog->labInk();
    ASSERT_TRUE(ink);
    const auto lab = ink->lab();
    EXPECT_NEAR(lab[0], 50, 1e-9);
    EXPECT_NEAR(lab[1], -20, 1e-9);
    EXPECT_NEAR(lab[2], 0, 1e-9);
    EXPECT_EQ(ink->definitionType(), 0);
}

} // namespace
