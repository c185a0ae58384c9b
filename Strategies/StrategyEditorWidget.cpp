// The strategy editor frame: its sections, the switch between them, and
// saving or reverting the strategy.
#include "Strategies/StrategyEditorWidget.h"

#include "Strategies/SEConvertCMYKSection.h"
#include "Strategies/SEInputOutputSection.h"
#include "Strategies/SEMapInksSection.h"
#include "Strategies/SESimulateDotGainSection.h"
#include "Strategies/SEConvertSpotColorsSection.h"
#include "Strategies/StrategyEditorHeader.h"
#include "Strategies/StrategyEditorModel.h"

#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Models/ContextContents.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/WarningWidget.h"

#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

StrategyEditorWidget::StrategyEditorWidget(QWidget* parent,
                                           const boost::shared_ptr<ColorObjectContextModel>& contextModel,
                                           const boost::shared_ptr<StrategyModel>& strategy)
    : QWidget(parent), m_inputOutputSection(nullptr), m_convertSpotColorsSection(nullptr),
      m_convertProcessInksSection(nullptr), m_model(new StrategyEditorModel(strategy, contextModel)),
      m_headerScrollArea(new QScrollArea(this)), m_header(new StrategyEditorHeaderWidget(m_headerScrollArea, strategy)),
      m_sectionsScrollArea(new QScrollArea(this)), m_sectionStack(new ResizingStackedWidget)
{
    m_headerScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headerScrollArea->setFrameShape(QFrame::NoFrame);
    m_headerScrollArea->setWidgetResizable(true);
    m_headerScrollArea->setFixedHeight(m_header->height());
    m_sectionsScrollArea->setFrameShape(QFrame::NoFrame);
    m_sectionsScrollArea->setWidgetResizable(true);
    m_sectionsScrollArea->setWidget(m_sectionStack);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_headerScrollArea);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    layout->addWidget(m_sectionsScrollArea, 1);

    m_inputOutputSection = new SEInputOutputSection(this);
    m_convertSpotColorsSection = new SEConvertSpotColorsSection(this);
    m_convertProcessInksSection = new SEConvertCMYKSection(this);
    sigfwd::connect(m_header, &StrategyEditorHeaderWidget::sectionSelected, this,
                    [this](StrategyEditorSection* section) { onSectionSelected(section); });

    addSection(m_inputOutputSection, 0);
    addSection(new SEMapInksSection(this), 0);
    addSection(new SESimulateDotGainSection(this), 0);
    addSection(m_convertProcessInksSection, 1);
    addSection(m_convertSpotColorsSection, 0);
    showSection(currentSection());
}

StrategyEditorWidget::~StrategyEditorWidget() = default;

bool StrategyEditorWidget::isModified() const { return m_model->isModified(); }

StrategyEditorSection* StrategyEditorWidget::currentSection() const
{
    return static_cast<StrategyEditorSection*>(m_sectionStack->currentWidget());
}

void StrategyEditorWidget::addSection(StrategyEditorSection* section, int joinerKind)
{
    m_sections.push_back(section);
    m_header->addSection(section, joinerKind);
    m_sectionStack->addWidget(section);
    // Set again so that the scroll area takes the header's new size.
    m_headerScrollArea->takeWidget();
    m_headerScrollArea->setWidget(m_header);
    if (m_sections.size() == 1)
        m_header->setCurrentSection(section);
}

void StrategyEditorWidget::clearContextContents()
{
    if (const auto contextModel = m_model->contextModel())
        contextModel->setContentsFactory(ContextContentsFactoryPtr());
}

void StrategyEditorWidget::showSection(StrategyEditorSection* section)
{
    if (!section)
        return;
    StrategyEditorSection* current = currentSection();
    if (current && current != section && !current->canLeave())
        return;
    clearContextContents();
    section->refresh();
    if (m_sectionStack->currentWidget() != section)
        m_sectionStack->setCurrentWidget(section);
}

void StrategyEditorWidget::onSectionSelected(StrategyEditorSection* section)
{
    if (section == currentSection())
        return;
    showSection(section);
    update();
}

void StrategyEditorWidget::startEditing()
{
    if (!m_model->isReadOnly())
        return;
    m_model->setReadOnly(false);
    if (StrategyEditorSection* current = currentSection()) {
        clearContextContents();
        current->refresh();
    }
}

bool StrategyEditorWidget::refusesMissingInks()
{
    const boost::shared_ptr<StrategyModel> strategy = m_model->strategy();
    // The count is read again at each step: nothing may change it meanwhile,
    // but a stale count would read past the end.
    for (int i = 0; strategy && i < strategy->numExceptions(); ++i) {
        // An exception whose names cannot be read names no ink to miss.
        const InkModelPtr ink = strategy->exceptionInk(i);
        if (ink && ink->isMissing()) {
            QMessageBox::warning(this, translateToQString("MESSAGE"),
                                 translateToQString("THE COLOR STRATEGY CONTAINS SPOT COLOR EXCEPTIONS WHICH REFER TO "
                                                    "MISSING INKS. PLEASE EDIT OR REMOVE THESE EXCEPTIONS BEFORE "
                                                    "SAVING."),
                                 QMessageBox::Ok);
            return true;
        }
    }
    return false;
}

bool StrategyEditorWidget::save()
{
    if (m_model->isModified()) {
        m_convertProcessInksSection->writeCleanColorsSettings();
        if (refusesMissingInks())
            return false;
        const boost::shared_ptr<StrategyModel> strategy = m_model->strategy();
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        progress.setText(localize("SAVING COLOR STRATEGY, THIS CAN TAKE SEVERAL MINUTES.", std::string()));
        int result = 1;
        std::string reason;
        runWithProgressDialog(this, &progress, std::function<bool()>([&] {
                                  // The library's callback reaches this progress through the
                                  // strategy's per-thread progress pointer.
                                  try {
                                      result = strategy ? strategy->save(&progress) : 1;
                                  } catch (const std::exception& error) {
                                      result = 1;
                                      reason = error.what();
                                  }
                                  progress.setValue(100);
                                  return true;
                              }),
                              true, false, nullptr, 1000);
        if (progress.isCancelled())
            return false;
        if (result != 0) {
            QMessageBox::warning(this, translateToQString("MESSAGE"),
                                 translateToQString("FAILED TO SAVE COLOR STRATEGY: %1").arg(qStringFromUtf8(reason)),
                                 QMessageBox::Ok);
            return false;
        }
        m_model->setModified(false);
    }
    m_model->setReadOnly(true);
    showSection(currentSection());
    return true;
}

void StrategyEditorWidget::revert()
{
    const boost::shared_ptr<StrategyModel> strategy = m_model->strategy();
    if (!strategy || TCMS_ColTransfReloadFromFile(strategy->handle(), nullptr) != 0) {
        QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString("FAILED TO RELOAD COLOR STRATEGY"),
                             QMessageBox::Ok);
    } else {
        m_model->setModified(false);
        m_model->setReadOnly(true);
        m_model->strategyChanged();
        m_convertProcessInksSection->reloadCleanColorsSettings();
        showSection(currentSection());
    }
    startEditing();
}
