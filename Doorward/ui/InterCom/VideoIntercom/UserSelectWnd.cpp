#include "ui/InterCom/VideoIntercom/UserSelectWnd.h"

#include "HostPointerHolder.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/TreeView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Doorward {

CUserSelectWnd::CUserSelectWnd(QWidget* parent, bool bShowAll)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_bShowAll(bShowAll)
{
    SetCloseBtnVisible(true);
    QWidget* content = GetSetUpUiWidget();
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(content);
    panel->setObjectName(QStringLiteral("widget"));
    panel->setStyleSheet(QStringLiteral(
        "#widget{border-image: url(:/Orvane/Tree/Images/Public/Control/Tree/TreeBgExA.png) 34 5 16 5;}"));
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(QCoreApplication::translate("CUserSelectUI", "Please select user:"), panel);
    label->setObjectName(QStringLiteral("label"));
    label->setFixedHeight(27);
    label->setStyleSheet(QStringLiteral("padding:5px;"));
    layout->addWidget(label);
    m_ptvHousehold = new TesselGUIToolkit::CTreeView(panel);
    m_ptvHousehold->setObjectName(QStringLiteral("m_ptvHousehold"));
    layout->addWidget(m_ptvHousehold);
    resize(400, 500);
    SetTitle(tr("Household Select"));
    InitModel();
    TesselGUIToolkit::CBaseDialogWithBottom::ReConnect(GetConfirmBtn(), SIGNAL(clicked()), this, SLOT(OnSlotOk()));
}

CUserSelectWnd::~CUserSelectWnd() = default;

void CUserSelectWnd::InitModel()
{
    if (m_pModel)
        return;
    m_pModel = new QStandardItemModel(this);
    m_pModel->insertColumn(0);
    m_pModel->setHeaderData(0, Qt::Horizontal, tr("All"), Qt::DisplayRole);
    m_pModel->setHeaderData(0, Qt::Horizontal, tr(""), Qt::CheckStateRole);
    m_pModel->setHeaderData(0, Qt::Horizontal, true, 386);
    m_pModel->setHeaderData(0, Qt::Horizontal, 128, Qt::TextAlignmentRole);
    m_ptvHousehold->setModel(m_pModel);
}

void CUserSelectWnd::SetShowUser(const std::vector<std::string>& users)
{
    m_vecShowUser = users;
}

void CUserSelectWnd::LoadHousehold()
{
    if (!CHostPointerHolder::Instance()->GetDeviceManager())
        return;
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    std::vector<CRefPtr<CPersonel>> candidates;
    if (m_bShowAll) {
        persons->GetAllPersonels(candidates);
    } else {
        candidates.reserve(m_vecShowUser.size());
        for (const std::string& id : m_vecShowUser) {
            CRefPtr<CPersonel> person = persons->GetPersonelByID(id);
            if (person)
                candidates.push_back(person);
        }
    }
    for (const CRefPtr<CPersonel>& person : candidates) {
        if (person->GetBindDeviceID().empty() && person->GetDeviceParentID().empty())
            continue;
        auto* item = new QStandardItem(TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr));
        item->setEditable(false);
        item->setCheckable(true);
        item->setCheckState(Qt::Unchecked);
        item->setData(TesselGUIToolkit::ConvertToUnicode(person->GetPersonelID(), nullptr), kPersonIdRole);
        m_pModel->insertRow(m_pModel->rowCount(), item);
    }
}

std::vector<std::string> CUserSelectWnd::GetSelectedUser() const
{
    return m_vecSelectedUser;
}

void CUserSelectWnd::OnSlotOk()
{
    m_vecSelectedUser.clear();
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        QStandardItem* item = m_pModel->item(row, 0);
        if (item && item->checkState() == Qt::Checked)
            m_vecSelectedUser.push_back(
                TesselGUIToolkit::ConvertFromUnicode(item->data(kPersonIdRole).toString(), nullptr));
    }
    QDialog::accept();
}

} // namespace Doorward
