// The add/remove buttons under the mapping list, the name rules of the
// selected ink-book mapping and the preview of a book's mapped inks.
#include "Strategies/MappingOptionsWidget.h"

#include "Strategies/StrategyEditorModel.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

std::string toUtf8String(const QString& text) { return text.toUtf8().toStdString(); }

QString quoted(const std::string& name) { return QLatin1Char('"') + qStringFromUtf8(name) + QLatin1Char('"'); }

} // namespace

SEMapInksListActionButton::SEMapInksListActionButton(QWidget* parent) : PseudoSegmentedButton(parent, Qt::AlignHCenter)
{
    setButtonWidth(32);
    // clang-format off
    const struct { const char* pixmap; const char* toolTip; const char* name; } buttons[] = {
        {":/AddInkBookMapping.png", "ADD INK BOOK MAPPING", "MAPPING ACTION BUTTON: PLUS INK BOOK BUTTON"},
        {":/AddInkMapping.png", "ADD INK MAPPING", "MAPPING ACTION BUTTON: PLUS INK BUTTON"},
        {":/PlusMinus_MinusIcon.png", "REMOVE MAPPING", "MAPPING ACTION BUTTON: MINUS BUTTON"},
    };
    // clang-format on
    int index = 0;
    for (const auto& button : buttons) {
        addButton(QPixmap(QString::fromLatin1(button.pixmap)));
        setButtonToolTip(index, translateToQString(button.toolTip));
        buttonAt(index)->setObjectName(QString::fromLatin1(button.name));
        ++index;
    }
    setButtonEnabled(2, false);
    m_clickedConnection = clicked.connect([this](int i) { onButtonClicked(i); });
}

SEMapInksListActionButton::~SEMapInksListActionButton() = default;

void SEMapInksListActionButton::onButtonClicked(int index)
{
    switch (index) {
    case 0: addInkBookMappingClicked(); break;
    case 1: addInkMappingClicked(); break;
    case 2: removeMappingClicked(); break;
    default: break;
    }
}

MappingOptionsWidget::MappingOptionsWidget(const boost::shared_ptr<StrategyEditorModel>& editorModel, QWidget* parent)
    : QGroupBox(parent), m_editorModel(editorModel)
{
    auto* inner = new QWidget(this);
    auto* grid = new QGridLayout(inner);
    auto* info = new QLabel(translateToQString("INK BOOK MAPPING INFO"), inner);
    resetFontSize(info);
    info->setWordWrap(true);
    info->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(info, 0, 1, 1, 3);
    m_startEdit = newLineEdit(QStringLiteral("REPLACE START EDIT"), inner);
    m_startWithEdit = newLineEdit(QStringLiteral("REPLACE START WITH EDIT"), inner);
    m_endEdit = newLineEdit(QStringLiteral("REPLACE END OF EDIT"), inner);
    m_endWithEdit = newLineEdit(QStringLiteral("REPLACE END WITH EDIT"), inner);
    grid->addWidget(new QLabel(translateToQString("REPLACE START OF NAME:"), inner), 1, 0);
    grid->addWidget(m_startEdit, 1, 1);
    grid->addWidget(new QLabel(translateToQString("WITH:"), inner), 1, 2);
    grid->addWidget(m_startWithEdit, 1, 3);
    grid->addWidget(new QLabel(translateToQString("REPLACE END OF NAME:"), inner), 2, 0);
    grid->addWidget(m_endEdit, 2, 1);
    grid->addWidget(new QLabel(translateToQString("WITH:"), inner), 2, 2);
    grid->addWidget(m_endWithEdit, 2, 3);
    m_previewButton = newPushButton(TranslatedText(std::string("PREVIEW")), inner);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(2, 2, 2, 2);
    buttonRow->addWidget(m_previewButton, 0, Qt::AlignHCenter);
    grid->addLayout(buttonRow, 3, 1, 1, 3);
    grid->addWidget(new WarningWidget(inner), 4, 1, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(inner, 0, Qt::AlignHCenter);
    setMinimumSize(layout->minimumSize() + QSize(0, 25));

    for (QLineEdit* edit : {m_startEdit, m_startWithEdit, m_endEdit, m_endWithEdit})
        sigfwd::connect(edit, &QLineEdit::editingFinished, this, [this] { onEditingFinished(); });
    sigfwd::connect(m_previewButton, &QPushButton::clicked, this, [this] { onPreview(); });
}

MappingOptionsWidget::~MappingOptionsWidget() = default;

void MappingOptionsWidget::setItem(const InkBookMappingItemPtr& item)
{
    m_item = item;
    if (!item) {
        setTitle(QString());
        for (QLineEdit* edit : {m_startEdit, m_startWithEdit, m_endEdit, m_endWithEdit})
            edit->setText(QString());
        return;
    }
    setTitle(translateToQString("MAPPING OPTIONS %1 to %2")
                 .arg(quoted(item->name(SourceEnd)), quoted(item->name(TargetEnd))));
    m_startEdit->setText(qStringFromUtf8(item->nameStart(SourceEnd)));
    m_startWithEdit->setText(qStringFromUtf8(item->nameStart(TargetEnd)));
    m_endEdit->setText(qStringFromUtf8(item->nameEnd(SourceEnd)));
    m_endWithEdit->setText(qStringFromUtf8(item->nameEnd(TargetEnd)));
}

void MappingOptionsWidget::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    for (QLineEdit* edit : {m_startEdit, m_startWithEdit, m_endEdit, m_endWithEdit})
        edit->setReadOnly(readOnly);
}

void MappingOptionsWidget::onEditingFinished()
{
    if (!m_item || m_updating)
        return;
    m_updating = true;
    const InkBookMappingItemPtr previous = m_item;
    m_item.reset(new InkBookMappingItem(previous->inkBook(SourceEnd), previous->inkBook(TargetEnd),
                                        toUtf8String(m_startEdit->text()), toUtf8String(m_startWithEdit->text()),
                                        toUtf8String(m_endEdit->text()), toUtf8String(m_endWithEdit->text())));
    mappingChanged(previous, m_item);
    m_updating = false;
}

void MappingOptionsWidget::onPreview()
{
    onEditingFinished();
    if (!m_item)
        return;
    PreviewInkBookMappingsDialog dialog(m_editorModel->strategy(), m_item->inkBook(SourceEnd), this);
    dialog.exec();
}

PreviewInkBookMappingsDialog::PreviewInkBookMappingsDialog(const boost::shared_ptr<StrategyModel>& strategy,
                                                           const boost::shared_ptr<InkBookModel>& inkBook,
                                                           QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_listView(nullptr), m_listModel(new MappingListModel)
{
    setWindowTitle(
        translateToQString("INK MAPPINGS FOR %1").arg(inkBook ? qStringFromUtf8(inkBook->name()) : QString()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    m_listView = new MappingListView(this);
    m_listView->setColumnLineVisible(1, true);
    m_listView->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_listView->setReadOnly(true);
    m_listModel->setColumns(makeMappingColumns());
    m_listView->setModel(m_listModel);
    m_listView->fitWidthToColumns(0);

    std::vector<ItemModelPtr> rows;
    for (int i = 0; inkBook && i < inkBook->numEntries(); ++i) {
        const InkModelPtr ink = boost::dynamic_pointer_cast<InkModel>(inkBook->entryAt(i));
        if (!ink)
            continue;
        std::string mappedBook, mappedInk;
        InkModelPtr target = ink;
        if (strategy
            && TCMS_ColTransfMapInk(strategy->handle(), ink->bookName().c_str(), ink->inkName().c_str(), &mappedBook,
                                    &mappedInk)
                   == 0)
            target = findOrCreateInkModel(mappedBook, mappedInk, false);
        rows.push_back(ItemModelPtr(new InkMappingItem(ink, target)));
    }
    m_listModel->append(rows);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_listView);
    layout->addSpacing(16);
    layout->addWidget(buttons);
    sigfwd::connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &QDialog::accept);
}

PreviewInkBookMappingsDialog::~PreviewInkBookMappingsDialog() = default;
