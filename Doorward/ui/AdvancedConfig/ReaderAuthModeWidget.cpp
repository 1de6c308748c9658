#include "ui/AdvancedConfig/ReaderAuthModeWidget.h"

#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "ui/AdvancedConfig/OrderedChoiceList.h"
#include "ui/Schedule/AuthModeText.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace Doorward {
namespace {

const QString kIcons = QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/");
const int kColumnWidth = 200;

TesselGUIToolkit::CStandardItem* MakeItem(const QString& text, int mode)
{
    auto* item = new TesselGUIToolkit::CStandardItem(text);
    item->setEditable(false);
    // The lists' column is fixed at 200 pixels: a longer mode name shows whole as tool tip.
    item->setToolTip(text);
    item->setData(mode, CReaderAuthModeWidget::kModeRole);
    return item;
}

} // namespace

void CReaderAuthModeWidgetForm::Setup(QWidget* content)
{
    if (content->objectName().isEmpty())
        content->setObjectName(QStringLiteral("CReaderAuthModeWidget"));
    content->resize(467, 391);
    content->setWindowTitle(QCoreApplication::translate("CReaderAuthModeWidget", "CReaderAuthModeWidget"));
    gridLayout = new QGridLayout(content);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);

    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(6);
    m_pAllConfigLabel = new TesselGUIToolkit::CLabel(content);
    m_pAllConfigLabel->setObjectName(QStringLiteral("m_pAllConfigLabel"));
    m_pAllConfigLabel->setMinimumSize(100, 20);
    m_pAllConfigLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalLayout_2->addWidget(m_pAllConfigLabel);
    m_pAllConfigTreeView = new TesselGUIToolkit::CTableView(content);
    m_pAllConfigTreeView->setObjectName(QStringLiteral("m_pAllConfigTreeView"));
    verticalLayout_2->addWidget(m_pAllConfigTreeView);
    gridLayout->addLayout(verticalLayout_2, 0, 0, 3, 1);

    gridLayout->addItem(new QSpacerItem(20, 165, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    m_pAddPushButton = new TesselGUIToolkit::CPushButton(content);
    m_pAddPushButton->setObjectName(QStringLiteral("m_pAddPushButton"));
    verticalLayout->addWidget(m_pAddPushButton);
    m_pDeletePushButton = new TesselGUIToolkit::CPushButton(content);
    m_pDeletePushButton->setObjectName(QStringLiteral("m_pDeletePushButton"));
    verticalLayout->addWidget(m_pDeletePushButton);
    gridLayout->addLayout(verticalLayout, 1, 1);
    gridLayout->addItem(new QSpacerItem(20, 165, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

    verticalLayout_3 = new QVBoxLayout();
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(6);
    m_pAddedConfigLabel = new TesselGUIToolkit::CLabel(content);
    m_pAddedConfigLabel->setObjectName(QStringLiteral("m_pAddedConfigLabel"));
    m_pAddedConfigLabel->setMinimumSize(100, 20);
    m_pAddedConfigLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalLayout_3->addWidget(m_pAddedConfigLabel);
    m_pAddedConfigTreeView = new TesselGUIToolkit::CTableView(content);
    m_pAddedConfigTreeView->setObjectName(QStringLiteral("m_pAddedConfigTreeView"));
    verticalLayout_3->addWidget(m_pAddedConfigTreeView);
    gridLayout->addLayout(verticalLayout_3, 0, 2, 3, 1);
}

CReaderAuthModeWidget::CReaderAuthModeWidget(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    m_ui.Setup(GetSetUpUiWidget());
    disconnect(GetConfirmBtn(), &QAbstractButton::clicked, nullptr, nullptr);
    connect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CReaderAuthModeWidget::OnConfirmBtnClicked);
    setFixedSize(600, 300);
    SetCloseBtnVisible(true);
    SetConfirmBtnText(tr("OK"));
    SetTitle(tr("Config Reader Authentication Mode"));
    m_ui.m_pAllConfigLabel->SetText(tr("Optional modes") + QStringLiteral(":"));
    m_ui.m_pAddedConfigLabel->SetText(tr("Selected modes") + QStringLiteral(":"));
    m_ui.m_pAddPushButton->setIcon(QIcon(kIcons + QStringLiteral("ArrowRight.png")));
    m_ui.m_pDeletePushButton->setIcon(QIcon(kIcons + QStringLiteral("ArrowLeft.png")));
    m_pSelectedModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pSelectedModel->setColumnCount(1);
    m_ui.m_pAddedConfigTreeView->setModel(m_pSelectedModel);
    m_ui.m_pAddedConfigTreeView->setHeaderHidden(true);
    // A new model (or a cleared one) resets the header, so the width follows the model.
    m_ui.m_pAddedConfigTreeView->setColumnWidth(0, kColumnWidth);
    m_ui.m_pAllConfigTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ui.m_pAddedConfigTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_ui.m_pAddPushButton, &QAbstractButton::clicked, this, &CReaderAuthModeWidget::OnAddBtnClicked);
    connect(m_ui.m_pDeletePushButton, &QAbstractButton::clicked, this, &CReaderAuthModeWidget::OnDeleteBtnClicked);
    connect(
        m_ui.m_pAddedConfigTreeView,
        static_cast<void (TesselGUIToolkit::CAbstractItemView::*)(const QModelIndex&, TesselGUIToolkit::CItemDataRole)>(
            &TesselGUIToolkit::CAbstractItemView::SignalClicked),
        this, &CReaderAuthModeWidget::OnAddedConfigChange);
}

CReaderAuthModeWidget::~CReaderAuthModeWidget() = default;

QString CReaderAuthModeWidget::ModeText(int mode)
{
    return GetAuthModeText(mode);
}

void CReaderAuthModeWidget::SetOptionalModes(const std::vector<int>& modes)
{
    if (!m_pOptionalModel)
        m_pOptionalModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pOptionalModel->clear();
    m_pOptionalModel->setColumnCount(1);
    for (int mode : modes)
        m_pOptionalModel->appendRow(MakeItem(ModeText(mode), mode));
    m_ui.m_pAllConfigTreeView->setModel(m_pOptionalModel);
    m_ui.m_pAllConfigTreeView->setHeaderHidden(true);
    m_ui.m_pAllConfigTreeView->setColumnWidth(0, kColumnWidth);
}

void CReaderAuthModeWidget::SetSelectedModes(const std::vector<int>& modes)
{
    for (int mode : modes)
        AddSelectedMode(mode);
    UpdateMoveIcons();
}

void CReaderAuthModeWidget::GetSelectedModes(std::vector<int>& modes) const
{
    modes.clear();
    for (int row = 0; row < m_pSelectedModel->rowCount(); ++row)
        modes.push_back(m_pSelectedModel->item(row)->data(kModeRole).toInt());
}

void CReaderAuthModeWidget::AddSelectedMode(int mode)
{
    m_pSelectedModel->appendRow(MakeItem(ModeText(mode), mode));
}

bool CReaderAuthModeWidget::IsModeSelected(int mode) const
{
    return OrderedChoiceList::Contains(m_pSelectedModel, kModeRole, mode);
}

void CReaderAuthModeWidget::UpdateMoveIcons()
{
    OrderedChoiceList::UpdateMoveIcons(m_pSelectedModel, tr("Up"), tr("Down"));
}

void CReaderAuthModeWidget::ShowNotice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

void CReaderAuthModeWidget::OnAddBtnClicked()
{
    QItemSelectionModel* selection = m_ui.m_pAllConfigTreeView->selectionModel();
    const QModelIndexList chosen = selection ? selection->selectedRows(0) : QModelIndexList();
    if (chosen.isEmpty()) {
        ShowNotice(tr("Please choose reader authentication modes."));
        return;
    }
    if (m_pSelectedModel->rowCount() + chosen.size() > kMaxSelected) {
        ShowNotice(tr("No more reader authentication mode can be added."));
        return;
    }
    for (const QModelIndex& index : chosen) {
        const int mode = index.data(kModeRole).toInt();
        if (!IsModeSelected(mode))
            AddSelectedMode(mode);
    }
    UpdateMoveIcons();
    m_ui.m_pDeletePushButton->setEnabled(m_pSelectedModel->rowCount() > 0);
}

void CReaderAuthModeWidget::OnDeleteBtnClicked()
{
    if (!OrderedChoiceList::RemoveSelectedRows(m_ui.m_pAddedConfigTreeView, m_pSelectedModel)) {
        ShowNotice(tr("Please choose reader authentication modes."));
        return;
    }
    UpdateMoveIcons();
    m_ui.m_pDeletePushButton->setEnabled(m_pSelectedModel->rowCount() > 0);
}

void CReaderAuthModeWidget::OnAddedConfigChange(QModelIndex iIndex, TesselGUIToolkit::CItemDataRole enumItemDataRole)
{
    if (!iIndex.isValid() || iIndex.model() != m_pSelectedModel)
        return;
    m_ui.m_pAddedConfigTreeView->setFocus();
    OrderedChoiceList::MoveRow(m_pSelectedModel, iIndex, enumItemDataRole, kModeRole);
    UpdateMoveIcons();
}

void CReaderAuthModeWidget::OnConfirmBtnClicked()
{
    accept();
}

} // namespace Doorward
