// The file information dialog of a chart layout.
#include "WizardParts/LayoutFileInfoDialog.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/UiExtrasShared/PlatformOpen.h"
#include "Models/LayoutModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemPainting.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LayoutFileInfoDialog::LayoutFileInfoDialog(QWidget* parent, const boost::shared_ptr<LayoutModel>& layout,
                                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setWindowTitle(translateToQString("FILE INFO"));
    const std::vector<std::string> files = layout ? layout->pdfFileNames(&m_folder) : std::vector<std::string>();

    m_buttonBox = new QDialogButtonBox(this);
    m_closeButton = m_buttonBox->addButton(translateToQString("CLOSE"), QDialogButtonBox::AcceptRole);
    m_openFolderButton = m_buttonBox->addButton(translateToQString("OPEN FOLDER"), QDialogButtonBox::ActionRole);

    auto* heading = new QLabel(translateToQString("OVERPRINT FILES FOR CHART:"), this);
    QFont bold = heading->font();
    bold.setWeight(QFont::Bold);
    heading->setFont(bold);
    auto* name = new QLabel(QString::fromUtf8(layout ? layout->layoutName().c_str() : ""), this);
    auto* line = new LineWidget(this, Qt::Horizontal);
    const QString folder = QString::fromUtf8(m_folder.c_str());

    auto* grid = new QGridLayout;
    grid->addWidget(heading, 0, 0, 1, 2);
    grid->addWidget(name, 1, 0, 1, 2);
    grid->addWidget(line, 2, 0, 1, 2);
    grid->addWidget(new QLabel(translateToQString("LOCATION:"), this), 3, 0);
    grid->addWidget(new QLabel(folder, this), 3, 1);
    grid->addWidget(new QLabel(translateToQString("NAME:"), this), 4, 0);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString file = QString::fromUtf8(files[i].c_str());
        grid->addWidget(new QLabel(file, this), 4 + int(i), 1);
        if (i == 0)
            m_firstFilePath = QDir::toNativeSeparators(QDir(folder).absoluteFilePath(file)).toStdString();
    }

    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(grid);
    layoutBox->addSpacing(32);
    layoutBox->addStretch();
    layoutBox->addWidget(new LineWidget(this, Qt::Horizontal));
    layoutBox->addWidget(m_buttonBox);

    sigfwd::connect(m_openFolderButton, &QPushButton::clicked, this, [this] { onOpenFolder(); });
    sigfwd::connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

LayoutFileInfoDialog::~LayoutFileInfoDialog() = default;

void LayoutFileInfoDialog::onOpenFolder()
{
    UiExtras::ShowInPlatformFileManager(m_firstFilePath.empty() ? m_folder : m_firstFilePath);
}
