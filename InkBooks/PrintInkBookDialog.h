// Prints swatch charts of an ink book's inks on a digital press: the PRESS,
// INKBOOK and LAYOUT tabs fill one job record; PRINT converts the inks
// through the strategy, has the chart library write the chart as PDF files
// on a worker thread and hands them to the press's hot folder.
#pragma once

#include "InkBooks/PrintInkBookData.h"

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

class AutoDefaultStealer;
class PIDPressTab;
class PrintInkBookInkSelectionTab;
class PrintInkBookLayoutTab;
class Progress;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;
template <class T>
class WidgetHolder;
namespace UiExtras {
class BusyIndicator;
}

struct PrintInkBookRequest
{
    boost::shared_ptr<DigitalPressModel> press;
    boost::shared_ptr<DigitalPressCalibrationModel> configuration;
    PrintInkBookData::Entries entries;
    PrintInkBookData::InkBooks inkBooks;
    PIBSelectionMode selectionMode = EntireInkBook;

    // The ink-book side: no press, no configuration.
    static PrintInkBookRequest fromInkBooks(const PrintInkBookData::InkBooks& books,
                                            const PrintInkBookData::Entries& entries, PIBSelectionMode mode);
    // A press configuration's side.
    static PrintInkBookRequest fromConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                                                 const PrintInkBookData::InkBooks& books,
                                                 const PrintInkBookData::Entries& entries, PIBSelectionMode mode);
};

// Chart slots of entries that keep the ink book's layout: slots run page by
// page, column by column, row by row; runs of empty slots that would leave
// whole strips empty are shortened by whole strips. Empty when the entries
// do not rise strictly in the book or an entry is missing.
std::vector<int> inkBookPatchPositions(const PrintInkBookData::Entries& entries, int rowsPerPage, int columnsPerPage,
                                       int patchesPerStrip);
// One (page, column) label per strip, both 1-based; (k + 1, 0) without page
// and column numbers or when they cannot be used.
std::vector<std::pair<int, int>> inkBookStripLabels(const PrintInkBookData::Entries& entries, int strips,
                                                    bool pageAndColumnNumbers);

class PrintInkBookDialog : public QDialog
{
    Q_OBJECT
public:
    PrintInkBookDialog(const PrintInkBookRequest& request, QWidget* parent = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~PrintInkBookDialog() override;

    // PRINT is enabled exactly when a configuration, a strategy and
    // entries are there; returns that.
    bool updatePrintButton();
    void onPrint();
    // Closes when idle; during a print asks it to stop and clean up.
    void reject() override;
    void onMessageSet(std::string message);
    void onProgressText(std::string text);
    // The worker: the PDF files written, empty after a failure it reported.
    std::vector<std::string> generateAndOutputChart(Progress* progress,
                                                    const boost::shared_ptr<PrintInkBookData>& data);

    boost::shared_ptr<PrintInkBookData> data() const { return m_data; }
    PIDPressTab* pressTab() const { return m_pressTab; }
    QTabWidget* tabWidget() const { return m_tabs; }
    QPushButton* printButton() const { return m_print; }
    QLabel* statusLabel() const { return m_status; }

Q_SIGNALS:
    void _signalMessageSet(std::string message);

private:
    void returnToIdle();

    boost::shared_ptr<PrintInkBookData> m_data;
    QTabWidget* m_tabs;
    PrintInkBookInkSelectionTab* m_inkSelectionTab;
    PrintInkBookLayoutTab* m_layoutTab;
    PIDPressTab* m_pressTab;
    QDialogButtonBox* m_buttons;
    QPushButton* m_print;
    QPushButton* m_cancel;
    QLabel* m_action;
    QLabel* m_status;
    WidgetHolder<UiExtras::BusyIndicator>* m_busy;
    AutoDefaultStealer* m_stealer;
    bool m_cancelled = false;
    // The application's exit was asked while a print waited.
    bool m_exitAsked = false;
    // From Print to the print's end.
    bool m_printing = false;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
