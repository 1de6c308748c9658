#include "ui/AdvancedConfig/AddCardsGroupWidget.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/DateTimeEdit.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/StoreTransaction.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include <map>

namespace Doorward {

namespace {

QString FormText(const char* text)
{
    return QCoreApplication::translate("CAddCardsGroupWidget", text);
}

// The toolkit's date fields keep to the range whose seconds since 1970 fit 32 bits unsigned,
// where the conversions both ways are exact.
void SetPeriodRange(TesselGUIToolkit::CDateTimeEdit* edit)
{
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    edit->setMinimumDateTime(QDateTime::fromSecsSinceEpoch(0));
    edit->setMaximumDateTime(QDateTime::fromSecsSinceEpoch(0xFFFFFFFFLL));
}

} // namespace

void CAddCardsGroupWidgetForm::Setup(QWidget* content)
{
    content->setObjectName(QStringLiteral("CAddCardsGroupWidget"));
    content->resize(490, 426);
    content->setWindowTitle(FormText("CAddCardsGroupWidget"));
    auto* outer = new QGridLayout(content);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    outer->addLayout(grid, 0, 0);

    m_pLabel_Name = new QLabel(FormText("Group Name"), content);
    m_pLabel_Name->setObjectName(QStringLiteral("m_pLabel_Name"));
    grid->addWidget(m_pLabel_Name, 0, 0);
    m_pLineEdit_Name = new TesselGUIToolkit::CLineEdit(content);
    m_pLineEdit_Name->setObjectName(QStringLiteral("m_pLineEdit_Name"));
    m_pLineEdit_Name->setFixedSize(180, 23);
    grid->addWidget(m_pLineEdit_Name, 0, 1);
    grid->addItem(new QSpacerItem(178, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);

    m_pLabel_Period = new QLabel(FormText("Valid Period"), content);
    m_pLabel_Period->setObjectName(QStringLiteral("m_pLabel_Period"));
    grid->addWidget(m_pLabel_Period, 1, 0);
    auto* period = new QHBoxLayout();
    period->setObjectName(QStringLiteral("horizontalLayout"));
    period->setSpacing(6);
    m_pTimeStartEdit = new TesselGUIToolkit::CDateTimeEdit(content);
    m_pTimeStartEdit->setObjectName(QStringLiteral("m_pTimeStartEdit"));
    m_pTimeStartEdit->setFixedSize(180, 23);
    SetPeriodRange(m_pTimeStartEdit);
    period->addWidget(m_pTimeStartEdit);
    label_4 = new QLabel(QStringLiteral("-"), content);
    label_4->setObjectName(QStringLiteral("label_4"));
    label_4->setAlignment(Qt::AlignCenter);
    period->addWidget(label_4);
    m_pTimeEndEdit = new TesselGUIToolkit::CDateTimeEdit(content);
    m_pTimeEndEdit->setObjectName(QStringLiteral("m_pTimeEndEdit"));
    m_pTimeEndEdit->setFixedSize(180, 23);
    SetPeriodRange(m_pTimeEndEdit);
    period->addWidget(m_pTimeEndEdit);
    grid->addLayout(period, 1, 1, 1, 2);

    m_pLabel_Member = new QLabel(FormText("Group Members"), content);
    m_pLabel_Member->setObjectName(QStringLiteral("m_pLabel_Member"));
    m_pLabel_Member->setMinimumHeight(28);
    grid->addWidget(m_pLabel_Member, 2, 0);
    m_pPersonelTable = new TesselGUIToolkit::CTreeView(content);
    m_pPersonelTable->setObjectName(QStringLiteral("m_pPersonelTable"));
    grid->addWidget(m_pPersonelTable, 2, 1, 2, 2);
    grid->addItem(new QSpacerItem(20, 248, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
}

CAddCardsGroupWidget::CAddCardsGroupWidget(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    m_ui.Setup(GetSetUpUiWidget());
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CAddCardsGroupWidget::OnConfirmBtnClicked);
    SetCloseBtnVisible(true);
    SetConfirmBtnText(tr("OK"));
    for (QLabel* label : {m_ui.m_pLabel_Name, m_ui.m_pLabel_Period, m_ui.m_pLabel_Member})
        label->setText(label->text() + tr(":"));
    setFixedSize(520, 600);
    m_ui.m_pLineEdit_Name->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    m_pMemberModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_ui.m_pPersonelTable->setHeaderHidden(true);
    m_ui.m_pPersonelTable->setModel(m_pMemberModel);
}

CAddCardsGroupWidget::~CAddCardsGroupWidget() = default;

void CAddCardsGroupWidget::InitDialog(const std::string& deviceGUID, MultiAuthCardGroupParam group,
                                      std::vector<CRefPtr<CCard>> cards, bool bAdd)
{
    m_stGroup = group;
    if (bAdd) {
        SetTitle(tr("Add"));
        m_ui.m_pLineEdit_Name->clear();
        const QDate today = QDate::currentDate();
        m_ui.m_pTimeStartEdit->setDateTime(QDateTime(today, QTime(0, 0, 0)));
        m_ui.m_pTimeEndEdit->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    } else {
        SetTitle(tr("Modify"));
        m_ui.m_pLineEdit_Name->setText(TesselGUIToolkit::ConvertToUnicode(m_stGroup.CardGroupName));
        m_ui.m_pTimeStartEdit->setDateTime(QDateTime::fromSecsSinceEpoch(m_stGroup.ValidBeginTime));
        m_ui.m_pTimeEndEdit->setDateTime(QDateTime::fromSecsSinceEpoch(m_stGroup.ValidEndTime));
    }
    std::map<std::string, std::vector<CRefPtr<CCard>>> byName;
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    for (const CRefPtr<CCard>& card : cards) {
        if (!card)
            continue;
        CRefPtr<CPersonel> person = persons->GetPersonelByID(card->GetCardHolderID());
        if (!person)
            continue;
        byName[person->GetPersonelName()].push_back(card);
    }
    m_vecCardItems.clear();
    m_pMemberModel->clear();
    for (const auto& entry : byName) {
        auto* nameItem = new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(entry.first));
        nameItem->setCheckable(true);
        nameItem->setEditable(false);
        size_t checked = 0;
        for (const CRefPtr<CCard>& card : entry.second) {
            auto* cardItem = new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(card->GetCardNo()));
            cardItem->setData(QString::fromStdString(card->GetCardID()), kCardIdRole);
            cardItem->setCheckable(true);
            cardItem->setEditable(false);
            const bool member = !bAdd && card->IsInCardGroup(deviceGUID, m_stGroup.CardGroupID);
            cardItem->setCheckState(member ? Qt::Checked : Qt::Unchecked);
            checked += member ? 1 : 0;
            nameItem->appendRow(cardItem);
            m_vecCardItems.emplace_back(cardItem, card);
        }
        nameItem->setCheckState(checked == 0 ? Qt::Unchecked
                                             : (checked == entry.second.size() ? Qt::Checked : Qt::PartiallyChecked));
        m_pMemberModel->appendRow(nameItem);
    }
    m_ui.m_pPersonelTable->expandAll();
}

void CAddCardsGroupWidget::GetCardGroup(MultiAuthCardGroupParam& out) const
{
    out = m_stGroup;
}

void CAddCardsGroupWidget::OnConfirmBtnClicked()
{
    TesselGUIToolkit::CLineEdit* name = m_ui.m_pLineEdit_Name;
    m_stGroup.CardGroupName = TesselGUIToolkit::ConvertFromUnicode(name->text());
    if (m_stGroup.CardGroupName.empty()) {
        TesselGUIToolkit::CToolTip::ShowText(name->mapToGlobal(QPoint(0, 0)),
                                             tr("Card group name can't be empty") + tr("!"), name);
        return;
    }
    std::vector<MultiAuthCardGroupParam> groups;
    Keel::CSingleton<CMultiAuthMgr>::Instance()->GetCardGroups(groups, m_stGroup.DeviceGUID);
    for (const MultiAuthCardGroupParam& other : groups) {
        if (other.CardGroupName == m_stGroup.CardGroupName &&
            other.IDMultiAuthCardGroup != m_stGroup.IDMultiAuthCardGroup) {
            TesselGUIToolkit::CToolTip::ShowText(name->mapToGlobal(QPoint(0, 0)),
                                                 tr("The name is duplicated. Please enter again."), name);
            return;
        }
    }
    const QDateTime start = m_ui.m_pTimeStartEdit->dateTime();
    const QDateTime end = m_ui.m_pTimeEndEdit->dateTime();
    if (start >= end) {
        TesselGUIToolkit::CToolTip::ShowText(m_ui.m_pTimeStartEdit->mapToGlobal(QPoint(0, 0)),
                                             tr("Activating time must be earlier than the expiring time") + tr("."),
                                             m_ui.m_pTimeStartEdit);
        return;
    }
    m_stGroup.ValidBeginTime = start.toSecsSinceEpoch();
    m_stGroup.ValidEndTime = end.toSecsSinceEpoch();

    // Membership read without copies: thousands of offered cards, a few of them changed.
    const auto member = [this](const CRefPtr<CCard>& card) {
        const int id = m_stGroup.CardGroupID;
        return id >= CCard::kMinGroupNumber && id <= CCard::kMaxGroupNumber &&
               ((card->GetCardGroupBits(m_stGroup.DeviceGUID) >> (id - 1)) & 1u) != 0;
    };
    std::vector<CRefPtr<CCard>> added;
    std::vector<CRefPtr<CCard>> removed;
    bool anySelected = false;
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    for (const auto& entry : m_vecCardItems) {
        const bool checked = entry.first->checkState() == Qt::Checked;
        // Nothing to write, and a stored selected card is already known: no look-up.
        if (checked == member(entry.second) && (!checked || anySelected))
            continue;
        // A card deleted since the dialog opened is passed over.
        CRefPtr<CCard> card = cards->GetCardByID(entry.second->GetCardID());
        if (!card)
            continue;
        anySelected = anySelected || checked;
        if (checked != member(card))
            (checked ? added : removed).push_back(card);
    }
    if (!anySelected) {
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
            tr("Please select one card at least!"), this, false, false, false);
        return;
    }
    // Only cards whose bit changes are written, all in one transaction.
    bool written = true;
    {
        CStoreTransaction tx;
        for (const CRefPtr<CCard>& card : added)
            written = card->SetCardGroup(m_stGroup.DeviceGUID, m_stGroup.CardGroupID, true) && written;
        for (const CRefPtr<CCard>& card : removed)
            written = card->SetCardGroup(m_stGroup.DeviceGUID, m_stGroup.CardGroupID, false) && written;
        written = tx.Commit() && written;
    }
    if (!written) {
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
            tr("Saving failed!"), this, false, false, false);
        return;
    }
    accept();
}

} // namespace Doorward
