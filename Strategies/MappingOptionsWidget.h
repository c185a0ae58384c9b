// The small widgets beside the mapping list of the map-inks section: the
// row of add/remove buttons, the name rules of one ink-book mapping, and
// the preview of what the strategy makes of every ink of a book. None of
// them writes the strategy; the section does on their signals.
#pragma once

#include "Strategies/MappingList.h"

#include "Widgets/PseudoSegmentedButton.h"

#include <QDialog>
#include <QGroupBox>

class QLineEdit;
class QPushButton;
class StrategyEditorModel;

class SEMapInksListActionButton : public PseudoSegmentedButton
{
public:
    boost::signals2::signal<void()> addInkBookMappingClicked;
    boost::signals2::signal<void()> addInkMappingClicked;
    boost::signals2::signal<void()> removeMappingClicked;

    explicit SEMapInksListActionButton(QWidget* parent = nullptr);
    ~SEMapInksListActionButton() override;
    void onButtonClicked(int index);

private:
    boost::signals2::scoped_connection m_clickedConnection;
};

class MappingOptionsWidget : public QGroupBox
{
public:
    // The old item and the new one, made from the texts of the edits.
    boost::signals2::signal<void(const InkBookMappingItemPtr&, const InkBookMappingItemPtr&)> mappingChanged;

    MappingOptionsWidget(const boost::shared_ptr<StrategyEditorModel>& editorModel, QWidget* parent = nullptr);
    ~MappingOptionsWidget() override;

    void setItem(const InkBookMappingItemPtr& item);
    InkBookMappingItemPtr item() const { return m_item; }
    void setReadOnly(bool readOnly);
    // Reports the four texts as a new item, changed or not.
    void onEditingFinished();
    // Commits the texts, then shows the preview of the source book.
    void onPreview();

private:
    boost::shared_ptr<StrategyEditorModel> m_editorModel;
    InkBookMappingItemPtr m_item;
    bool m_updating = false;
    bool m_readOnly = false;
    QLineEdit* m_startEdit;
    QLineEdit* m_startWithEdit;
    QLineEdit* m_endEdit;
    QLineEdit* m_endWithEdit;
    QPushButton* m_previewButton;
};

// One row per ink of the book: the ink and the ink the strategy maps it to.
class PreviewInkBookMappingsDialog : public QDialog
{
public:
    PreviewInkBookMappingsDialog(const boost::shared_ptr<StrategyModel>& strategy,
                                 const boost::shared_ptr<InkBookModel>& inkBook, QWidget* parent = nullptr,
                                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~PreviewInkBookMappingsDialog() override;
    MappingListView* listView() const { return m_listView; }
    MappingListModelPtr listModel() const { return m_listModel; }

private:
    MappingListView* m_listView;
    MappingListModelPtr m_listModel;
};
