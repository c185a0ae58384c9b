// The visual method's choice: the printed variation chart of one spot colour
// is shown page by page, and the patch the user clicks becomes the spot
// colour's new values. In dynamic mode the page follows itself once per
// chosen spot colour; in fixed mode it serves one index and one next page.
#pragma once

#include "DigitalPresses/RSCPage.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class QLabel;
class QSpinBox;
class QStackedLayout;
class QTimer;
class ScopedConnection;
class VariationChart;
class VariationsView;

class RSCSelectBestVariationPage : public RSCPage
{
public:
    explicit RSCSelectBestVariationPage(RSCRun* run, int fixedNextId = -1, int fixedIndex = -1);
    ~RSCSelectBestVariationPage() override;

    void initializePage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    bool continueResumeOnSamePage() override;
    void onShown() override;

    void onVariationSelected(std::vector<double> values);
    void onPageNumberChanged(int page);
    void updatePreview();

    QLabel* questionLabel() const { return m_questionLabel; }
    QLabel* instructionLabel() const { return m_instructionLabel; }
    QLabel* pageCountLabel() const { return m_pageCountLabel; }
    QLabel* progressLabel() const { return m_progressLabel; }
    QSpinBox* pageSpinBox() const { return m_spinBox; }
    QStackedLayout* stack() const { return m_stack; }
    VariationsView* variationsView() const { return m_view; }
    QTimer* updateTimer() const { return m_timer; }
    boost::shared_ptr<VariationChart> chart() const { return m_chart; }

private:
    bool isDynamic() const { return m_fixedNextId < 0; }
    void highlightConversion();
    void setSpinBoxPage(int page);
    // What to do here: choose a variation, or print the chart first.
    void showInstruction();

    int m_fixedNextId;
    int m_fixedIndex;
    QLabel* m_questionLabel;
    QStackedLayout* m_stack;
    VariationsView* m_view;
    QSpinBox* m_spinBox;
    QLabel* m_pageCountLabel;
    QLabel* m_progressLabel;
    QLabel* m_instructionLabel;
    QTimer* m_timer;
    boost::shared_ptr<VariationChart> m_chart;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

// Values over chart channels (the output channels outside the inks for
// multicolour, in output order) spread over all output channels: each
// clicked value lands on its channel, every other channel is 0.
std::vector<double> variationValuesForOutputs(const std::vector<double>& clicked, const std::vector<int>& chartChannels,
                                              std::size_t outputCount);
// Output-channel values reduced to the chart channels, the way the chart
// shows its patches.
std::vector<double> chartChannelValues(const std::vector<double>& values, const std::vector<int>& chartChannels);
// A copy with every value above 1 replaced by 1.
std::vector<double> clampToOne(std::vector<double> values);
