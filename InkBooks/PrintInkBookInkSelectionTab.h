// The INKBOOK page of the print-ink-book dialog: the book and its page
// count, whether the whole book, a range of pages or hand-picked inks are
// printed, and the inks that will be printed. Every choice is written into
// the job's record at once.
#pragma once

#include "InkBooks/PrintInkBookData.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <optional>
#include <set>
#include <vector>

class AutoDefaultStealer;
class InkModel;
class InksListWidget;
class PlusMinusButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QString;

// The 1-based pages of a text such as "7-9,4"; empty for an empty text, no
// value for an invalid one (a range must rise and end within pageCount).
// In its own namespace: the print-settings dialog has a page-range parser
// of the same name and parameters.
namespace PrintInkBook {
std::optional<std::set<unsigned>> parsePageRange(const QString& text, unsigned pageCount);
}

class PrintInkBookInkSelectionTab : public QWidget
{
public:
    PrintInkBookInkSelectionTab(AutoDefaultStealer* stealer, const boost::shared_ptr<PrintInkBookData>& data,
                                QWidget* parent);
    ~PrintInkBookInkSelectionTab() override;

    void selectionModeChanged(bool force);
    void pageRangeEdited();
    void addInks();
    void removeInks();
    void updatePlusMinus();
    void showEntries();

    QLabel* inkBookIndicator() const { return m_indicator; }
    QComboBox* modeComboBox() const { return m_mode; }
    QLineEdit* pageRangeEdit() const { return m_range; }
    InksListWidget* inksList() const { return m_list; }
    PlusMinusButton* plusMinus() const { return m_plusMinus; }
    QLabel* pageRangeLabel() const { return m_rangeLabel; }
    QLabel* exampleLabel() const { return m_example; }
    unsigned pageCount() const { return m_pageCount; }

private:
    void selectEntireBook();

    boost::shared_ptr<PrintInkBookData> m_data;
    std::vector<boost::shared_ptr<InkModel>> m_rememberedInks;
    QLabel* m_indicator;
    QComboBox* m_mode;
    QLineEdit* m_range;
    PlusMinusButton* m_plusMinus;
    InksListWidget* m_list;
    QLabel* m_example;
    QLabel* m_rangeLabel;
    unsigned m_pageCount = 0;
    boost::signals2::scoped_connection m_plusConnection;
    boost::signals2::scoped_connection m_minusConnection;
    boost::signals2::scoped_connection m_listConnection;
    boost::signals2::scoped_connection m_entriesConnection;
};
