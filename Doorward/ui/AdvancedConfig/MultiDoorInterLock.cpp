#include "ui/AdvancedConfig/MultiDoorInterLock.h"

#include "logical/HostPointerHolder.h"
#include "Keel/Guid.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/CombinationModel.h"
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/PublicClientController.h"
#include "controller/Auxiliary/SortFilterModel.h"
#include "controller/Personel/PersonelListModel.h"
#include "ui/AdvancedConfig/ACCAddMultiDoorInterLockModel.h"
#include "ui/AdvancedConfig/ACCMultiDoorInterLockModel.h"
#include "ui/AdvancedConfig/DoorRuleWidgets.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/AdvancedMutiPageWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QRegExp>

namespace Doorward {

namespace {

QString FormText(const char* text)
{
    return QCoreApplication::translate("CMultiDoorInterLock", text);
}

} // namespace

void CMultiDoorInterLockForm::Setup(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("CMultiDoorInterLock"));
    page->resize(1057, 636);
    page->setWindowTitle(FormText("CMultiDoorInterLock"));
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("gridLayout_7"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 4, 0, 4);

    widget1 = new QWidget(page);
    widget1->setObjectName(QStringLiteral("widget1"));
    widget1->setFixedWidth(250);
    auto* left = new QGridLayout(widget1);
    left->setObjectName(QStringLiteral("gridLayout"));
    left->setSpacing(6);
    left->setContentsMargins(4, 0, 4, 0);
    m_pDeviceTreeWidget = new CTreeViewWidget(widget1);
    m_pDeviceTreeWidget->setObjectName(QStringLiteral("m_pDeviceTreeWidget"));
    left->addWidget(m_pDeviceTreeWidget, 0, 0);
    grid->addWidget(widget1, 0, 0);

    m_pShow = new QWidget(page);
    m_pShow->setObjectName(QStringLiteral("m_pShow"));
    m_pShow->setStyleSheet(QStringLiteral("QWidget#m_pShow\n{\n\tborder-image: "
                                          "url(:/TesselGUIToolkit/Tree/Images/TesselGUIToolKit/Tree/TreeBg.png) 34 5 0 "
                                          "5;\n\tborder-width:34 5 0 5;\n}"));
    auto* right = new QGridLayout(m_pShow);
    right->setObjectName(QStringLiteral("gridLayout_6"));
    right->setSpacing(4);
    right->setContentsMargins(0, 0, 0, 0);

    widget = new QWidget(m_pShow);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    widget->setMinimumHeight(30);
    auto* titleRow = new QGridLayout(widget);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_pToolWidget = new CControlToolWidget(widget);
    m_pToolWidget->setObjectName(QStringLiteral("m_pToolWidget"));
    titleRow->addWidget(m_pToolWidget, 0, 0);
    right->addWidget(widget, 0, 0);

    auto* frame3 = new QFrame(m_pShow);
    frame3->setObjectName(QStringLiteral("frame_3"));
    frame3->setFrameShape(QFrame::NoFrame);
    frame3->setMaximumHeight(30);
    auto* frame3Layout = new QGridLayout(frame3);
    frame3Layout->setContentsMargins(0, 0, 0, 0);
    auto* frame4 = new QFrame(frame3);
    frame4->setObjectName(QStringLiteral("frame_4"));
    frame4->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QHBoxLayout(frame4);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(2, 3, 2, 2);
    m_pAbbBtn = MakeDoorRuleButton(frame4, "CMultiDoorInterLock", "m_pAbbBtn",
                                   ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png", "Add");
    m_pDeleteBtn = MakeDoorRuleButton(frame4, "CMultiDoorInterLock", "m_pDeleteBtn",
                                      ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png", "Delete");
    m_pSaveBtn = MakeDoorRuleButton(frame4, "CMultiDoorInterLock", "m_pSaveBtn",
                                    ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Save.png", "Save");
    m_pSaveBtn->setMaximumSize(110, 23);
    buttons->addWidget(m_pAbbBtn);
    buttons->addWidget(m_pDeleteBtn);
    buttons->addWidget(m_pSaveBtn);
    buttons->addSpacerItem(new QSpacerItem(178, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pFilterLineEdit = new TesselGUIToolkit::CFilterLineEdit(frame4);
    m_pFilterLineEdit->setObjectName(QStringLiteral("m_pFilterLineEdit"));
    m_pFilterLineEdit->setFixedSize(230, 23);
    buttons->addWidget(m_pFilterLineEdit);
    frame3Layout->addWidget(frame4, 0, 0);
    right->addWidget(frame3, 1, 0);

    widget_3 = new QWidget(m_pShow);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    auto* tableLayout = new QGridLayout(widget_3);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    m_pMultiDoorInterLockWidget = new CAdvancedMutiPageWidget(widget_3);
    m_pMultiDoorInterLockWidget->setObjectName(QStringLiteral("m_pMultiDoorInterLockWidget"));
    tableLayout->addWidget(m_pMultiDoorInterLockWidget, 0, 0);
    right->addWidget(widget_3, 2, 0);
    grid->addWidget(m_pShow, 0, 1);
}

CMultiDoorInterLock::CMultiDoorInterLock(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    CControlToolWidget* tool = m_ui.m_pToolWidget;
    tool->SetAddBtnHidden(true);
    tool->SetDeleteBtnHidden(true);
    tool->SetSaveBtnHidden(true);
    tool->SetCopyToBtnHidden(true);
    tool->SetTitle(tr("Multi-door Interlocking List"));

    m_ui.m_pAbbBtn->setText(tr("Add"));
    m_ui.m_pAbbBtn->setToolTip(tr("Add multi-door interlocking"));
    m_ui.m_pAbbBtn->setEnabled(false);
    m_ui.m_pDeleteBtn->setText(tr("Delete"));
    m_ui.m_pDeleteBtn->setToolTip(tr("Delete multi-door interlocking"));
    m_ui.m_pDeleteBtn->setEnabled(false);
    m_ui.m_pSaveBtn->setText(tr("Save"));
    m_ui.m_pSaveBtn->setToolTip(tr("Save multi-door interlocking"));
    m_ui.m_pSaveBtn->setEnabled(false);
    m_ui.m_pFilterLineEdit->setMaxLength(1024);

    Viewhub::ZebDeviceNodeParam filter;
    Viewhub::ControllerDeviceAbilityParam ability;
    ability.abyAbility[5] = 1;
    m_pDeviceModel = new Viewhub::CIACSDeviceManagerModel(
        filter, Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager(), ability, this);

    m_pInterLockModel = new CACCMultiDoorInterLockModel(this);
    m_pSortFilterModel = new CSortFilterModel(this);
    m_pSortFilterModel->setSourceModel(m_pInterLockModel);
    m_pSortFilterModel->setFilterKeyColumn(-1);
    m_pSortFilterModel->SetUnfilteredColumns({0});
    m_ui.m_pMultiDoorInterLockWidget->SetModel(m_pSortFilterModel, 0);
    m_ui.m_pMultiDoorInterLockWidget->SetPageBarVisible(false);
    CMultiTreeView* view = m_ui.m_pMultiDoorInterLockWidget->GetTreeView();
    view->SetSortMode(false, 0);
    view->SetSortMode(true, 1);
    m_pAddInterLockModel = new CACCAddMultiDoorInterLockModel(this);
    InitDeviceTree();

    connect(m_ui.m_pAbbBtn, &QAbstractButton::clicked, this, &CMultiDoorInterLock::OnAddBtnClicked);
    connect(m_ui.m_pDeleteBtn, &QAbstractButton::clicked, this, &CMultiDoorInterLock::OnDeleteBtnClicked);
    connect(m_ui.m_pMultiDoorInterLockWidget, &CAdvancedMutiPageWidget::SignalPageChanged, this,
            &CMultiDoorInterLock::OnPageChanged);
    connect(m_ui.m_pSaveBtn, &QAbstractButton::clicked, this, &CMultiDoorInterLock::OnDownLoadBtnClicked);
    connect(m_ui.m_pDeviceTreeWidget, &CTreeViewWidget::SignalItemSelected, this,
            &CMultiDoorInterLock::OnContrllerTreeItemChange);
    connect(m_ui.m_pFilterLineEdit, &TesselGUIToolkit::CFilterLineEdit::SignalFilterChanged, this,
            &CMultiDoorInterLock::OnReapplyLineEditFilter);
    connect(m_ui.m_pMultiDoorInterLockWidget, &CAdvancedMutiPageWidget::SignalSectionClicked, this,
            &CMultiDoorInterLock::OnHeaderClicked);
    connect(m_ui.m_pMultiDoorInterLockWidget, qOverload<QModelIndex>(&CAdvancedMutiPageWidget::SignalClicked), this,
            &CMultiDoorInterLock::OnBtnStateChanged);
    view->header()->setSortIndicatorShown(false);
}

CMultiDoorInterLock::~CMultiDoorInterLock() = default;

void CMultiDoorInterLock::InitDeviceTree()
{
    m_ui.m_pDeviceTreeWidget->SetModel(m_pDeviceModel);
    if (m_pDeviceModel->rowCount() > 0)
        m_iLastDeviceRow = 0;
}

std::string CMultiDoorInterLock::CurrentDeviceGuid() const
{
    const QModelIndex index = m_ui.m_pDeviceTreeWidget->GetCurrentIndex();
    return index.isValid() ? index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString() : std::string();
}

void CMultiDoorInterLock::WriteLog(const char* text)
{
    if (CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance())
        host->WriteDoorwardOperateLog(kOperateLogType, TesselGUIToolkit::ConvertFromUnicode(tr(text)));
}

void CMultiDoorInterLock::SelectProxyRow(int row)
{
    CMultiTreeView* view = m_ui.m_pMultiDoorInterLockWidget->GetTreeView();
    view->ClearSelectedIndexes();
    const QModelIndex index = m_pSortFilterModel->index(row, 0);
    if (!index.isValid())
        return;
    view->setCurrentIndex(index);
    view->AppendSelectedIndex(index);
}

void CMultiDoorInterLock::OnContrllerTreeItemChange(const QModelIndex& index)
{
    if (!index.isValid() || isHidden()) {
        m_ui.m_pAbbBtn->setEnabled(false);
        m_ui.m_pDeleteBtn->setEnabled(false);
        m_pInterLockModel->Clear();
        return;
    }
    m_ui.m_pAbbBtn->setEnabled(m_bEnable);
    m_ui.m_pDeleteBtn->setEnabled(m_bEnable);
    m_pInterLockModel->Clear();
    if (index.row() != m_iLastDeviceRow) {
        m_iLastDeviceRow = index.row();
        m_iSelectRow = 0;
        m_ui.m_pMultiDoorInterLockWidget->OnPageReset(0, 1);
        m_iCurPage = 1;
        m_ui.m_pMultiDoorInterLockWidget->GetTreeView()->ClearSelectedIndexes();
    }
    const std::string guid = index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString();
    m_bListRead =
        Keel::CSingleton<CMultiDoorInterLockListMgr>::Instance()->LGCMultiDoorInterLockGet(guid, m_vecInterLock);
    if (!m_bListRead) {
        // The list read last belongs to another controller: nothing of it may be saved here.
        m_vecInterLock.clear();
        m_iTotalNum = 0;
        m_ui.m_pAbbBtn->setEnabled(false);
        m_ui.m_pDeleteBtn->setEnabled(false);
        m_ui.m_pSaveBtn->setEnabled(false);
        return;
    }
    m_iTotalNum = static_cast<int>(m_vecInterLock.size());
    if (!m_bPageChanged)
        m_ui.m_pMultiDoorInterLockWidget->UpdatePageInfo(m_iTotalNum,
                                                         m_ui.m_pMultiDoorInterLockWidget->GetCurrentPage());
    m_bPageChanged = false;
    RefreshInterLockList(m_vecInterLock);
}

void CMultiDoorInterLock::RefreshInterLockList(const std::vector<MultiDoorInterLockListParamStruct>& list)
{
    if (!list.empty()) {
        const size_t first = static_cast<size_t>(m_iCurPage - 1) * kRowsPerPage;
        for (size_t k = 0; first + k < list.size() && k < static_cast<size_t>(kRowsPerPage); ++k) {
            const MultiDoorInterLockListParamStruct& interLock = list[first + k];
            auto* item = new TesselGUIToolkit::CTreeViewItem();
            item->SetData(0, Qt::DisplayRole, static_cast<int>(first + k + 1));
            item->SetData(0, CACCMultiDoorInterLockModel::kInterLockIdRole, QString::fromStdString(interLock.ID));
            const QStringList description =
                GetInterLockDescription(TesselGUIToolkit::ConvertToUnicode(interLock.DoorIds));
            if (!description.isEmpty()) {
                item->SetText(1, description.value(1));
                item->SetText(2, description.value(0).chopped(description.value(0).isEmpty() ? 0 : 1));
            }
            m_pInterLockModel->insertRow(static_cast<int>(k), item);
        }
    } else {
        m_ui.m_pDeleteBtn->setEnabled(false);
    }
    m_pSortFilterModel->sort(0, Qt::AscendingOrder);
    SelectProxyRow(m_iSelectRow > 0 ? m_iSelectRow - 1 : 0);
    m_ui.m_pDeleteBtn->setEnabled(m_bEnable &&
                                  m_ui.m_pMultiDoorInterLockWidget->GetTreeView()->currentIndex().isValid());
}

QStringList CMultiDoorInterLock::GetInterLockDescription(const QString& doorIds)
{
    QStringList parts = doorIds.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    orvane::IAbstractZebDevice* device = m_pDeviceModel->FindDeviceByDeviceGUID(CurrentDeviceGuid());
    std::vector<DoorInfo> doors;
    if (!device || !device->GetDoorList(doors))
        return QStringList();
    QString combination;
    for (const QString& part : parts) {
        // Numbers are positions in the door list; one that names no door shows as it stands.
        bool ok = false;
        const int n = part.toInt(&ok);
        if (ok && n >= 1 && n <= static_cast<int>(doors.size()))
            combination += TesselGUIToolkit::ConvertToUnicode(doors[static_cast<size_t>(n - 1)].strName);
        else
            combination += part;
        combination += tr(";");
    }
    return {combination, tr("%1Door MultiLock").arg(parts.size())};
}

void CMultiDoorInterLock::LoadDoorsToAddModel()
{
    const QModelIndex index = m_ui.m_pDeviceTreeWidget->GetCurrentIndex();
    if (!index.isValid() || !m_pAddInterLockModel)
        return;
    orvane::IAbstractZebDevice* device = m_pDeviceModel->FindDeviceByDeviceGUID(CurrentDeviceGuid());
    std::vector<DoorInfo> doors;
    if (!device || !device->GetDoorList(doors))
        return;
    m_pAddInterLockModel->Clear();
    int row = 0;
    for (const DoorInfo& door : doors) {
        auto* item = new TesselGUIToolkit::CTreeViewItem();
        item->SetFlags(0, Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->SetData(0, Qt::CheckStateRole, 0);
        item->SetData(0, CACCAddMultiDoorInterLockModel::kDoorGuidRole, QString::fromStdString(door.strDoorGUID));
        item->SetData(0, Qt::DisplayRole, static_cast<unsigned>(door.iDoorNo));
        item->SetText(1, TesselGUIToolkit::ConvertToUnicode(door.strName));
        m_pAddInterLockModel->insertRow(row++, item);
    }
}

bool CMultiDoorInterLock::IsInterLockExist(const MultiDoorInterLockListParamStruct& interLock) const
{
    for (const MultiDoorInterLockListParamStruct& existing : m_vecInterLock) {
        if (existing.DoorIds == interLock.DoorIds)
            return true;
    }
    return false;
}

void CMultiDoorInterLock::OnAddBtnClicked()
{
    if (!m_bEnable)
        return;
    const QModelIndex index = m_ui.m_pDeviceTreeWidget->GetCurrentIndex();
    if (!index.isValid()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please select at least one device!"),
                                                                              this, false, false, false);
        return;
    }
    if (!m_bListRead)
        return;
    LoadDoorsToAddModel();
    QPointer<CDownLoadWidget> dialog = new CDownLoadWidget(this);
    disconnect(dialog.data(), &CDownLoadWidget::SignalDownLoadConfirmBtnClicked, nullptr, nullptr);
    connect(dialog.data(), &CDownLoadWidget::SignalAddConfConfirmBtnClicked, dialog.data(),
            &CDownLoadWidget::OnMultiLockAddConfConfirmBtnClicked);
    dialog->SetIndentation(0);
    dialog->SetHeaderHidden(false);
    dialog->HideSearchWidget();
    dialog->SetTitle(tr("Add Access Control Point to Interlock"));
    dialog->SetTreeTitle(tr("Please select access control point to interlock") + tr(":"));
    if (m_pAddInterLockModel) {
        dialog->SetModel(m_pAddInterLockModel);
        dialog->ClearTreeItemsCheck();
    }
    const std::string guid = CurrentDeviceGuid();
    orvane::IAbstractZebDevice* device = m_pDeviceModel->FindDeviceByDeviceGUID(guid);
    if (!device) {
        delete dialog;
        return;
    }
    if (m_vecInterLock.size() >= static_cast<size_t>(kMaxInterLocks)) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Only 4 interlocking configuration are supported!"), this, false, false, false);
        delete dialog;
        return;
    }
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (accepted && dialog) {
        const QList<QMap<QString, QString>> checked = dialog->GetCheckedDoorPoints();
        // The controller may have left while the dialog was open.
        device = m_pDeviceModel->FindDeviceByDeviceGUID(guid);
        QString combination;
        QString doorText;
        for (const QMap<QString, QString>& point : checked) {
            const QString key = point.firstKey();
            bool ok = false;
            const unsigned number = key.toUInt(&ok);
            DoorInfo door;
            if (!device || !ok || !device->GetDoorInfo(number, door))
                continue;
            combination += TesselGUIToolkit::ConvertToUnicode(door.strName) + tr(";");
            doorText += key + QStringLiteral(",");
        }
        const QString type = tr("%1Door MultiLock").arg(checked.size());
        MultiDoorInterLockListParamStruct interLock;
        interLock.DoorIds = TesselGUIToolkit::ConvertFromUnicode(doorText);
        if (IsInterLockExist(interLock)) {
            TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
                tr("The Configuration Exists, Please chose again!"), TesselGUIToolkit::GetIndependentWindow(this),
                false, false, false);
            delete dialog;
            return;
        }
        interLock.ID = Keel::GuidUtil::CreateGuid();
        m_vecInterLock.push_back(interLock);
        if (m_iTotalNum < kRowsPerPage) {
            auto* item = new TesselGUIToolkit::CTreeViewItem();
            item->SetData(0, Qt::DisplayRole, m_iTotalNum + 1);
            item->SetData(0, CACCMultiDoorInterLockModel::kInterLockIdRole, QString::fromStdString(interLock.ID));
            item->SetText(1, type);
            item->SetText(2, combination.chopped(combination.isEmpty() ? 0 : 1));
            m_pInterLockModel->insertRow(m_iTotalNum, item);
            ++m_iTotalNum;
            m_ui.m_pDeleteBtn->setEnabled(true);
            m_ui.m_pSaveBtn->setEnabled(true);
            m_ui.m_pMultiDoorInterLockWidget->UpdatePageInfo(m_iTotalNum,
                                                             m_ui.m_pMultiDoorInterLockWidget->GetCurrentPage());
            SelectProxyRow(0);
            m_iSelectRow = 0;
        } else {
            OnContrllerTreeItemChange(m_ui.m_pDeviceTreeWidget->GetCurrentIndex());
        }
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Multi-door interlocking adding succeeded") + tr(",") +
                tr("Please save if you want to apply the configuration!"),
            TesselGUIToolkit::GetIndependentWindow(this), false, false, false);
    }
    delete dialog;
    m_pSortFilterModel->sort(0, Qt::AscendingOrder);
    WriteLog("Add Interlocking Configuration");
}

std::list<TesselGUIToolkit::CTreeViewItem*> CMultiDoorInterLock::GetSelectedItems(const QList<QModelIndex>& selected)
{
    std::list<TesselGUIToolkit::CTreeViewItem*> items;
    if (!selected.isEmpty())
        m_iSelectRow = selected.first().row();
    for (const QModelIndex& index : selected) {
        const QModelIndex source = m_pSortFilterModel->mapToSource(index);
        if (TesselGUIToolkit::CTreeViewItem* item =
                m_pInterLockModel->GetItem(m_pInterLockModel->index(source.row(), 0)))
            items.push_back(item);
    }
    return items;
}

bool CMultiDoorInterLock::DeleteInterLocks(const std::list<std::string>& ids)
{
    std::vector<MultiDoorInterLockListParamStruct> copy = m_vecInterLock;
    bool removed = false;
    for (const std::string& id : ids) {
        const auto it = std::find_if(copy.begin(), copy.end(),
                                     [&id](const MultiDoorInterLockListParamStruct& e) { return e.ID == id; });
        if (it != copy.end()) {
            copy.erase(it);
            removed = true;
        }
    }
    if (!removed)
        return false;
    if (!Keel::CSingleton<CMultiDoorInterLockListMgr>::Instance()->LGCMultiDoorInterLockSet(CurrentDeviceGuid(), copy))
        return false;
    m_vecInterLock = copy;
    return true;
}

void CMultiDoorInterLock::OnDeleteBtnClicked()
{
    if (!m_bEnable || !m_bListRead)
        return;
    const QList<QModelIndex> selected = m_ui.m_pMultiDoorInterLockWidget->GetTreeView()->GetSelectedIndexes();
    if (selected.isEmpty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Please Chose the multi-door interlocking you want to remove!"), this, false, false, false);
        return;
    }
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Delete the selected items?"), this,
            QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"))) != 1)
        return;
    std::list<std::string> ids;
    for (TesselGUIToolkit::CTreeViewItem* item : GetSelectedItems(selected))
        ids.push_back(item->data(0, CACCMultiDoorInterLockModel::kInterLockIdRole).toString().toStdString());
    if (!DeleteInterLocks(ids)) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Deleting multi-door interlocking failed!"), this, false, false, false);
        return;
    }
    m_pInterLockModel->Clear();
    m_iTotalNum = static_cast<int>(m_vecInterLock.size());
    if (!m_bPageChanged)
        m_ui.m_pMultiDoorInterLockWidget->UpdatePageInfo(m_iTotalNum,
                                                         m_ui.m_pMultiDoorInterLockWidget->GetCurrentPage());
    m_bPageChanged = false;
    RefreshInterLockList(m_vecInterLock);
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
        tr("Delete multi-door interlocking succeeded."), this, false, false, false);
    WriteLog("Delete Interlocking Configuration");
}

void CMultiDoorInterLock::OnDownLoadBtnClicked()
{
    WriteLog("Download interlocking configuration information");
    if (!m_bEnable || !m_bListRead || !m_ui.m_pDeviceTreeWidget->GetCurrentIndex().isValid())
        return;
    const bool ok = Keel::CSingleton<CMultiDoorInterLockListMgr>::Instance()->LGCMultiDoorInterLockSet(
        CurrentDeviceGuid(), m_vecInterLock);
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
        ok ? tr("Downloading multi-door interlocking succeeded.") : tr("Downloading multi-door interlocking failed."),
        this, false, false, false);
}

void CMultiDoorInterLock::OnReapplyLineEditFilter(const QString& text)
{
    const QString filter = text.trimmed();
    m_pSortFilterModel->setFilterRegExp(QRegExp(filter, Qt::CaseInsensitive));
    m_ui.m_pFilterLineEdit->setToolTip(filter);
    CMultiTreeView* view = m_ui.m_pMultiDoorInterLockWidget->GetTreeView();
    if (m_pSortFilterModel->rowCount() == 0) {
        m_ui.m_pDeleteBtn->setEnabled(false);
        view->ClearSelectedIndexes();
        return;
    }
    SelectProxyRow(0);
    m_ui.m_pDeleteBtn->setEnabled(m_bEnable);
    for (int r = 0; r < m_pSortFilterModel->rowCount(); ++r)
        m_pSortFilterModel->setData(m_pSortFilterModel->index(r, 0), r + 1, Qt::EditRole);
}

void CMultiDoorInterLock::OnHeaderClicked(int section)
{
    Q_UNUSED(section);
    if (m_pSortFilterModel->rowCount() == 0)
        return;
    SelectProxyRow(0);
    for (int r = 0; r < m_pSortFilterModel->rowCount(); ++r) {
        const QModelIndex source = m_pSortFilterModel->mapToSource(m_pSortFilterModel->index(r, 0));
        if (TesselGUIToolkit::CTreeViewItem* item = m_pInterLockModel->GetItem(source))
            item->SetData(0, Qt::DisplayRole, QString::number(r + 1));
    }
}

void CMultiDoorInterLock::OnPageChanged()
{
    m_bPageChanged = true;
    m_iCurPage = m_ui.m_pMultiDoorInterLockWidget->GetCurrentPage();
    OnContrllerTreeItemChange(m_ui.m_pDeviceTreeWidget->GetCurrentIndex());
    m_ui.m_pMultiDoorInterLockWidget->UpdatePageInfo(m_iTotalNum, m_iCurPage);
}

void CMultiDoorInterLock::OnBtnStateChanged(const QModelIndex& index)
{
    if (!m_bEnable)
        return;
    if (!index.isValid())
        m_ui.m_pDeleteBtn->setEnabled(false);
    m_ui.m_pDeleteBtn->setEnabled(!m_ui.m_pMultiDoorInterLockWidget->GetTreeView()->GetSelectedIndexes().isEmpty());
}

void CMultiDoorInterLock::SetEnable(bool bEnable)
{
    m_bEnable = bEnable;
    if (!bEnable) {
        m_ui.m_pDeviceTreeWidget->SetDownLoadBtnEnabled(false);
        m_ui.m_pAbbBtn->setEnabled(false);
        m_ui.m_pDeleteBtn->setEnabled(false);
        m_ui.m_pSaveBtn->setEnabled(false);
        return;
    }
    if (m_pDeviceModel->GetModelCount() < 1)
        return;
    m_ui.m_pDeviceTreeWidget->SetDownLoadBtnEnabled(true);
    m_ui.m_pAbbBtn->setEnabled(true);
    m_ui.m_pDeleteBtn->setEnabled(!m_ui.m_pMultiDoorInterLockWidget->GetTreeView()->GetSelectedIndexes().isEmpty());
}

} // namespace Doorward
