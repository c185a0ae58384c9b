// Selected-object views: following the shown object, the default view's
// layout and description saving, and the default details form.
#include "View/SelectedColorObjectViews.h"

#include "View/ColorObjectDescriptionEditor.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"

#include "Models/ColorObjectModel.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/Labels.h"
#include "Widgets/LayoutHelpers.h"

#include <QLabel>
#include <QLinearGradient>
#include <QVBoxLayout>

#include <boost/signals2/shared_connection_block.hpp>

#include <algorithm>

SingleColorObjectView::SingleColorObjectView(QWidget* parent) : QWidget(parent) {}

SingleColorObjectView::~SingleColorObjectView() = default;

SelectedColorObjectViewRegistry::~SelectedColorObjectViewRegistry() = default;

SelectedColorObjectView::SelectedColorObjectView(QWidget* parent, bool registerInArea) : SingleColorObjectView(parent)
{
    if (registerInArea)
        if (auto* area = dynamic_cast<SelectedColorObjectViewRegistry*>(parent))
            area->registerView(this);
}

SelectedColorObjectView::~SelectedColorObjectView() { m_changeConnection.disconnect(); }

void SelectedColorObjectView::setColorObject(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (!object) {
        m_changeConnection.disconnect();
        clear();
        return;
    }
    m_changeConnection.disconnect();
    m_changeConnection =
        object->changed.connect([this](const ColorObjectModel& changed) { onColorObjectChanged(changed); });
    displayColorObject(object);
    m_object = object;
}

void SelectedColorObjectView::clear()
{
    clearDisplay();
    m_object.reset();
}

void SelectedColorObjectView::refresh()
{
    // A copy: showing the object again replaces the member.
    const boost::shared_ptr<ColorObjectModel> object = m_object;
    setColorObject(object);
}

void SelectedColorObjectView::onColorObjectChanged(const ColorObjectModel&) { refresh(); }

DefaultSelectedColorObjectView::DefaultSelectedColorObjectView(QWidget* parent, bool registerInArea)
    : SelectedColorObjectView(parent, registerInArea)
{
    setWidgetBackgroundColor(this, ViewMetrics::whiteColor());

    m_topLine = new LineWidget(this, Qt::Horizontal);
    m_titleLabel = newBoldElidingLabelDefaultSize(this, translateToQString("SELECTED ITEM"));
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(0.35, Qt::white);
    gradient.setColorAt(0.5, QColor(239, 239, 239));
    gradient.setColorAt(0.75, QColor(237, 237, 237));
    gradient.setColorAt(1, QColor(228, 228, 228));
    QPalette titlePalette = m_titleLabel->palette();
    titlePalette.setBrush(QPalette::Window, QBrush(gradient));
    m_titleLabel->setPalette(titlePalette);
    m_titleLabel->setAutoFillBackground(true);
    m_middleLine = new LineWidget(this, Qt::Horizontal);

    m_detailsWidget = new DefaultColorObjectDetailsView(this);
    m_detailsStack = new ResizingStackedLayout();
    m_detailsStack->setContentsMargins(0, 0, 0, 0);
    m_detailsStack->addWidget(m_detailsWidget);

    m_lowerLine = new LineWidget(this, Qt::Horizontal);
    m_descriptionLabel = newElidingLabelDefaultSize(this, translateToQString("DESCRIPTION (LOWERCASE)"));
    m_descriptionEditor = new ColorObjectDescriptionEditor(this);

    auto* inner = new QVBoxLayout();
    inner->setContentsMargins(DetailsFormLayout::kViewMargin, 4, DetailsFormLayout::kViewMargin, 4);
    inner->setSpacing(4);
    inner->addLayout(m_detailsStack);
    inner->addWidget(m_lowerLine);
    inner->addWidget(m_descriptionLabel);
    inner->addWidget(m_descriptionEditor, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_topLine);
    outer->addWidget(m_titleLabel);
    outer->addWidget(m_middleLine);
    outer->addLayout(inner);

    m_saveConnection = m_descriptionEditor->saveRequested.connect([this] { saveDescription(); });
    m_finishConnection = m_descriptionEditor->editingFinished.connect([this] { restoreDescription(); });
}

DefaultSelectedColorObjectView::~DefaultSelectedColorObjectView() = default;

void DefaultSelectedColorObjectView::displayColorObject(const boost::shared_ptr<ColorObjectModel>& object)
{
    m_descriptionEditor->setReadOnly(false);
    m_detailsWidget->setColorObject(object);
    m_descriptionEditor->setText(makeColorObjectItem(object)->descriptionString());
    m_displayedObject = object;
}

void DefaultSelectedColorObjectView::clearDisplay()
{
    m_descriptionEditor->setReadOnly(true);
    m_displayedObject.reset();
    m_detailsWidget->clear();
    m_descriptionEditor->setText(QString());
}

void DefaultSelectedColorObjectView::setDetailsWidget(SingleColorObjectView* widget)
{
    if (!widget || widget == m_detailsWidget)
        return;
    m_detailsStack->removeWidget(m_detailsWidget);
    delete m_detailsWidget;
    m_detailsWidget = widget;
    m_detailsStack->addWidget(widget);
}

void DefaultSelectedColorObjectView::saveDescription()
{
    if (!m_displayedObject)
        return;
    {
        // The view wrote the change itself: no rebuild while it writes.
        boost::signals2::shared_connection_block block(changeConnection());
        m_displayedObject->storeDescription(qStringToStdString(m_descriptionEditor->text()), true);
    }
    edited();
}

void DefaultSelectedColorObjectView::restoreDescription()
{
    if (!m_displayedObject)
        return;
    m_descriptionEditor->setText(makeColorObjectItem(m_displayedObject)->descriptionString());
}

void alignCaptionColumn(QFormLayout* form)
{
    // The form leaves the gap between caption and value out when it decides
    // whether a value fits beside its caption: the captions carry the gap in
    // their width instead, so that the decision and the room agree.
    const char* const gapKey = "captionGap";
    if (!form->property(gapKey).isValid()) {
        form->setProperty(gapKey, std::max(form->horizontalSpacing(), 0));
        form->setHorizontalSpacing(0);
    }
    const int gap = form->property(gapKey).toInt();
    std::vector<QWidget*> captions;
    int widest = 0;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        if (!item || !item->widget())
            continue;
        captions.push_back(item->widget());
        widest = std::max(widest, item->widget()->sizeHint().width());
    }
    for (QWidget* caption : captions)
        caption->setMinimumWidth(widest + gap);
}

DetailsFormLayout::DetailsFormLayout(QWidget* parent) : QFormLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setVerticalSpacing(2);
    setHorizontalSpacing(6);
    setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
}

DetailsFormLayout::~DetailsFormLayout() = default;

int DetailsFormLayout::captionShare(int rowWidth, int spacing)
{
    return std::max(rowWidth - spacing, 0) * kCaptionShare / 100;
}

QLabel* DetailsFormLayout::newCaption(const QString& caption)
{
    ElidingLabel* label = newBoldElidingLabelDefaultSize(parentWidget(), caption);
    label->setTextFormat(Qt::PlainText);
    m_labels.push_back(label);
    return label;
}

bool DetailsFormLayout::placeAbove(const QLabel* caption) const
{
    const int rowWidth = ViewMetrics::navigatorWidth() - 2 * kViewMargin;
    return caption->sizeHint().width() > captionShare(rowWidth, horizontalSpacing());
}

bool DetailsFormLayout::isCaptionAbove(const QLabel* caption) const
{
    return std::find(m_above.begin(), m_above.end(), caption) != m_above.end();
}

template <class Value>
QLabel* DetailsFormLayout::addCaptionedRow(const QString& caption, Value* value)
{
    QLabel* label = newCaption(caption);
    if (!placeAbove(label)) {
        addRow(label, value);
        return label;
    }
    // The caption spans the row; its value follows in the values' column.
    m_above.push_back(label);
    addRow(label);
    addRow(new QLabel(parentWidget()), value);
    return label;
}

QLabel* DetailsFormLayout::addDetailsRow(const QString& caption, QWidget* value)
{
    return addCaptionedRow(caption, value);
}

QLabel* DetailsFormLayout::addDetailsRow(const QString& caption, QLayout* value)
{
    return addCaptionedRow(caption, value);
}

DefaultColorObjectDetailsView::DefaultColorObjectDetailsView(QWidget* parent)
    : SingleColorObjectView(parent), m_name(newElidingLabelDefaultSize(this, QString())),
      m_type(newElidingLabelDefaultSize(this, QString())), m_modified(newElidingLabelDefaultSize(this, QString())),
      m_keywords(newElidingLabelDefaultSize(this, QString()))
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(2);
    form->setHorizontalSpacing(6);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    // In the narrow navigator a value that does not fit beside its caption
    // goes below it, whole, instead of being cut.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    const char* const captions[] = {"NAME (LOWERCASE)", "TYPE (LOWERCASE)", "DATE MODIFIED (LOWERCASE)",
                                    "KEYWORDS (LOWERCASE)"};
    ElidingLabel* const values[] = {m_name, m_type, m_modified, m_keywords};
    for (int row = 0; row < 4; ++row)
        form->addRow(newBoldElidingLabelDefaultSize(this, translateToQString(captions[row])), values[row]);
    alignCaptionColumn(form);
}

DefaultColorObjectDetailsView::~DefaultColorObjectDetailsView() = default;

void DefaultColorObjectDetailsView::setColorObject(const boost::shared_ptr<ColorObjectModel>& object)
{
    const ColorObjectItemPtr item = makeColorObjectItem(object);
    m_name->setText(item->nameString());
    m_type->setText(object ? qStringFromStdString(object->typeName()) : QString());
    m_modified->setText(item->modifiedDateString());
    m_keywords->setText(item->keywordsString());
}

void DefaultColorObjectDetailsView::clear()
{
    for (ElidingLabel* label : {m_name, m_type, m_modified, m_keywords})
        label->setText(QString());
}

ElidingLabel* DefaultColorObjectDetailsView::valueLabel(int row) const
{
    switch (row) {
    case 0: return m_name;
    case 1: return m_type;
    case 2: return m_modified;
    case 3: return m_keywords;
    default: return nullptr;
    }
}
