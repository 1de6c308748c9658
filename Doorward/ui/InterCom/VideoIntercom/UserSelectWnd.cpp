/*
 * Fills a one-column list with households to tick and hands back the IDs of the ticked ones. The
 * constructor builds the widgets and the model, LoadHousehold appends the rows, and OnSlotOk
 * gathers the result before it accepts the dialog. When bShowAll is false, SetShowUser has to come
 * before LoadHousehold, which reads that list. The search hides rows in the tree view only; ticks
 * and IDs stay in the model, so a ticked row that is hidden is still returned.
 */
#include "ui/InterCom/VideoIntercom/UserSelectWnd.h"

#include "logical/HostPointerHolder.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/HeaderView.h"
#include "TesselGUIToolkit/SearchLineEdit.h"
#include "TesselGUIToolkit/TreeView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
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
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 5, 0);
    auto* label = new QLabel(QCoreApplication::translate("CUserSelectUI", "Please select user:"), panel);
    label->setObjectName(QStringLiteral("label"));
    label->setFixedHeight(27);
    label->setStyleSheet(QStringLiteral("padding:5px;"));
    top->addWidget(label);
    m_pSearchEdit = new TesselGUIToolkit::CSearchLineEdit(panel);
    m_pSearchEdit->setObjectName(QStringLiteral("m_pSearchEdit"));
    m_pSearchEdit->setPlaceholderText(tr("Search"));
    m_pSearchEdit->SetMaxLineEditLength(64, this);
    top->addWidget(m_pSearchEdit, 1);
    layout->addLayout(top);
    m_ptvHousehold = new TesselGUIToolkit::CTreeView(panel);
    m_ptvHousehold->setObjectName(QStringLiteral("m_ptvHousehold"));
    layout->addWidget(m_ptvHousehold);
    resize(400, 500);
    SetTitle(tr("Household Select"));
    InitModel();
    TesselGUIToolkit::CBaseDialogWithBottom::ReConnect(GetConfirmBtn(), &QPushButton::clicked, this,
                                                       &CUserSelectWnd::OnSlotOk);
    connect(m_pSearchEdit, &TesselGUIToolkit::CSearchLineEdit::SignalFilterChanged, this,
            &CUserSelectWnd::OnSlotFilterChanged);
    // The header's box ticks what is shown, so that a search followed by "All" chooses the
    // households found and no hidden ones.
    m_ptvHousehold->GetHeaderView()->SetAutoCheckEnabled(false);
    connect(m_ptvHousehold->GetHeaderView(), &TesselGUIToolkit::CHeaderView::SignalHeadClicked, this,
            &CUserSelectWnd::OnSlotHeadClicked);
}

CUserSelectWnd::~CUserSelectWnd() = default;

void CUserSelectWnd::InitModel()
{
    // Keeps a second call from replacing the model and losing its rows. The tree view must exist
    // by now, as the model is set on it below.
    if (m_pModel)
        return;
    m_pModel = new QStandardItemModel(this);
    m_pModel->insertColumn(0);
    m_pModel->setHeaderData(0, Qt::Horizontal, tr("All"), Qt::DisplayRole);
    m_pModel->setHeaderData(0, Qt::Horizontal, tr(""), Qt::CheckStateRole);
    m_pModel->setHeaderData(0, Qt::Horizontal, true, 386);
    m_pModel->setHeaderData(0, Qt::Horizontal, 128, Qt::TextAlignmentRole);
    m_ptvHousehold->setModel(m_pModel);
    // One column: the names take the whole width.
    m_ptvHousehold->header()->setStretchLastSection(true);
    m_ptvHousehold->setRootIsDecorated(false);
}

void CUserSelectWnd::OnSlotFilterChanged(const QString& text)
{
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        // Matches anywhere in the name, whatever the case: "b1" keeps a row named "Block B12". An
        // empty text shows every row again.
        const bool shown = text.isEmpty() || m_pModel->item(row, 0)->text().contains(text, Qt::CaseInsensitive);
        m_ptvHousehold->setRowHidden(row, QModelIndex(), !shown);
    }
}

void CUserSelectWnd::OnSlotHeadClicked(Qt::CheckState state)
{
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        // Hidden rows keep their ticks. With five rows, two of them shown, unticking the header
        // clears those two and leaves a tick on any of the other three. A partly checked state
        // counts as unticked.
        if (!m_ptvHousehold->isRowHidden(row, QModelIndex()))
            m_pModel->item(row, 0)->setCheckState(state == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void CUserSelectWnd::SetShowUser(const std::vector<std::string>& users)
{
    m_vecShowUser = users;
}

void CUserSelectWnd::LoadHousehold()
{
    // Without a device manager the list stays empty.
    if (!CHostPointerHolder::Instance()->GetDeviceManager())
        return;
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    std::vector<CRefPtr<CPersonel>> candidates;
    if (m_bShowAll) {
        persons->GetAllPersonels(candidates);
    } else {
        candidates.reserve(m_vecShowUser.size());
        for (const std::string& id : m_vecShowUser) {
            // IDs that no person answers to are dropped; the others keep the order given, and a
            // repeated ID gives a repeated row.
            CRefPtr<CPersonel> person = persons->GetPersonelByID(id);
            if (person)
                candidates.push_back(person);
        }
    }
    for (const CRefPtr<CPersonel>& person : candidates) {
        // Applies in both modes, so a person named through SetShowUser is left out too when both
        // IDs are empty. One of the two is enough to be listed.
        if (person->GetBindDeviceID().empty() && person->GetDeviceParentID().empty())
            continue;
        auto* item = new QStandardItem(TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr));
        item->setEditable(false);
        item->setCheckable(true);
        item->setCheckState(Qt::Unchecked);
        // The row carries the person's ID because the shown name is only a text; OnSlotOk reads
        // this role back.
        item->setData(TesselGUIToolkit::ConvertToUnicode(person->GetPersonelID(), nullptr), kPersonIdRole);
        // The model takes ownership of the item. Rows are appended without clearing, so a second
        // load would list the households twice.
        m_pModel->insertRow(m_pModel->rowCount(), item);
    }
}

// Filled by OnSlotOk alone: empty when the dialog is cancelled the first time, while a cancel
// after an earlier OK leaves that OK's choice in place.
std::vector<std::string> CUserSelectWnd::GetSelectedUser() const
{
    return m_vecSelectedUser;
}

void CUserSelectWnd::OnSlotOk()
{
    // A second OK on the same dialog starts afresh instead of adding to the first choice.
    m_vecSelectedUser.clear();
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        QStandardItem* item = m_pModel->item(row, 0);
        if (item && item->checkState() == Qt::Checked)
            m_vecSelectedUser.push_back(
                TesselGUIToolkit::ConvertFromUnicode(item->data(kPersonIdRole).toString(), nullptr));
    }
    // Comes last: accepting ends exec(), and the caller may then read the selection at once.
    QDialog::accept();
}

} // namespace Doorward
