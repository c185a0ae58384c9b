// The drawing of one chart page: a grid of the page's patches in their
// measured colours (the measurement type shown, else what the chart was
// read with; for named measurement sets, the set shown), a patch without
// one in the colour its inks print, with optional borders, greyed-out
// patches and a selected patch, in a scroll area when the patches do not
// fit. The controller marks the patch it is reading.
#pragma once

#include <QAbstractScrollArea>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <set>
#include <string>
#include <vector>

namespace Measure {

class Model;
class Sample;

class View : public QAbstractScrollArea
{
public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    // The chart sample under the pointer, as the pointer moves over it.
    boost::signals2::signal<void(unsigned int)> sampleHovered;
    // A patch became the selected one.
    boost::signals2::signal<void(unsigned int)> sampleSelected;

    // The int results tell success (0); callers of the program ignore them.
    int setModel(const boost::shared_ptr<Model>& model);
    boost::shared_ptr<Model> model() const { return m_model; }
    int setPage(int page);
    int page() const { return m_page; }
    // The pages of the model in the view's layout; 1 for the whole chart.
    int nrPages() const;
    // 1 shows the whole chart at once; any other value page by page.
    void setLayoutType(int type);
    int layoutType() const { return m_layoutType; }
    // A fixed scale of the patches (1 is their natural size); setting it
    // leaves the fit-to-widget scaling mode.
    void setScaling(double scale);
    double scaling() const { return m_scale; }
    // The chart sample at a point of the widget; -1 when none.
    int sampleAt(const QPoint& point) const;
    void setShowPatchBorders(bool on);
    // 0 shows every patch plainly; 1 greys out unmeasured patches; 2 greys
    // out measured ones.
    void setGreyOutMode(int mode);
    int greyOutMode() const { return m_greyOutMode; }
    void setSelectionMode(int mode);
    int selectionMode() const { return m_selectionMode; }
    void resetSelection();
    int selectedSample() const { return m_selected; }
    void setSelectedSample(int index);
    // Selects a chart sample, turning to its page when it lies on another
    // one (showPage); the first flag (adding to the selection) is accepted
    // and not used.
    void selectSample(int sample, bool addToSelection, bool showPage);
    // 0 selects single patches.
    void setSelectionUnit(int unit) { m_selectionUnit = unit; }
    int selectionUnit() const { return m_selectionUnit; }
    // Whether a change of the model's data selects the changed sample.
    void setSelectOnDataChanged(bool on) { m_selectOnDataChanged = on; }
    bool selectOnDataChanged() const { return m_selectOnDataChanged; }
    bool showsPatchBorders() const { return m_borders; }
    // Type 5 draws the named measurement sets: the first key, and in view
    // mode 1 the second key beside it in each patch.
    void setMeasurementType(int layoutType, int measurementType, const std::string& firstKey,
                            const std::string& secondKey);
    int measurementType() const { return m_measurementType; }
    const std::string& firstKey() const { return m_firstKey; }
    const std::string& secondKey() const { return m_secondKey; }
    void setSceneUpdatesEnabled(bool on);
    bool sceneUpdatesEnabled() const { return m_sceneUpdates; }
    // 1 is compact (smaller patches); with named measurement sets it shows
    // two sets compared.
    void setViewMode(int mode);
    int viewMode() const { return m_viewMode; }
    // 0 draws at patch size; 1 scales the page into the widget.
    void setScalingMode(int mode);
    int scalingMode() const { return m_scalingMode; }
    void setLayoutStyle(int style);
    int layoutStyle() const { return m_layoutStyle; }

    // Chart sample indices drawn with a highlight frame; empty for none.
    void setHighlightedPatches(const std::set<unsigned>& patches);
    const std::set<unsigned>& highlightedPatches() const { return m_highlighted; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int patchSize() const;
    // The size of the drawn chart and the scroll bars' ranges after it.
    QSize contentSize() const;
    void updateScrollBars();
    void changed();
    // The chart samples shown, with the chart number of the first.
    std::vector<Sample*> shownSamples(int* first) const;
    double shownPatchSize(int columns, int rows) const;
    // The colour the chart's inks print at these device values.
    QColor inkColour(const std::vector<double>& device) const;

    boost::shared_ptr<Model> m_model;
    std::vector<double> m_inkFilters; // three per device field of the model's inks
    int m_page = 0;
    bool m_borders = false;
    int m_greyOutMode = 0;
    int m_selectionMode = 0;
    int m_selected = -1;
    int m_measurementType = 4;
    bool m_sceneUpdates = true;
    int m_viewMode = 0;
    int m_scalingMode = 0;
    int m_layoutStyle = 0;
    int m_selectionUnit = 0;
    int m_layoutType = 2;
    double m_scale = 1.0;
    bool m_selectOnDataChanged = true;
    std::string m_firstKey;
    std::string m_secondKey;
    std::set<unsigned> m_highlighted;
};

} // namespace Measure
