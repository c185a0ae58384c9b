// What converting a classic strategy into a digital printing strategy
// loses or changes: the unsupported features of one classic strategy and
// the read-only list of issues and remarks the conversion dialog shows.
#pragma once

#include <QScrollArea>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <set>
#include <vector>

class ConversionCompatibilityWidget;
class DisclosureTriangle;
class InkModel;
class QVBoxLayout;
class StrategyModel;
class WarningWidget;

class UnsupportedFeatures
{
public:
    // Asks the library what the digital printing type lacks of the strategy.
    explicit UnsupportedFeatures(const boost::shared_ptr<StrategyModel>& strategy);

    bool hasFeature(int feature) const;
    bool specifiesIlluminant() const { return hasFeature(0); }
    bool overrulesSubstrate() const { return hasFeature(1); }
    bool usesInkRefinement() const { return hasFeature(2); }
    bool hasNonRelativeRenderingIntent() const { return hasFeature(3); }
    bool usesBlackGeneration() const;
    bool usesConstantHueGamutMapping() const { return hasFeature(7) || hasFeature(13); }
    bool hasUnsupportedOutputChannels() const { return hasFeature(8); }
    bool convertsProcessInks() const { return hasFeature(9); }
    bool hasDeviceLinkRefinement() const { return hasFeature(10); }
    bool hasRefinedSpotColors() const { return hasFeature(11); }
    bool usesMatchInks() const { return hasFeature(12); }
    bool hasMaxCoverage300() const { return hasFeature(16); }
    // Shown only together with match inks.
    bool hasOptimizedProfiledInks() const { return hasFeature(17); }
    bool usesTuningCurves() const { return hasFeature(18); }
    // The one remark.
    bool usesInkMapping() const { return hasFeature(19); }

    // The number of issue items the widget shows.
    int issueCount() const;
    // The inks whose refinement becomes custom values.
    std::vector<boost::shared_ptr<InkModel>> refinedInks() const;
    boost::shared_ptr<StrategyModel> strategy() const { return m_strategy; }

private:
    // std::shared_ptr, as the strategy library hands the set out.
    std::shared_ptr<std::set<int>> m_features;
    boost::shared_ptr<StrategyModel> m_strategy;
};

class ConversionCompatibilityItemWidget : public QWidget
{
public:
    ConversionCompatibilityItemWidget(ConversionCompatibilityWidget* owner, const QString& heading,
                                      const QString& detail, bool isIssue);
    ConversionCompatibilityItemWidget(ConversionCompatibilityWidget* owner, const QString& heading, QWidget* detail,
                                      bool isIssue);
    ~ConversionCompatibilityItemWidget() override;

    void onToggled(bool open, const Qt::KeyboardModifiers& modifiers);

    DisclosureTriangle* triangle() const { return m_triangle; }
    WarningWidget* heading() const { return m_heading; }
    QWidget* detail() const { return m_detail; }

private:
    void setUp(const QString& heading, bool isIssue);
    void applyOpen(bool open);

    ConversionCompatibilityWidget* m_owner;
    DisclosureTriangle* m_triangle = nullptr;
    WarningWidget* m_heading = nullptr;
    QWidget* m_detail;
};

class ConversionCompatibilityWidget : public QScrollArea
{
public:
    // Builds the list once; sets the parent's maximum height to the
    // content's height plus 2.
    ConversionCompatibilityWidget(const UnsupportedFeatures& features, QWidget* parent);
    ~ConversionCompatibilityWidget() override;

    void addItem(ConversionCompatibilityItemWidget* item);
    void setAllItemsOpen(bool open);
    const std::vector<ConversionCompatibilityItemWidget*>& items() const { return m_items; }
    QWidget* contentWidget() const { return m_contentWidget; }

private:
    QWidget* m_contentWidget;
    QVBoxLayout* m_itemsLayout;
    bool m_hasItems = false;
    std::vector<ConversionCompatibilityItemWidget*> m_items;
};
