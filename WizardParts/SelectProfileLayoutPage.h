// The page on which a measure wizard chooses the overprint chart to print
// and measure: chart selector with a new-chart entry, preview and facts of
// the chart, a check against the press's printable size, and the chart's
// PDF files. The derived page lists the charts and knows the ink set.
#pragma once

#include "Widgets/WizardHistory.h"

#include "Imported/HueCoreShared/InkBooks.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>
#include <utility>
#include <vector>

class HyperLink;
class LayoutModel;
class PopupMenu;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class WarningWidget;

namespace Measure {
class Model;
class View;
} // namespace Measure

class SelectProfileLayoutPage : public WizardWithHistoryPage
{
public:
    enum ChartSize {
        NoChartSize = 0,
        NormalChartSize = 1,
        LargeChartSize = 2
    };
    using PreviewModelFactory = boost::function<boost::shared_ptr<Measure::Model>(const std::string&)>;

    boost::signals2::signal<void(ChartSize)> chartSizeChanged;
    boost::signals2::signal<void(const std::string&)> layoutChanged;
    boost::signals2::signal<void(double, double)> chartDimensionsChanged;

    SelectProfileLayoutPage(int mode, int chartSizes, int actions, bool allowNewChart, QWidget* parent = nullptr);
    ~SelectProfileLayoutPage() override;

    void setPreviewModelFactory(const PreviewModelFactory& factory) { m_previewModelFactory = factory; }
    void setActionsState(int mask, bool enableMode);
    ChartSize currentChartSize() const;
    bool selectChartSize(ChartSize size);
    bool selectChart(const std::string& layoutName, bool enabled);
    std::string currentLayoutName() const;
    void refreshChart();

    void initializePage() override;
    bool validatePage() override;
    // Next is offered only while a chart is chosen.
    bool isComplete() const override;

    virtual std::vector<std::string> mainCharts(ChartSize size) = 0;
    virtual std::vector<std::string> preferredCharts(ChartSize size);
    virtual std::vector<std::string> extraCharts(ChartSize size);
    virtual std::vector<TCMS::InkSetInk> inkSetInks() = 0;
    virtual int inkSet() = 0;
    virtual QString noChartsMessage();
    virtual std::pair<double, double> pressDimensions();
    virtual bool swapChartDimensions();
    // The chart's two dimensions in millimetres, before any swap.
    virtual std::pair<double, double> chartDimensions(const std::string& layoutName);
    virtual std::vector<std::string> sections();
    virtual void onSectionChanged(int index, const std::string& name);
    virtual std::string pdfNameSuffix();

    QComboBox* sizeSelector() const { return m_sizeSelector; }
    QComboBox* chartSelector() const { return m_chartSelector; }
    QLabel* sectionLabel() const { return m_sectionLabel; }
    QComboBox* sectionSelector() const { return m_sectionSelector; }
    Measure::View* preview() const { return m_preview; }
    PopupMenu* previewMenu() const { return m_previewMenu; }
    QAction* exportAction() const { return m_exportAction; }
    HyperLink* viewChartLink() const { return m_viewChartLink; }
    HyperLink* showFileInfoLink() const { return m_showFileInfoLink; }
    QPushButton* saveAsPdfButton() const { return m_saveAsPdfButton; }
    QLabel* pagesValue() const { return m_pagesValue; }
    QLabel* widthValue() const { return m_widthValue; }
    QLabel* heightValue() const { return m_heightValue; }
    QLabel* chartTypeValue() const { return m_chartTypeValue; }
    QLabel* dataTypeValue() const { return m_dataTypeValue; }
    WarningWidget* dimensionWarning() const { return m_dimensionWarning; }
    WarningWidget* noChartsWarning() const { return m_noChartsWarning; }
    QLabel* hintLabel() const { return m_hintLabel; }

    void onViewChart();
    void onShowFileInfo();
    void onSaveChartAsPdf();
    void onExportChart();
    void onPreviewContextMenu();

protected:
    // While above 0 the selectors' chart and section changes are ignored.
    int m_updating = 0;

private:
    void onChartSizeChanged(int index);
    void onChartChanged(int index);
    bool isNewChartEntryCurrent() const;
    // A chart of the lists: neither the new-chart entry nor a separator.
    bool isChartEntry(int index) const;
    void fillCharts(int sizeIndex);
    bool runNewChartDialog();
    void updateHint();
    void updateNoChartsWarning();
    // The current layout with its PDF files made when they are missing.
    boost::shared_ptr<LayoutModel> layoutWithPdfFiles();

    int m_mode;
    int m_chartSizes;
    int m_actions;
    std::vector<ChartSize> m_sizes;
    bool m_allowNewChart;
    std::string m_selectedChartName;
    PreviewModelFactory m_previewModelFactory;
    QLabel* m_hintLabel = nullptr;
    HyperLink* m_viewChartLink = nullptr;
    HyperLink* m_showFileInfoLink = nullptr;
    QPushButton* m_saveAsPdfButton = nullptr;
    QComboBox* m_sizeSelector = nullptr;
    QComboBox* m_chartSelector = nullptr;
    QLabel* m_sectionLabel = nullptr;
    QComboBox* m_sectionSelector = nullptr;
    Measure::View* m_preview = nullptr;
    PopupMenu* m_previewMenu = nullptr;
    QAction* m_exportAction = nullptr;
    QLabel* m_pagesValue = nullptr;
    QLabel* m_widthValue = nullptr;
    QLabel* m_heightValue = nullptr;
    QLabel* m_chartTypeValue = nullptr;
    QLabel* m_dataTypeValue = nullptr;
    WarningWidget* m_dimensionWarning = nullptr;
    WarningWidget* m_noChartsWarning = nullptr;
};
