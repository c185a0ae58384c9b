// The details of the selected data set on the sections page: its name,
// date, path, patches, measurement condition and warning, the processing
// summary of a processed result, and a patch preview that follows the
// selection after a short pause. The page places the parts in its grid.
#pragma once

#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class HyperLink;
class QLabel;
class QStackedWidget;
class QTimer;
class QWidget;

namespace Measure {
class Model;
class View;
} // namespace Measure

// A caption of the sections page: the key's text in bold, a child of parent.
QLabel* sectionsBoldLabel(const char* key, QWidget* parent);

class SectionDataSetDetails
{
public:
    // clang-format off
    enum Label {
        Name = 0,
        Condition,
        Date,
        Path,
        Patches,
        WarningText,
        WarningIcon,
        ProcessCaption,
        ProcessValue,
        LabelCount
    };
    // clang-format on

    // The parts are children of the page.
    explicit SectionDataSetDetails(QWidget* page);

    QLabel* heading() const { return m_heading; }
    QStackedWidget* previewStack() const { return m_previewStack; }
    QLabel* previewText() const { return m_previewText; }
    Measure::View* patchView() const { return m_patchView; }
    QTimer* previewTimer() const { return m_previewTimer; }
    HyperLink* previewLink() const { return m_previewLink; }
    // The captions and values with the larger preview's link below.
    QWidget* panel() const { return m_panel; }
    QLabel* label(int which) const { return m_labels[std::size_t(which)]; }

    // Empties every detail and shows the preview's text page.
    void clear();
    // The preview's text when no single data set can be shown.
    void showNoMeasurements();
    void showChooseOne();
    // The data set's details; the processing summary is shown unless empty.
    // Starts the pause after which the preview shows the data set.
    void showDataSet(const OvnDatasetStruct& dataSet, const std::string& processingSummary);
    // The patches of the data set's chart layout in place of the text page.
    void showPreview(OvnDatasetStruct& dataSet);
    void showTextPage();

    // "USING 1 MEASUREMENT" or "AVERAGED USING %1 MEASUREMENTS", and how the
    // section's finished record smoothed and synchronised them.
    static std::string processingSummary(const OvWizardData& data, const OvnSectionPtr& section);

private:
    QLabel* m_heading;
    QStackedWidget* m_previewStack;
    QLabel* m_previewText;
    Measure::View* m_patchView;
    boost::shared_ptr<Measure::Model> m_previewModel;
    QTimer* m_previewTimer;
    HyperLink* m_previewLink;
    QWidget* m_panel;
    std::vector<QLabel*> m_labels;
};
