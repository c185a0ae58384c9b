#include "InkBooks/InkBookBars.h"

#include "AppServices/SignalForwarding.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Models/InkBookModel.h"
#include "Models/PlaceholderModels.h"
#include "InkBooks/InksCompareControl.h"
#include "View/CompareActionButton.h"
#include "View/GamutActionButton.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"
#include "Widgets/ScaleControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

QPushButton* makeStepButton(QWidget* parent, const char* tipKey, const QString& iconPath)
{
    auto* button = new QPushButton(parent);
    button->setStyleSheet(QStringLiteral("QPushButton { min-width: 0px; padding-left:0px; padding-top:0px; "
                                         "padding-right:0px; padding-bottom:0px; }"));
    button->setToolTip(translateToQString(tipKey));
    button->setAutoRepeat(true);
    const QPixmap pixmap(iconPath);
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
    button->setFlat(true);
    button->setFixedSize(pixmap.size() + QSize(2, 2));
    button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    return button;
}

} // namespace

InkBookToolBar::InkBookToolBar(QWidget* parent, Actions& actions) : ContextToolBar(parent)
{
    m_gamutButton = createGamutActionButton(actions.toolBarAction(ActionId::CheckGamut), this);
    m_compareButton = createCompareActionButton(actions.toolBarAction(ActionId::CompareInks), this);
    if (auto* compare = dynamic_cast<CompareActionButton*>(m_compareButton))
        compare->setComparisonSource(inksCompareMenuSource());
    m_printButton = createPrintInkBookActionButton(actions.toolBarAction(ActionId::PrintInkBook), this);
    for (const int id : {int(ActionId::AddLabColor), int(ActionId::AddMeasuredInk)})
        if (QAction* action = actions.toolBarAction(id))
            addAction(action);
    addSpring();
    addWidget(m_gamutButton);
    addWidget(m_compareButton);
    addWidget(m_printButton);
}

InkBookToolBar::~InkBookToolBar() = default;

// ---------------------------------------------------------------------------

InkBookPageSpinner::InkBookPageSpinner(QWidget* parent, const boost::shared_ptr<InkBookCurrentPageModel>& pageModel)
    : QWidget(parent)
{
    m_titleLabel = new QLabel(translateToQString("PAGE:"), this);
    applyDefaultFontSize(m_titleLabel);
    m_previousButton = makeStepButton(this, "PREVIOUS PAGE TIP", QStringLiteral(":/InkBookPageUpIcon.png"));
    m_nextButton = makeStepButton(this, "NEXT PAGE TIP", QStringLiteral(":/InkBookPageDownIcon.png"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setToolTip(translateToQString("CURRENT PAGE TIP"));
    m_pageLabel->setFixedWidth(50);
    m_pageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    applyDefaultFontSize(m_pageLabel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_titleLabel, 1, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_previousButton);
    layout->addWidget(m_pageLabel, 0, Qt::AlignVCenter);
    layout->addWidget(m_nextButton);
    sigfwd::connect(m_previousButton, &QPushButton::clicked, this, [this] { step(-1); });
    sigfwd::connect(m_nextButton, &QPushButton::clicked, this, [this] { step(1); });
    setPageModel(pageModel);
}

InkBookPageSpinner::~InkBookPageSpinner() = default;

void InkBookPageSpinner::setPageModel(const boost::shared_ptr<InkBookCurrentPageModel>& pageModel)
{
    m_pageModel = pageModel;
    m_pageConnection.disconnect();
    if (m_pageModel)
        m_pageConnection = m_pageModel->changed.connect([this] { updateText(); });
    updateText();
}

void InkBookPageSpinner::updateText()
{
    const int page = m_pageModel ? m_pageModel->currentPage() : -1;
    const boost::shared_ptr<InkBookModel> book = m_pageModel ? m_pageModel->inkBook() : nullptr;
    if (page < 0 || !book) {
        m_pageLabel->clear();
        return;
    }
    m_pageLabel->setText(translateReplacingToQString("(PAGE) %1 OF %2", {"%1", std::to_string(page + 1)},
                                                     {"%2", std::to_string(book->numPages())}, std::string()));
}

void InkBookPageSpinner::step(int delta)
{
    // The model takes only pages of its book.
    if (m_pageModel && m_pageModel->inkBook())
        m_pageModel->setCurrentPage(m_pageModel->currentPage() + delta);
}

// ---------------------------------------------------------------------------

InkBookTitleBar::InkBookTitleBar(QWidget* parent, const boost::shared_ptr<RangeValueModel>& zoomModel,
                                 const boost::shared_ptr<InkBookCurrentPageModel>& pageModel)
    : ContextTitleBar(parent)
{
    m_countLabel = new QLabel(this);
    applyDefaultFontSize(m_countLabel);
    m_countLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_slider = new ScaleSlider(this, zoomModel);
    m_slider->setToolTip(translateToQString("ICON SIZE SLIDER TIP"));
    m_slider->setFixedWidth(ViewMetrics::contextTitleBarWidth());
    m_slider->setContentsMargins(0, 6, 0, 0);
    m_spinner = new InkBookPageSpinner(this, pageModel);
    addWidget(m_countLabel, false);
    addWidget(m_spinner, false);
    addWidget(m_slider, false);
}

InkBookTitleBar::~InkBookTitleBar() = default;

void InkBookTitleBar::setInkBook(const boost::shared_ptr<InkBookModel>& book,
                                 const boost::shared_ptr<InkBookCurrentPageModel>& pageModel)
{
    m_insertedConnection.disconnect();
    m_removedConnection.disconnect();
    m_book = book;
    m_spinner->setPageModel(pageModel);
    if (m_book) {
        m_insertedConnection = m_book->childrenInserted.connect([this](int, int) { updateCount(); });
        m_removedConnection = m_book->childrenRemoved.connect([this](int, int) { updateCount(); });
    }
    updateCount();
}

void InkBookTitleBar::updateCount()
{
    if (!m_book)
        return;
    m_countLabel->setText(
        translateReplacingToQString("TOTAL: %1 INKS", {"%1", std::to_string(m_book->numEntries())}, std::string()));
}

void InkBookTitleBar::setSliderVisible(bool visible) { m_slider->setVisible(visible); }

void InkBookTitleBar::setSpinnerVisible(bool visible) { m_spinner->setVisible(visible); }
