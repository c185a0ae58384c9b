/*
 * Shows the waiting tickets and passes the user's answers to a PressFrontEnd, which is held by
 * reference and must outlive the window. A timer runs scanNow, which redraws the list when the
 * front end reports a change; a button click runs answer, which hands over the chosen row and
 * shows the outcome. The row number serves as the index into tickets(), so the list must be
 * redrawn whenever the tickets change. Texts come from a map filled once at construction.
 */
#include "Peers/PressEmulator/EmulatorWindow.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <sstream>

namespace pressemulator {

namespace {

// The program's English texts, from the catalogue of the program beside
// which the emulator is installed: key, tab, text, one a line.
std::map<std::string, QString> programTexts()
{
    std::map<std::string, QString> texts;
    const std::string path = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("Resources/Localization/en/Chromaplan.strings"))
                                 .toStdString();
    std::string bytes, reason;
    // The limit is 16 MiB (16 << 20 = 16777216 bytes). When the read fails the map stays empty,
    // and text() then shows the keys themselves.
    if (WideFile::ReadRegularFile(path, 16u << 20, bytes, reason) != WideFile::RegularFileRead::Ok)
        return texts;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tab = line.find('\t');
        // Testing tab > 0 drops lines with an empty key and also makes line[0] valid to read. When
        // a key occurs twice, emplace keeps the first text.
        if (tab != std::string::npos && tab > 0 && line[0] != '#')
            texts.emplace(line.substr(0, tab), QString::fromStdString(line.substr(tab + 1)));
    }
    return texts;
}

// The texts of the three answers: started, done, failed.
const char* const kAnswerTexts[3][3] = {
    {"MEASURING STARTED", "MEASURING SUCCESSFULLY COMPLETED", "ERROR WHILE MEASURING"},
    {"SIGNALLING CANCEL", "CANCEL SIGNALLED", "ERROR WHILE CANCELLING"},
    {"SIGNALLING ERROR", "ERROR SIGNALLED", "ERROR WHILE ERRORING"},
};

} // namespace

EmulatorWindow::EmulatorWindow(PressFrontEnd& frontEnd, int pollMs, QWidget* parent)
    : QWidget(parent), m_frontEnd(frontEnd), m_texts(programTexts()), m_list(new QListWidget(this)),
      m_message(new QLabel(this)), m_timer(new QTimer(this))
{
    setWindowTitle(text("DIGITAL PRESS SIMULATOR"));
    m_list->setObjectName(QStringLiteral("SELECT JSON FILE"));
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    const char* const keys[3] = {"MEASURE", "CANCEL", "ERROR"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(text(keys[i]), this);
        m_buttons[i]->setObjectName(QString::fromLatin1(keys[i]));
        row->addWidget(m_buttons[i]);
        // Positions 0, 1 and 2 become Measure, Cancel and Error, so the keys above, the enum and
        // the rows of kAnswerTexts must keep the same order.
        const auto kind = PressFrontEnd::Answer(i);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, kind] { answer(kind); });
    }
    layout->addLayout(row);
    layout->addWidget(m_message);
    if (m_frontEnd.isOpen())
        m_message->setText(text("SELECT A FILE AND THEN CHOOSE AN ACTION TO PERFORM"));
    else
        m_message->setText(QString::fromStdString(m_frontEnd.openError()));
    connect(m_timer, &QTimer::timeout, this, &EmulatorWindow::scanNow);
    // The tickets already waiting are listed at once.
    scanNow();
    m_timer->start(pollMs);
}

QString EmulatorWindow::text(const char* key) const
{
    const auto found = m_texts.find(key);
    return found != m_texts.end() ? found->second : QString::fromLatin1(key);
}

void EmulatorWindow::scanNow()
{
    if (m_frontEnd.isOpen() && m_frontEnd.scan())
        showTickets();
}

void EmulatorWindow::showTickets()
{
    // clear() loses the selection, so it is noted beforehand; if there was one, the first row is
    // selected afterwards.
    const bool chosen = m_list->currentRow() >= 0;
    m_list->clear();
    for (const PressFrontEnd::Ticket& ticket : m_frontEnd.tickets())
        m_list->addItem(QString::fromStdString(ticket.jsonPath));
    if (chosen && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void EmulatorWindow::answer(PressFrontEnd::Answer kind)
{
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->currentItem())
        return;
    m_message->setText(text(kAnswerTexts[kind][0]));
    // Nothing else can be chosen or pressed until the front end has returned, with either result.
    for (QPushButton* button : m_buttons)
        button->setEnabled(false);
    m_list->setEnabled(false);
    const bool done = m_frontEnd.answer(std::size_t(row), kind);
    for (QPushButton* button : m_buttons)
        button->setEnabled(true);
    m_list->setEnabled(true);
    // Column 1 is success, column 2 failure: a cancel that worked shows kAnswerTexts[1][1],
    // "CANCEL SIGNALLED". A failed answer leaves the tickets as they were, so no redraw is needed.
    m_message->setText(text(kAnswerTexts[kind][done ? 1 : 2]));
    if (done)
        showTickets();
}

} // namespace pressemulator
