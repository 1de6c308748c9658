#include "ui/MainFrame/AddPersonGuideDlg.h"

#include "ui/MainFrame/GetherFaceDialog.h"
#include "ui/MainFrame/GetherFingerDialog.h"
#include "ui/MainFrame/GuideColumn.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/MainFrame/AddCardDialog.h"
#include "ui/Personel/AddPersonel.h"
#include "ui/Personel/Card/CardMode.h"
#include "ui/Personel/PersonelBasic.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/MultilevelComboBox.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/OrgnizationExModel.h"
#include "Viewhub/PublicClientController.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace Doorward {

namespace {

constexpr int kDeviceGuidRole = 715;

COrgnizationManager* Orgs()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

} // namespace

CAddPersonGuideDlg::CAddPersonGuideDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CAddPersonGuideDlg"));
    resize(1140, 736);
    const CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    m_bResidentScene =
        host && host->GetClientLanguage() == 1 && Personels()->GetScene() == CPersonelManager::kSceneResident;

    // The guide's picture column beside the form, as on the access-group step.
    auto* outer = new QGridLayout(this);
    outer->setSpacing(0);
    m_pColumn = std::make_unique<CGuideColumn>(
        this, CGuideColumn::Pictures{"AddPerson_S.png", "AddPerson_B.png", "AddPerson_S_EN.png", "AddPerson_B_EN.png"},
        CGuideColumn::Names{"label_4", "label_5", "label_6", "label_7"}, tr("Access Control"),
        tr("Click to see a larger image"));
    outer->addLayout(m_pColumn->Layout(), 0, 0);
    auto* panel = new QFrame(this);
    m_frame_AddPerson = panel;
    panel->setObjectName(QStringLiteral("m_frame_AddPerson"));
    panel->setFixedSize(660, 562);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setStyleSheet(
        QStringLiteral("#m_frame_AddPerson { background: #f2f2f2; border: 1px solid rgb(192,193,196); }"));
    outer->addWidget(panel, 0, 1, 3, 1);
    auto* column = new QVBoxLayout(panel);
    // With the card's gathering rows the fixed panel is full: its margins give way first.
    column->setContentsMargins(9, 6, 9, 6);
    const auto namedLabel = [panel](const char* name, const QString& text) {
        auto* label = new QLabel(text, panel);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    column->addWidget(namedLabel("m_pLabel_personalOrg", tr("Personal orgnazation config")));
    auto* orgRow = new QHBoxLayout;
    auto* orgLabel = namedLabel("m_label_PersonGroup", tr("Personal Group") + QLatin1Char(':'));
    orgLabel->setFixedWidth(132);
    m_combox_group = new TesselGUIToolkit::CMultilevelComboBox(panel);
    m_combox_group->setObjectName(QStringLiteral("m_combox_group"));
    m_combox_group->setMinimumWidth(267);
    // Every organisation is one line of text in the box's font: the popup measures one row
    // instead of each of the site's organisations whenever the tree is given and opened out.
    m_combox_group->GetTreeView()->setUniformRowHeights(true);
    orgRow->addWidget(orgLabel);
    orgRow->addWidget(m_combox_group);
    orgRow->addStretch();
    column->addLayout(orgRow);
    auto* devRow = new QHBoxLayout;
    m_label_ConnectDev = namedLabel("m_label_ConnectDev", tr("Connection Device") + QLatin1Char(':'));
    m_label_ConnectDev->setFixedWidth(132);
    m_combox_ConnectDev = new TesselGUIToolkit::CMultilevelComboBox(panel);
    m_combox_ConnectDev->setObjectName(QStringLiteral("m_combox_ConnectDev"));
    m_combox_ConnectDev->setMinimumWidth(267);
    devRow->addWidget(m_label_ConnectDev);
    devRow->addWidget(m_combox_ConnectDev);
    devRow->addStretch();
    column->addLayout(devRow);
    column->addWidget(namedLabel("m_pLabel_personalInfo", tr("Personal Info config")));
    m_frame_Addperson = new QFrame(panel);
    m_frame_Addperson->setObjectName(QStringLiteral("m_frame_Addperson"));
    m_frame_Addperson->setMinimumWidth(412);
    m_gridlayout = new QGridLayout(m_frame_Addperson);
    // The person form keeps its own margins: with the gathering rows the fixed panel is full.
    m_gridlayout->setContentsMargins(0, 0, 0, 0);
    // The frame keeps the height of the basic rows (MakePersonForm), so that the card row stays
    // under them whatever follows; the spare height goes below the last row.
    column->addWidget(m_frame_Addperson);
    auto* cardRow = new QHBoxLayout;
    auto* cardLabel = namedLabel("m_label_CardNo", tr("Card No.") + QLatin1Char(':'));
    cardLabel->setFixedWidth(132);
    m_pBtn_AddCard = new QPushButton(tr("Add Card"), panel);
    m_pBtn_AddCard->setObjectName(QStringLiteral("m_pBtn_AddCard"));
    m_pBtn_AddCard->setMinimumWidth(120);
    m_label_CardNum = new QLabel(panel);
    m_label_CardNum->setObjectName(QStringLiteral("m_label_CardNum"));
    m_pBtn_del = new QPushButton(tr("Delete"), panel);
    m_pBtn_del->setObjectName(QStringLiteral("m_pBtn_del"));
    cardRow->addWidget(cardLabel);
    cardRow->addWidget(m_pBtn_AddCard);
    cardRow->addWidget(m_label_CardNum);
    cardRow->addWidget(m_pBtn_del);
    cardRow->addStretch();
    column->addLayout(cardRow);
    // A fingerprint and a face for the card, offered once there is a card: the finger's column
    // (387 pixels) beside the face's, under the card row, so that the fixed panel holds both.
    auto* gatherColumns = new QHBoxLayout;
    column->addLayout(gatherColumns);
    const auto gatherRow = [panel, gatherColumns](QFrame*& row, const char* rowName, const char* labelName,
                                                  const QString& text, QPushButton*& button, const char* buttonName,
                                                  const QString& buttonText) {
        row = new QFrame(panel);
        row->setObjectName(QString::fromLatin1(rowName));
        row->setFixedHeight(30);
        row->setStyleSheet(QStringLiteral("background-color: rgb(216, 216, 216);"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(6, 0, 6, 0);
        auto* label = new QLabel(text, row);
        label->setObjectName(QString::fromLatin1(labelName));
        button = new QPushButton(buttonText, row);
        button->setObjectName(QString::fromLatin1(buttonName));
        layout->addWidget(label);
        layout->addStretch();
        layout->addWidget(button);
        auto* gather = new QVBoxLayout;
        gather->addWidget(row);
        gatherColumns->addLayout(gather);
        return gather;
    };
    QVBoxLayout* finger = gatherRow(frame, "frame", "label", tr("Binding with finger"), m_pBtn_Getherfinger,
                                    "m_pBtn_Getherfinger", tr("Gather finger"));
    frame->setFixedWidth(387);
    m_label_finger = new QLabel(panel);
    m_label_finger->setObjectName(QStringLiteral("m_label_finger"));
    m_label_finger->setFixedSize(387, 210);
    finger->addWidget(m_label_finger);
    QVBoxLayout* face = gatherRow(frame_2, "frame_2", "label_2", tr("Binding with face"), m_pBtn_Gatherface,
                                  "m_pBtn_Gatherface", tr("Gather face"));
    frame_2->setMinimumWidth(219);
    frame_2->setMaximumWidth(1000);
    m_label_face = new QLabel(panel);
    m_label_face->setObjectName(QStringLiteral("m_label_face"));
    m_label_face->setFixedHeight(210);
    face->addWidget(m_label_face);
    column->addStretch(1);

    InitGuidePage();
    connect(m_combox_group, &TesselGUIToolkit::CMultilevelComboBox::SignalCurrentIndexChanged, this,
            &CAddPersonGuideDlg::OnOrgChanged);
    connect(m_combox_ConnectDev, &TesselGUIToolkit::CMultilevelComboBox::SignalCurrentIndexChanged, this,
            &CAddPersonGuideDlg::OnBindingDevice);
    connect(m_pBtn_AddCard, &QPushButton::clicked, this, &CAddPersonGuideDlg::OnAddCardBtnClicked);
    connect(m_pBtn_del, &QPushButton::clicked, this, &CAddPersonGuideDlg::OnDelCardBtnClicked);
    connect(m_pBtn_Getherfinger, &QPushButton::clicked, this, &CAddPersonGuideDlg::OnGetherFingerBtnClicked);
    connect(m_pBtn_Gatherface, &QPushButton::clicked, this, &CAddPersonGuideDlg::OnGetherFaceBtnClicked);
    connect(m_pColumn->Picture(), &CGuideLabel::SignalLabelClicked, this, &CAddPersonGuideDlg::OnGuideLabelClicked);
}

CAddPersonGuideDlg::~CAddPersonGuideDlg()
{
    // The boxes let go of a model that is deleted under them; a null model is no model to them.
    delete m_pOrgModel;
    delete m_pBindingModel;
}

CGuideLabel* CAddPersonGuideDlg::GuidePicture() const
{
    return m_pColumn->Picture();
}

void CAddPersonGuideDlg::OnGuideLabelClicked(bool large)
{
    m_pColumn->ShowPicture(large, {m_frame_AddPerson});
    emit SignalLabelClikced(large);
}

void CAddPersonGuideDlg::InitGuidePage()
{
    for (QWidget* w : std::initializer_list<QWidget*>{frame, frame_2, m_label_face, m_label_finger})
        w->hide();
    m_label_ConnectDev->setVisible(m_bResidentScene);
    m_combox_ConnectDev->setVisible(m_bResidentScene);
    InitOrgCombo();
    MakePersonForm();
    RefreshBindingDevices();
    ShowCardRow();
}

void CAddPersonGuideDlg::InitOrgCombo()
{
    std::vector<CRefPtr<COrgnization>> all;
    Orgs()->GetAllOrgnizations(all);
    bool created = false;
    if (all.empty()) {
        Orgs()->AddOrgnization(TesselGUIToolkit::ConvertFromUnicode(tr("Default Group")), std::string(), std::string(),
                               1, true);
        Orgs()->GetAllOrgnizations(all);
        created = !all.empty();
    }
    if (!m_pOrg && !all.empty())
        m_pOrg = all.front();
    // The host's model follows the organisation notices by itself; only the group made just now
    // is read at once (its notice is still queued), the rest of the time the tree stands.
    if (!m_pOrgModel) {
        if (CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance())
            m_pOrgModel = host->GetOrgnizationModel();
    } else if (created) {
        m_pOrgModel->Rebuild();
    }
    if (m_pOrgModel) {
        m_combox_group->SetModel(m_pOrgModel);
        // One connection each, however often the step shows.
        connect(m_pOrgModel, &Viewhub::COrgnizationExModel::SignalBatchOrgAddStarted, this,
                &CAddPersonGuideDlg::OnBatchAddOrgStarted, Qt::UniqueConnection);
        connect(m_pOrgModel, &Viewhub::COrgnizationExModel::SignalBatchOrgAddFinished, this,
                &CAddPersonGuideDlg::OnBatchAddOrgFinished, Qt::UniqueConnection);
        if (m_pOrgModel->rowCount() > 0)
            m_combox_group->SetCurrentIndex(m_pOrgModel->index(0, 0));
    }
    const QModelIndex current = m_combox_group->GetCurrentIndex();
    if (current.isValid()) {
        if (CRefPtr<COrgnization> org = Orgs()->FindOrgnization(
                current.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString(), std::string()))
            m_pOrg = org;
    }
}

void CAddPersonGuideDlg::OnBatchAddOrgStarted()
{
    // The host model rebuilds its whole tree: the box shows nothing meanwhile.
    if (!m_pEmptyOrgModel)
        m_pEmptyOrgModel = new QStandardItemModel(this);
    m_combox_group->SetModel(m_pEmptyOrgModel);
}

void CAddPersonGuideDlg::OnBatchAddOrgFinished()
{
    if (!m_pOrgModel)
        return;
    m_combox_group->SetModel(m_pOrgModel);
    if (m_pOrgModel->rowCount() > 0)
        m_combox_group->SetCurrentIndex(m_pOrgModel->index(0, 0));
}

void CAddPersonGuideDlg::MakePersonForm()
{
    if (m_pPersonForm) {
        // The basic page lives in this page's frame: it goes with its form.
        if (QWidget* basic = m_pPersonForm->BasicWidget()) {
            m_gridlayout->removeWidget(basic);
            delete basic;
        }
        delete m_pPersonForm;
    }
    m_pPersonForm = new CAddPersonel(m_pOrg ? m_pOrg->GetOrgID() : std::string(), m_bResidentScene, this);
    m_pPersonForm->hide();
    // The form's basic information is the one page of the guide's person.
    CPersonelBasic* basic = m_pPersonForm->BasicWidget();
    basic->setParent(m_frame_Addperson);
    m_gridlayout->addWidget(basic, 0, 0);
    basic->HideExtraFields();
    basic->show();
    m_frame_Addperson->setFixedHeight(basic->sizeHint().height());
}

void CAddPersonGuideDlg::RefreshBindingDevices()
{
    if (!m_pBindingModel)
        m_pBindingModel = new QStandardItemModel;
    if (!m_pOrg)
        return;
    // The page's own fill of the box is no pick: only the operator's choice binds a device.
    const QSignalBlocker blocker(m_combox_ConnectDev);
    m_combox_ConnectDev->SetModel(m_pBindingModel);
    orvane::IAbstractZebDeviceManager* devices = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    std::vector<std::string> candidates;
    std::vector<std::string> bound, own;
    Orgs()->GetBindOutDoorDevGuids(bound);
    m_pOrg->GetBindOutDoorDevGuids(own);
    std::vector<DeviceInfo> list;
    if (devices)
        devices->GetDeviceList(list);
    for (const DeviceInfo& d : list) {
        if (d.iDeviceType == kOutdoorDeviceType &&
            std::find(bound.begin(), bound.end(), d.strDeviceGUID) == bound.end())
            candidates.push_back(d.strDeviceGUID);
    }
    candidates.insert(candidates.end(), own.begin(), own.end());
    m_pBindingModel->clear();
    QModelIndex chosen;
    for (const std::string& guid : candidates) {
        DeviceInfo info;
        if (!devices || !devices->GetDeviceInfo(info, guid))
            continue;
        auto* item = new QStandardItem(QIcon(QStringLiteral(":/Orvane/Tree/Images/Public/Control/Tree/Device.png")),
                                       QString::fromStdString(info.mainInfo.strName));
        item->setEditable(false);
        item->setData(QString::fromStdString(guid), kDeviceGuidRole);
        m_pBindingModel->appendRow(item);
        if (std::find(own.begin(), own.end(), guid) != own.end())
            chosen = item->index();
    }
    m_combox_ConnectDev->SetCurrentIndex(chosen);
}

void CAddPersonGuideDlg::OnBindingDevice(const QModelIndex& index)
{
    if (!m_pBindingModel || m_pBindingModel->rowCount() == 0 || !m_pOrg)
        return;
    // The organisation ends bound to exactly the chosen outdoor device, stored at once; an entry
    // with no device (no current entry) changes nothing.
    const std::string wanted = index.data(kDeviceGuidRole).toString().toStdString();
    if (wanted.empty())
        return;
    std::vector<std::string> own;
    m_pOrg->GetBindOutDoorDevGuids(own);
    for (const std::string& guid : own) {
        if (guid != wanted && !m_pOrg->UnbindOutDoorDev(guid))
            KLOG_ERROR("ACC", "The guide could not unbind an outdoor device from the organisation.");
    }
    if (!m_pOrg->IsBindOutDoorDev(wanted) && !m_pOrg->BindOutDoorDev(wanted))
        KLOG_ERROR("ACC", "The guide could not bind the outdoor device to the organisation.");
}

void CAddPersonGuideDlg::StartGuidePage()
{
    if (!m_bNewPerson)
        return;
    InitOrgCombo();
    RefreshBindingDevices();
}

void CAddPersonGuideDlg::OnOrgChanged(QModelIndex index)
{
    const CRefPtr<COrgnization> org = Orgs()->FindOrgnization(
        index.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString(), std::string());
    if (!org)
        return;
    m_pOrg = org;
    m_pPersonForm->SetOrgID(org->GetOrgID());
    RefreshBindingDevices();
}

void CAddPersonGuideDlg::SetCard(const QString& cardNo, int64_t effective, int64_t expire)
{
    m_vecCardInfos.clear();
    if (!cardNo.isEmpty()) {
        CardInfo card;
        DBSessionUtil::CopyFixedText(card.CardNo, TesselGUIToolkit::ConvertFromUnicode(cardNo));
        card.EffectiveDate = effective;
        card.ExpireDate = expire;
        m_vecCardInfos.push_back(card);
    }
    ShowCardRow();
}

void CAddPersonGuideDlg::OnAddCardBtnClicked()
{
    if (!m_pAddCardDlg)
        m_pAddCardDlg = new CAddCardDialog(this);
    if (m_pAddCardDlg->exec() != QDialog::Accepted || m_pAddCardDlg->GetCardNo().isEmpty())
        return;
    // The card is the dialog's number with the attributes its card-mode page holds.
    CardInfo card;
    m_pAddCardDlg->CardMode()->FillCardInfo(card);
    DBSessionUtil::CopyFixedText(card.CardNo, TesselGUIToolkit::ConvertFromUnicode(m_pAddCardDlg->GetCardNo()));
    m_vecCardInfos.assign(1, card);
    ShowCardRow();
}

void CAddPersonGuideDlg::OnDelCardBtnClicked()
{
    if (!TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Are you sure to delete the selected cards?"), this, QPixmap()))
        return;
    m_vecCardInfos.clear();
    ShowCardRow();
}

void CAddPersonGuideDlg::ShowCardRow()
{
    const bool hasCard = !m_vecCardInfos.empty();
    m_pBtn_AddCard->setVisible(!hasCard);
    m_label_CardNum->setVisible(hasCard);
    m_pBtn_del->setVisible(hasCard);
    m_label_CardNum->setText(hasCard ? QString::fromStdString(FixedText(m_vecCardInfos.front().CardNo)) : QString());
    // The gathering rows come with the first card and stay until the page is reset.
    if (hasCard) {
        for (QWidget* w : std::initializer_list<QWidget*>{frame, frame_2, m_label_face, m_label_finger})
            w->show();
    }
}

void CAddPersonGuideDlg::OnGetherFingerBtnClicked()
{
    if (!m_pGetherFingerDlg)
        m_pGetherFingerDlg = new CGetherFingerDialog(this);
    if (m_pGetherFingerDlg->exec() != QDialog::Accepted)
        return;
    m_pGetherFingerDlg->SetSelectShown(true);
    m_mapFingerprints.clear();
    m_pGetherFingerDlg->GetFingerprints(m_mapFingerprints);
    m_label_finger->setPixmap(m_pGetherFingerDlg->GetFingerPicture().scaled(
        m_label_finger->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void CAddPersonGuideDlg::OnGetherFaceBtnClicked()
{
    if (!m_pGetherFaceDlg)
        m_pGetherFaceDlg = new CGetherFaceDialog(this);
    if (m_pGetherFaceDlg->exec() != QDialog::Accepted)
        return;
    m_pGetherFaceDlg->GetFaceInfo(m_faceRecord);
    m_bFaceGathered = m_pGetherFaceDlg->HasFace();
    m_label_face->setPixmap(
        m_pGetherFaceDlg->GetFacePicture().scaled(m_label_face->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

bool CAddPersonGuideDlg::SaveGuidePersonel()
{
    if (!m_pPersonForm)
        return false;
    m_pPersonForm->SetFaceInfo(m_faceRecord);
    m_pPersonForm->SetFingerprints(m_mapFingerprints);
    m_pPersonForm->SetCardInfos(m_vecCardInfos);
    if (!m_bNewPerson)
        m_pPersonForm->SetPersonelID(QString::fromStdString(m_strPersonelID));
    if (!m_combox_group->GetCurrentIndex().isValid() || !m_pOrg) {
        TesselGUIToolkit::CToolTip::ShowText(m_combox_group->mapToGlobal(QPoint(0, 0)),
                                             tr("Please select a orgnizatio."), nullptr);
        return false;
    }
    if (!m_pPersonForm->CheckInput() && m_bNewPerson)
        return false;
    PersonelInfo info;
    m_pPersonForm->GetPersonelInfo(&info);
    OrgnizationInfo org;
    m_pOrg->GetOrgnizationInfo(org);
    info.PersonelIndex = m_pOrg->GetOrgIndex();
    DBSessionUtil::CopyFixedText(info.PersonelOrgID, m_pOrg->GetOrgID());
    info.ORGID = org.ID;
    const bool created = m_bNewPerson;
    const CRefPtr<CPersonel> person =
        m_bNewPerson ? Personels()->AddPersonel(info) : Personels()->GetPersonelByID(m_strPersonelID);
    if (!person)
        return false;
    m_strPersonelID = person->GetPersonelID();
    std::map<int, std::string> privateData;
    m_pPersonForm->GetPrivateData(&privateData);
    person->SetPrivateData(privateData);

    QStringList refused;
    const auto addNew = [&](CardInfo& record) {
        CardInfo copy = record;
        DBSessionUtil::CopyFixedText(copy.CardHolderID, m_strPersonelID);
        DBSessionUtil::CopyFixedText(copy.CardID, Keel::GuidUtil::CreateGuid());
        int32_t result = 0;
        if (CRefPtr<CCard> card = Cards()->AddCard(copy, result)) {
            person->AddCard(card->GetCardID());
            // The page's record now names the stored card, so the next call keeps it.
            std::memcpy(record.CardID, copy.CardID, sizeof record.CardID);
            std::memcpy(record.CardHolderID, copy.CardHolderID, sizeof record.CardHolderID);
        } else {
            refused.append(QString::fromStdString(FixedText(record.CardNo)));
        }
    };
    if (created) {
        for (CardInfo& record : m_vecCardInfos)
            addNew(record);
    } else {
        std::vector<std::string> held;
        person->GetCardIDs(held);
        std::vector<std::string> removed;
        for (const std::string& id : held) {
            const bool carried = std::any_of(m_vecCardInfos.begin(), m_vecCardInfos.end(),
                                             [&id](const CardInfo& c) { return FixedText(c.CardID) == id; });
            if (!carried)
                removed.push_back(id);
        }
        for (CardInfo& record : m_vecCardInfos) {
            const std::string id = FixedText(record.CardID);
            if (id.empty()) {
                addNew(record);
                continue;
            }
            if (CRefPtr<CCard> card = Cards()->GetCardByID(id)) {
                if (card->GetCardNo() != FixedText(record.CardNo) &&
                    !Cards()->ModifyCardNo(id, FixedText(record.CardNo)))
                    refused.append(QString::fromStdString(FixedText(record.CardNo)));
                else
                    card->ModifyCard(record);
                person->AddCard(id);
            }
        }
        for (const std::string& id : removed) {
            person->RemoveCard(id);
            Cards()->DeleteCard(id);
        }
    }
    if (!m_vecCardInfos.empty()) {
        person->ModifyFingerprints(m_mapFingerprints);
        if (m_bFaceGathered) {
            if (m_faceRecord.Template1Size || m_faceRecord.Template2Size || m_faceRecord.ImageSize)
                m_faceRecord.HolderID = m_strPersonelID;
            person->SetFaceInfo(m_faceRecord);
        }
        CRefPtr<CCard> last;
        std::vector<std::string> ids;
        person->GetCardIDs(ids);
        for (const std::string& id : ids) {
            if (CRefPtr<CCard> card = Cards()->GetCardByID(id))
                last = card;
        }
        if (last) {
            int mask = 0;
            for (const auto& finger : m_mapFingerprints)
                mask |= 1 << finger.first;
            last->SetFingers(mask);
            if (m_bFaceGathered)
                last->SetBindFace(true);
        }
    }
    person->SetOrgnization(m_pOrg->GetOrgID(), org.ID);
    if (created)
        m_pOrg->AddPersonelID(m_strPersonelID);
    m_bNewPerson = false;
    if (!refused.isEmpty()) {
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
            tr("Card no.(%1) has existed.").arg(refused.join(QStringLiteral(", "))), this);
        return false;
    }
    return true;
}

bool CAddPersonGuideDlg::ResetGuidePage()
{
    m_bNewPerson = true;
    m_bFaceGathered = false;
    m_mapFingerprints.clear();
    m_vecCardInfos.clear();
    if (m_pOrgModel && m_pOrgModel->rowCount() > 0)
        m_combox_group->SetCurrentIndex(m_pOrgModel->index(0, 0));
    delete m_pAddCardDlg;
    m_pAddCardDlg = nullptr;
    delete m_pGetherFingerDlg;
    m_pGetherFingerDlg = nullptr;
    delete m_pGetherFaceDlg;
    m_pGetherFaceDlg = nullptr;
    MakePersonForm();
    for (QWidget* w : std::initializer_list<QWidget*>{frame, frame_2, m_label_face, m_label_finger})
        w->hide();
    m_label_finger->setPixmap(QPixmap());
    m_label_face->setPixmap(QPixmap());
    ShowCardRow();
    return true;
}

} // namespace Doorward
