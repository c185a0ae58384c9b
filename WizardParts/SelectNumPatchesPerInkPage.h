// The wizard page that asks how many colour patches of each spot colour
// the first test chart holds: a non-linear slider and a spin box set the
// number together, with the chart pages and layouts it needs.
#pragma once

#include "Widgets/WidgetHolder.h"
#include "Widgets/WizardHistory.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

class PrintDeviceInfo;
class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;

// Holds the slider and writes its tick labels under it.
class SliderContainer : public QWidget
{
public:
    SliderContainer(const std::vector<QString>& labels, QWidget* parent = nullptr);
    ~SliderContainer() override;

    WidgetHolder<QSlider>* holder() const { return m_holder; }
    // Where the tick label of the index is drawn, in the container: centred
    // under its tick, as wide as its text.
    QRect labelRect(int index) const;
    QFont labelFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QString> m_labels;
    WidgetHolder<QSlider>* m_holder;
};

class SelectNumPatchesPerInkPage : public WizardWithHistoryPage
{
public:
    // How many patches fit one chart page and how many chart pages one
    // sheet, for an instrument type and a page size (-1 for unknown). They
    // belong to the application core, which the wizard hands in.
    using PatchesPerPage = boost::function<unsigned(int meterType, double width, double height, bool optimum)>;
    using PagesPerSheet = boost::function<int(int meterType, double width, double height)>;

    explicit SelectNumPatchesPerInkPage(QWidget* parent = nullptr);
    ~SelectNumPatchesPerInkPage() override;

    virtual boost::shared_ptr<PrintDeviceInfo> printDevice() = 0;
    virtual int inkCount() = 0;
    virtual bool useOptimumLayout();
    virtual void patchCountChanged(int count);
    virtual void setFillPageOptionVisible(bool visible);
    virtual void fillPageChanged(bool fill);

    int numPatchesPerInk() const { return m_count; }
    void setPatchCount(int count);
    int chartPages();
    void setShowPagesAndLayouts(bool show) { m_showPagesAndLayouts = show; }
    void setChartGeometry(const PatchesPerPage& patchesPerPage, const PagesPerSheet& pagesPerSheet);

    void initializePage() override;
    bool validatePage() override;

    static int sliderToCount(int position);
    static int countToSlider(int count);
    // Chart pages and sheet layouts for count patches of every ink; both 0
    // while the geometry is unknown or answers no room.
    void computePagesAndLayouts(int count, int* pages, int* layouts);

    void sliderMoved(int position);
    void countChanged(int count);
    void fillPageToggled(bool checked);

    QSlider* slider() const { return m_slider; }
    QSpinBox* spinBox() const { return m_spinBox; }
    QLabel* resultLabel() const { return m_resultLabel; }
    QCheckBox* fillPageBox() const { return m_fillPageBox; }

private:
    boost::shared_ptr<PrintDeviceInfo> m_printDevice;
    QLabel* m_firstIterationNote;
    QLabel* m_headerLabel;
    QLabel* m_countLabel;
    QSlider* m_slider;
    QSpinBox* m_spinBox;
    QLabel* m_resultLabel;
    QLabel* m_fillPageNote;
    QLabel* m_instructionLabel;
    QCheckBox* m_fillPageBox;
    int m_count = 10;
    bool m_sliderDriven = false;
    bool m_spinDriven = false;
    bool m_initialising = false;
    bool m_showPagesAndLayouts = true;
    PatchesPerPage m_patchesPerPage;
    PagesPerSheet m_pagesPerSheet;
};
