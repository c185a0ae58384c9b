// Details of a selected ink limitation set and the ink-set column.
#include "InkLimitations/InkLimitationDetails.h"

#include "AppServices/InkSetNames.h"
#include "Models/InkLimitationModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/Labels.h"

#include <QLabel>

namespace {

QString inkSetText(const ColorObjectModel& object)
{
    const auto* limitation = dynamic_cast<const InkLimitationModel*>(&object);
    return QString::fromStdString(inkSetName(limitation ? limitation->inkSetNumber() : -1, 1));
}

} // namespace

InkLimitationDetailsView::InkLimitationDetailsView(QWidget* parent)
    : SingleColorObjectView(parent), m_name(newElidingLabelDefaultSize(this, QString())),
      m_kind(newElidingLabelDefaultSize(this, QString())), m_dateModified(newElidingLabelDefaultSize(this, QString())),
      m_inkSet(newElidingLabelDefaultSize(this, QString())), m_keywords(newElidingLabelDefaultSize(this, QString())),
      m_createdOn(newElidingLabelDefaultSize(this, QString()))
{
    auto* form = new DetailsFormLayout(this);
    // clang-format off
    const std::pair<const char*, ElidingLabel*> rows[] = {
        {"NAME (LOWERCASE)",          m_name},
        {"TYPE (LOWERCASE)",          m_kind},
        {"CREATED ON (LOWERCASE)",    m_createdOn},
        {"DATE MODIFIED (LOWERCASE)", m_dateModified},
        {"INK SET (LOWERCASE)",       m_inkSet},
        {"KEYWORDS (LOWERCASE)",      m_keywords},
    };
    // clang-format on
    for (const auto& [caption, value] : rows)
        form->addDetailsRow(translateToQString(caption), value);
}

InkLimitationDetailsView::~InkLimitationDetailsView() = default;

void InkLimitationDetailsView::setColorObject(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (!object) {
        clear();
        return;
    }
    const ColorObjectItem item(object);
    m_name->setText(item.nameString());
    m_kind->setText(item.kindString());
    m_createdOn->setText(item.createdDateString());
    m_dateModified->setText(item.modifiedDateString());
    m_keywords->setText(item.keywordsString());
    if (object->isInkLimitation())
        m_inkSet->setText(inkSetText(*object));
}

void InkLimitationDetailsView::clear()
{
    for (ElidingLabel* label : {m_name, m_kind, m_dateModified, m_inkSet, m_keywords, m_createdOn})
        label->setText(QString());
}

InkLimitationSelectedItemView::InkLimitationSelectedItemView(QWidget* parent)
    : DefaultSelectedColorObjectView(parent, true)
{
    setDetailsWidget(new InkLimitationDetailsView(this));
}

InkLimitationSelectedItemView::~InkLimitationSelectedItemView() = default;

InkLimitationsInkSetColumnDelegate::InkLimitationsInkSetColumnDelegate()
{
    setTitle(translateToQString("INK SET"));
    setWidth(120);
}

QVariant InkLimitationsInkSetColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (index.isValid() && role == Qt::DisplayRole)
        if (const boost::shared_ptr<ColorObjectModel> object = colorObjectFromIndex(index);
            object && object->isInkLimitation())
            return inkSetText(*object);
    return ColumnDelegate::defaultData(index, role);
}

boost::shared_ptr<ColumnDelegate> createInkLimitationsInkSetColumnDelegate()
{
    return boost::shared_ptr<ColumnDelegate>(new InkLimitationsInkSetColumnDelegate);
}
