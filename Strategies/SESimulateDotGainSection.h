// The "SIMULATE DOT GAIN" section of the strategy editor: the strategy's
// default dot-gain simulation curve and its per-ink curves, with the
// details of the selected rows' curve. Every change goes into the strategy
// at once and marks the editor modified.
#pragma once

#include "Strategies/InkCurvesList.h"
#include "Strategies/StrategyEditorSection.h"

#include <QGroupBox>

class CurveDisplayWidget;
class CurvePointsWidget;
class CurvesModelUpdater;
class PlusMinusButton;
class QLabel;
class QPushButton;
class ScopedConnection;
struct ColorObjectsSelectorContext;

// The curve of the selected rows: name, drawing and points, and the
// buttons to choose another curve and to open the curve editor.
class InkCurveDetailsWidget : public QGroupBox
{
public:
    boost::signals2::signal<void()> selectCurveClicked;
    boost::signals2::signal<void()> openCurveEditorClicked;
    boost::signals2::signal<void(const boost::shared_ptr<CurveModel>&)> curveDropped;

    explicit InkCurveDetailsWidget(QWidget* parent = nullptr);
    ~InkCurveDetailsWidget() override;

    // Opens the curve's file on a worker before showing it.
    void setCurve(const boost::shared_ptr<CurveModel>& curve, bool multipleSelection);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QPushButton* selectButton() const { return m_selectButton; }
    QPushButton* openButton() const { return m_openButton; }
    CurveDisplayWidget* curveDisplay() const { return m_curveDisplay; }
    CurvePointsWidget* pointsList() const { return m_pointsList; }

private:
    bool m_readOnly = false;
    QLabel* m_iconLabel;
    QLabel* m_nameLabel;
    QPushButton* m_selectButton;
    QPushButton* m_openButton;
    CurveDisplayWidget* m_curveDisplay;
    CurvePointsWidget* m_pointsList;
    boost::signals2::scoped_connection m_dropConnection;
};

class SESimulateDotGainSection : public StrategyEditorSection
{
    Q_OBJECT
public:
    explicit SESimulateDotGainSection(StrategyEditorWidget* editor);
    ~SESimulateDotGainSection() override;

    QPixmap sectionIcon() const override;
    std::string sectionTitle() const override;
    void refresh() override;
    bool canLeave() override;

    InkCurvesListView* listView() const { return m_listView; }
    InkCurvesListModelPtr listModel() const { return m_listModel; }
    PlusMinusButton* addRemoveButton() const { return m_addRemoveButton; }
    QLabel* defaultCurveLabel() const { return m_defaultCurveLabel; }
    QLabel* hintLabel() const { return m_hintLabel; }
    InkCurveDetailsWidget* curveDetails() const { return m_curveDetails; }

    void addInkCurves(const std::vector<boost::shared_ptr<InkModel>>& inks);
    void onAddClicked();
    void onRemoveClicked();
    void onApplyOnActivated(const QModelIndex& index);
    void onCurveActivated(const QModelIndex& index);
    void onSelectCurveClicked();
    void onCurveDroppedOnRow(const QModelIndex& index, const boost::shared_ptr<CurveModel>& curve);
    void onCurveDroppedOnDetails(const boost::shared_ptr<CurveModel>& curve);
    void onOpenCurveEditorClicked();
    void onCurvesChanged();

private:
    std::vector<boost::shared_ptr<InkModel>> chooseInks();
    boost::shared_ptr<InkModel> chooseOtherInk();
    boost::shared_ptr<CurveModel> chooseCurve(const boost::shared_ptr<InkModel>& ink, bool multipleRows);
    bool setDefaultCurve(const boost::shared_ptr<CurveModel>& curve);
    bool writeInkCurve(const InkCurveItem& item);
    bool removeInkCurve(const boost::shared_ptr<InkModel>& ink);
    bool replaceInkCurve(const boost::shared_ptr<InkModel>& oldInk, const InkCurveItem& item);
    void setCurveOfRows(const QModelIndexList& indexes, const boost::shared_ptr<CurveModel>& curve);
    void replaceInk(const QModelIndex& index, const boost::shared_ptr<InkModel>& ink);
    void updateCurveDetails();
    void updateDefaultCurveLabel();
    void updateContextContents(bool readOnly);
    void selectRow(const QModelIndex& index);
    QModelIndexList selectedRows() const;
    void warn(const QString& text);

    boost::shared_ptr<ColorObjectsSelectorContext> m_inkSelectorContext;
    boost::shared_ptr<ColorObjectsSelectorContext> m_curveSelectorContext;
    InkCurvesListView* m_listView;
    InkCurvesListModelPtr m_listModel;
    PlusMinusButton* m_addRemoveButton;
    QLabel* m_defaultCurveLabel;
    QLabel* m_hintLabel;
    InkCurveDetailsWidget* m_curveDetails;
    boost::shared_ptr<CurvesModelUpdater> m_curvesNotifier;
    boost::shared_ptr<ScopedConnection> m_curvesConnection;
    // Guards a posted curve notification against a section gone meanwhile.
    boost::shared_ptr<bool> m_alive;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
