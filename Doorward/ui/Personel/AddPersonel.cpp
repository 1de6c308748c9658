#include "ui/Personel/AddPersonel.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Card.h"
#include "logical/Auxiliary/IDCardReadMgr.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/IDPhotoDecoder.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Personel/PersonelService.h"
#include "ui/Personel/AccessGroupTab.h"
#include "ui/Personel/AttendanceTab.h"
#include "ui/Personel/PersonelBasic.h"
#include "ui/Personel/PhotoWidget.h"
#include "ui/Personel/PersonelExtend.h"

#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/IAbstractAttendanceManager.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace Doorward {

namespace {

const char kImages[] = ":/Orvane/Doorward/Images/Doorward/Doorward/";

PersonelCredentialTabsFactory& Factory()
{
    static PersonelCredentialTabsFactory factory;
    return factory;
}

orvane::IAbstractAttendanceManager* AttendanceManager()
{
    auto* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    return host ? host->GetAttendanceManager() : nullptr;
}

QIcon Icon(const char* path)
{
    return QIcon(QString::fromLatin1(kImages) + QString::fromLatin1(path));
}

// A fixed-width field of the record: width UTF-16LE characters from a record offset, ending
// early at a zero character.
QString Utf16Field(const TAMLIN_CERTIFICATE_INFO& record, int offset, int width)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    QString text;
    for (int i = 0; i < width && offset + 2 * i + 1 < static_cast<int>(sizeof record); ++i) {
        const ushort unit = static_cast<ushort>(bytes[offset + 2 * i] | (bytes[offset + 2 * i + 1] << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// The same field read as one byte a character: the low byte of each unit.
QString AsciiField(const TAMLIN_CERTIFICATE_INFO& record, int offset, int width)
{
    const QString wide = Utf16Field(record, offset, width);
    QString text;
    for (const QChar c : wide)
        text.append(QChar::fromLatin1(static_cast<char>(c.unicode() & 0xFF)));
    return text;
}

QString UpToSpace(const QString& text)
{
    const int space = text.indexOf(QLatin1Char(' '));
    return space < 0 ? text : text.left(space);
}

QString DashedDate(const QString& digits)
{
    QString date = digits;
    if (date.size() >= 4)
        date.insert(4, QLatin1Char('-'));
    if (date.size() >= 7)
        date.insert(7, QLatin1Char('-'));
    return date;
}

} // namespace

void CAddPersonel::SetCredentialTabsFactory(PersonelCredentialTabsFactory factory)
{
    Factory() = std::move(factory);
}

CAddPersonel::CAddPersonel(const std::string& strOrgID, bool bResident, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_nMode(0), m_strOrgID(strOrgID), m_bResident(bResident)
{
    Build(true);
    FillNewRecordDefaults();
    ApplyAttendanceDefaults();
    m_pWidgetBasic->SetPersonelInfo(m_struPersonelInfo);
    m_pExtendTab->SetPersonelInfo(m_struPersonelInfo);
}

CAddPersonel::CAddPersonel(const QString& strPersonelID, const std::string& strOrgID, bool bResident, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_strPersonelID(strPersonelID), m_nMode(1), m_strOrgID(strOrgID),
      m_bResident(bResident)
{
    Build(false);
    LoadPersonel(strPersonelID.toStdString());
}

CAddPersonel::~CAddPersonel() = default;

void CAddPersonel::showEvent(QShowEvent* event)
{
    // The fixed height is the least: with the ID-card buttons shown the styled form needs more.
    const int need = minimumSizeHint().height();
    if (need > height())
        setFixedHeight(need);
    TesselGUIToolkit::CBaseDialogWithBottom::showEvent(event);
}

void CAddPersonel::Build(bool addMode)
{
    setObjectName(QStringLiteral("UIAddPersonel"));
    SetCloseBtnVisible(true);
    SetTitle(addMode ? tr("Add Personel") : tr("Modify Personel"));
    setFixedSize(addMode ? 550 : 530, 710);
    auto* grid = new QGridLayout(GetSetUpUiWidget());
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(3);
    grid->setContentsMargins(3, 3, 3, 3);
    m_pWidgetBasic = new CPersonelBasic(GetSetUpUiWidget());
    grid->addWidget(m_pWidgetBasic, 0, 0);

    auto* photo = new QWidget(GetSetUpUiWidget());
    photo->setObjectName(QStringLiteral("widget"));
    photo->setFixedSize(202, 232);
    auto* photoGrid = new QGridLayout(photo);
    photoGrid->setContentsMargins(0, 0, 0, 0);
    photoGrid->setHorizontalSpacing(3);
    photoGrid->setVerticalSpacing(0);
    m_pLabelImage = new QLabel(photo);
    m_pLabelImage->setObjectName(QStringLiteral("m_pLabelImage"));
    m_pLabelImage->setFixedSize(200, 200);
    m_pLabelImage->setStyleSheet(QStringLiteral("background-color: rgb(167, 167, 167);"));
    m_pLabelImage->setScaledContents(true);
    photoGrid->addWidget(m_pLabelImage, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(2);
    m_pBtnUpload = new TesselGUIToolkit::CPushButton(photo);
    m_pBtnUpload->setObjectName(QStringLiteral("m_pBtnUpload"));
    m_pBtnUpload->setText(tr("Upload Photo"));
    buttons->addWidget(m_pBtnUpload);
    m_pBtnTackPhoto = new TesselGUIToolkit::CPushButton(photo);
    m_pBtnTackPhoto->setObjectName(QStringLiteral("m_pBtnTackPhoto"));
    m_pBtnTackPhoto->setText(tr("Take Photo"));
    buttons->addWidget(m_pBtnTackPhoto);
    photoGrid->addLayout(buttons, 1, 0);
    grid->addWidget(photo, 0, 1, Qt::AlignTop);

    m_pTabWidget = new TesselGUIToolkit::CTabWidget(GetSetUpUiWidget());
    m_pTabWidget->setObjectName(QStringLiteral("m_pTabWidget"));
    grid->addWidget(m_pTabWidget, 1, 0, 1, 2);
    CreateTabs();
    ShowPhoto(std::string());

    SetTipLabelVisible(true);
    SetLeftBtnVisible(addMode);
    if (addMode) {
        GetLeftBtn()->setText(tr("Save and continue"));
        connect(GetLeftBtn(), &QPushButton::clicked, this, &CAddPersonel::OnClickContinue);
    }
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CAddPersonel::OnClickAdd);
    connect(m_pBtnUpload, &QPushButton::clicked, this, &CAddPersonel::OnUploadPhoto);
    connect(m_pBtnTackPhoto, &QPushButton::clicked, this, &CAddPersonel::OnTakePhoto);
    m_pTipTimer = new QTimer(this);
    m_pTipTimer->setSingleShot(true);
    connect(m_pTipTimer, &QTimer::timeout, this, &CAddPersonel::OnTimeOut);
    connect(m_pWidgetBasic, &CPersonelBasic::SignalPromptString, this, &CAddPersonel::OnShowIdCardTip);
    connect(m_pWidgetBasic, &CPersonelBasic::SignalGetIDCardCallbackToWid, this, &CAddPersonel::OnReceiveIDInfoImport);
    m_pWidgetBasic->setFocus();
}

void CAddPersonel::CreateTabs()
{
    auto* certificate = new QWidget(m_pTabWidget);
    certificate->setObjectName(QStringLiteral("m_pCertificatePage"));
    auto* layout = new QGridLayout(certificate);
    layout->setSpacing(0);
    layout->setContentsMargins(3, 3, 3, 0);
    m_pInnerTabWidget = new TesselGUIToolkit::CTabWidget(certificate);
    m_pInnerTabWidget->setObjectName(QStringLiteral("m_pInnerTabWidget"));
    layout->addWidget(m_pInnerTabWidget, 0, 0);
    const auto add = [](QTabWidget* tabs, QWidget* w, const QString& text, const char* icon) {
        const int at = tabs->addTab(w, Icon(icon), text);
        tabs->setTabToolTip(at, text);
    };
    add(m_pTabWidget, certificate, tr("Certificate"), "Personel/Certificate.png");
    if (Factory())
        m_pCredentials = Factory()(m_strPersonelID, this);
    if (m_pCredentials) {
        if (QWidget* w = m_pCredentials->CardWidget())
            add(m_pInnerTabWidget, w, tr("Card"), "Personel/CardInfo.png");
        if (QWidget* w = m_pCredentials->FaceWidget())
            add(m_pInnerTabWidget, w, tr("Face Collection"), "Icon/FaceUnbind.png");
        if (QWidget* w = m_pCredentials->FingerWidget())
            add(m_pInnerTabWidget, w, tr("Finger Input"), "Personel/FingerInfo.png");
        connect(m_pInnerTabWidget, &QTabWidget::tabBarClicked, this, &CAddPersonel::OnTabIndexChanged);
    } else {
        auto* none = new QLabel(tr("Cards, face and fingerprints are kept as they are stored."), m_pInnerTabWidget);
        none->setObjectName(QStringLiteral("m_pLabelNoCredentials"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        add(m_pInnerTabWidget, none, tr("Card"), "Personel/CardInfo.png");
    }
    m_pExtendTab = new CPersonelExtend(m_strOrgID, m_bResident, m_pTabWidget);
    add(m_pTabWidget, m_pExtendTab, tr("Extend Information"), "Personel/Basic.png");
    m_pAccessGroupTab = new CAccessGroupTab(m_pTabWidget);
    add(m_pTabWidget, m_pAccessGroupTab, tr("Access Level"), "Personel/Permission.png");
    // Residents keep no attendance rules.
    if (Personels()->GetScene() != CPersonelManager::kSceneResident) {
        m_pAttendanceTab = new CAttendanceTab(this);
        add(m_pTabWidget, m_pAttendanceTab, tr("Attendance Rules"), "Personel/AttendanceTab.png");
    }
}

void CAddPersonel::FillNewRecordDefaults()
{
    m_struPersonelInfo = CPersonelService::NewPersonelInfo(m_strOrgID);
}

void CAddPersonel::ApplyAttendanceDefaults()
{
    // No host attendance manager: the flags keep the defaults of a person outside attendance.
    m_struAttendance = AttendanceInfo();
    m_struAttendance.Flags[3] = 1;
    m_struAttendance.Flags[4] = 1;
    orvane::IAbstractAttendanceManager* manager = AttendanceManager();
    if (!m_pAttendanceTab || !manager)
        return;
    const unsigned char joined = manager->IsOrgnizationInAttendance(m_strOrgID) ? 1 : 0;
    m_struAttendance.Flags[0] = joined;
    m_struAttendance.Flags[5] = joined;
    m_pAttendanceTab->SetAttendanceInfo(m_struAttendance);
}

void CAddPersonel::LoadPersonel(const std::string& personelId)
{
    CRefPtr<CPersonel> person = Personels()->GetPersonelByID(personelId);
    if (!person)
        return;
    person->GetPersonelInfo(m_struPersonelInfo);
    if (m_pAttendanceTab) {
        m_struAttendance = AttendanceInfo();
        if (orvane::IAbstractAttendanceManager* manager = AttendanceManager())
            manager->GetPersonelAttendance(personelId, m_struAttendance.Flags.data());
        m_pAttendanceTab->SetAttendanceInfo(m_struAttendance);
    }
    m_pWidgetBasic->SetPersonelInfo(m_struPersonelInfo);
    m_pExtendTab->SetPersonelInfo(m_struPersonelInfo);
    m_strPhoto = person->GetPhoto();
    ShowPhoto(m_strPhoto);
    std::vector<CRefPtr<CAcessGroup>> groups;
    if (Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupsByPersonel(groups, personelId))
        m_pAccessGroupTab->SetSelectedGroups(groups);
    m_pAccessGroupTab->SetOperatorRole(m_struPersonelInfo.RightInDev);
    person->GetFingerprints(m_mapFingers);
    person->GetFaceInfo(m_struFace);
    // The dialog holds the person's cards itself, so a save without a card tab keeps them.
    m_vecCards.clear();
    std::vector<std::string> cardIds;
    person->GetCardIDs(cardIds);
    for (const std::string& id : cardIds) {
        if (CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID(id)) {
            CardInfo info;
            card->GetCardInfo(info);
            m_vecCards.push_back(info);
        }
    }
    if (m_pCredentials) {
        m_pCredentials->SetFingerprints(m_mapFingers);
        m_pCredentials->SetPersonelID(personelId);
        m_pCredentials->SetFaceInfo(m_struFace);
        m_pCredentials->LoadCards(cardIds);
    }
    person->GetPrivateData(m_mapPrivate);
    m_pExtendTab->SetPrivateData(m_mapPrivate);
}

void CAddPersonel::GetPersonelInfo(PersonelInfo* out) const
{
    if (out)
        *out = m_struPersonelInfo;
}

void CAddPersonel::GetPhoto(std::string* out) const
{
    if (out)
        *out = m_strPhoto;
}

void CAddPersonel::GetPrivateData(std::map<int, std::string>* out) const
{
    if (out)
        out->insert(m_mapPrivate.begin(), m_mapPrivate.end());
}

void CAddPersonel::GetCardInfos(std::vector<CardInfo>* out) const
{
    if (out)
        out->insert(out->end(), m_vecCards.begin(), m_vecCards.end());
}

void CAddPersonel::GetAccessGroupIDs(std::vector<std::string>* out) const
{
    if (out)
        out->insert(out->end(), m_vecAccessGroups.begin(), m_vecAccessGroups.end());
}

void CAddPersonel::GetAttendanceInfo(AttendanceInfo* out) const
{
    if (out)
        *out = m_struAttendance;
}

void CAddPersonel::GetFaceInfo(FaceTableRecord* out) const
{
    if (out)
        *out = m_struFace;
}

void CAddPersonel::GetFingerprints(std::map<int, FingerData>* out) const
{
    if (out)
        out->insert(m_mapFingers.begin(), m_mapFingers.end());
}

void CAddPersonel::SetCardInfos(const std::vector<CardInfo>& cards)
{
    m_vecCards = cards;
}

void CAddPersonel::SetFaceInfo(const FaceTableRecord& face)
{
    m_struFace = face;
}

void CAddPersonel::SetFingerprints(const std::map<int, FingerData>& fingers)
{
    m_mapFingers = fingers;
}

void CAddPersonel::Notice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

bool CAddPersonel::CheckInput()
{
    // The dialog's own record is the start: fields no tab edits (authentication type, nation,
    // attendance, bindings) keep their values through a save.
    PersonelInfo record = m_struPersonelInfo;
    if (!m_pWidgetBasic->CheckInput())
        return false;
    if (m_pExtendTab && !m_pExtendTab->CheckInput())
        return false;
    m_pWidgetBasic->GetPersonelInfo(&record);
    if (m_pExtendTab) {
        m_pExtendTab->GetPersonelInfo(&record);
        m_mapPrivate.clear();
        m_pExtendTab->GetPrivateData(&m_mapPrivate);
    }
    if (m_pCredentials) {
        if (m_pCredentials->CardWidget()) {
            m_vecCards.clear();
            m_pCredentials->GetCardInfos(m_vecCards);
        }
        if (m_pCredentials->FingerWidget()) {
            m_mapFingers.clear();
            m_pCredentials->GetFingerprints(m_mapFingers);
        }
        if (m_pCredentials->FaceWidget()) {
            m_bFaceChanged = m_pCredentials->IsFaceChanged();
            if (m_bFaceChanged)
                m_pCredentials->GetFaceInfo(m_struFace);
        }
    }
    if (m_pAccessGroupTab) {
        record.RightInDev = m_pAccessGroupTab->GetOperatorRole();
        m_vecAccessGroups.clear();
        m_pAccessGroupTab->GetSelectedGroupIDs(&m_vecAccessGroups);
    }
    if (m_pAttendanceTab)
        m_pAttendanceTab->GetAttendanceInfo(&m_struAttendance);
    m_struPersonelInfo = record;

    const std::string name = FixedText(record.PersonelName);
    if (name.empty()) {
        Notice(tr("Name can not be empty."));
        return false;
    }
    // The stored person this form edits (the modify mode's, or the one the guide step stored
    // and edits again) may keep its own name and credentials; with none named, every holder
    // is another person.
    const std::string self = m_strPersonelID.toStdString();
    const auto other = [&self](const CRefPtr<CPersonel>& p) { return self.empty() || p->GetPersonelID() != self; };
    if (CRefPtr<CPersonel> p = Personels()->GetPersonelByName(name)) {
        if (other(p)) {
            Notice(tr("The name is exist."));
            return false;
        }
    }
    const std::string credentialsNo = FixedText(record.CredentialsNo);
    if (!credentialsNo.empty()) {
        if (CRefPtr<CPersonel> p = Personels()->GetPersonelByCredentials(credentialsNo, record.Credentials)) {
            if (other(p)) {
                Notice(tr("The same credentials no.,can not be duplicated."));
                return false;
            }
        }
    }
    return true;
}

void CAddPersonel::OnClickAdd()
{
    if (CheckInput())
        accept();
}

void CAddPersonel::OnClickContinue()
{
    if (!CheckInput())
        return;
    if (Personels()->GetPersonelLimit() - Personels()->GetPersonelCount() <= 1) {
        accept();
        Notice(tr("No more person can be added."));
        return;
    }
    emit SignalContinueAddPersonel();
    ResetForNextPersonel();
}

void CAddPersonel::ResetForNextPersonel()
{
    ShowPhoto(std::string());
    m_pWidgetBasic->setFocus();
    FillNewRecordDefaults();
    m_strPhoto.clear();
    GetTipLabel()->clear();
    ApplyAttendanceDefaults();
    m_pWidgetBasic->SetPersonelInfo(m_struPersonelInfo);
    m_pExtendTab->SetPersonelInfo(m_struPersonelInfo);
    m_pExtendTab->SetPrivateData({});
    m_pAccessGroupTab->Reset();
    // The next person starts without the previous one's cards, face and fingerprints.
    m_vecCards.clear();
    m_mapFingers.clear();
    m_struFace = FaceTableRecord();
    m_bFaceChanged = false;
    if (m_pCredentials) {
        m_pCredentials->ClearCards();
        m_pCredentials->ResetFace();
        m_pCredentials->ResetFingerprints();
    }
}

std::string CAddPersonel::PixmapToHexString(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return std::string();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !pixmap.toImage().save(&buffer, "JPG"))
        return std::string();
    return Keel::StringUtil::Vlue2HexString(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

void CAddPersonel::ShowPhoto(const std::string& hex)
{
    if (hex.empty()) {
        m_pLabelImage->setPixmap(QPixmap(QString::fromLatin1(kImages) + QStringLiteral("Personel/default_photo.png")));
        return;
    }
    const std::string bytes = Keel::StringUtil::HexString2Value(hex);
    QPixmap pixmap;
    if (pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
        m_pLabelImage->setPixmap(pixmap);
}

bool CAddPersonel::LoadPhotoFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        Notice(tr("The file is not exist."));
        return false;
    }
    QImage image(path);
    if (image.isNull()) {
        Notice(tr("Load image from the file failed."));
        return false;
    }
    SetPhotoImage(image);
    return true;
}

void CAddPersonel::SetPhotoImage(const QImage& image)
{
    const QPixmap scaled = QPixmap::fromImage(image.scaled(192, 108, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    m_pLabelImage->setPixmap(scaled);
    m_strPhoto = PixmapToHexString(scaled);
}

void CAddPersonel::OnTakePhoto()
{
    CPhotoWidget dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QImage image = dialog.GetImage();
    if (!image.isNull())
        SetPhotoImage(image);
}

void CAddPersonel::OnUploadPhoto()
{
    const QString path = QFileDialog::getOpenFileName(parentWidget() ? parentWidget()->window() : this,
                                                      tr("Upload Picture"), QString(), tr("Images (*.jpg)"));
    if (!path.isEmpty())
        LoadPhotoFile(path);
}

void CAddPersonel::OnTabIndexChanged(int nIndex)
{
    if (nIndex == 0 && m_pCredentials)
        m_pCredentials->RefreshCardBindings();
}

void CAddPersonel::OnShowError(QString strErrorText)
{
    if (strErrorText.isEmpty())
        return;
    GetTipLabel()->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    GetTipLabel()->setText(strErrorText);
    m_pTipTimer->start(5000);
}

void CAddPersonel::OnShowIdCardTip(QString strErrorText)
{
    GetTipLabel()->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    GetTipLabel()->setText(strErrorText);
}

QPixmap CAddPersonel::ShownPhoto() const
{
    return m_pLabelImage->pixmap(Qt::ReturnByValue);
}

int CAddPersonel::ParseCertificateInfo(const TAMLIN_CERTIFICATE_INFO& record, int readerType, IDCardInfo* fields)
{
    const bool found = CPersonelExtend::IsNationalityCode(AsciiField(record, 164, 3));
    int kind = -1;
    if (readerType == Swipedesk::IDReaderUV) {
        kind = found ? 1 : 0;
    } else if (readerType == Swipedesk::IDReaderFinger) {
        kind = record.byCertificateType;
        if (AsciiField(record, 260, 1) == QLatin1String("J")) {
            const QString permit = AsciiField(record, 232, 9);
            if (QRegularExpression(QStringLiteral("^[A-Z]{1}[0-9]{8}$")).match(permit).hasMatch())
                kind = 8;
            else if (QRegularExpression(QStringLiteral("^[0-9]{8}$")).match(permit.left(8)).hasMatch())
                kind = 9;
        }
    }
    if (kind != 0 && kind != 1 && kind != 8 && kind != 9)
        return -1;
    if (!fields)
        return kind;
    *fields = IDCardInfo();
    if (kind == 1) {
        fields->name = UpToSpace(Utf16Field(record, 170, 15));
        fields->sex = AsciiField(record, 132, 1);
        fields->birthDate = DashedDate(AsciiField(record, 232, 8));
        fields->number = AsciiField(record, 134, 15);
        fields->englishName = UpToSpace(Utf16Field(record, 12, 60));
        fields->nationality = AsciiField(record, 164, 3);
    } else {
        fields->name = UpToSpace(Utf16Field(record, 12, 15));
        fields->sex = AsciiField(record, 42, 1);
        fields->birthDate = DashedDate(AsciiField(record, 48, 8));
        fields->address = UpToSpace(Utf16Field(record, 64, 35));
        fields->number = AsciiField(record, 134, 18);
    }
    return kind;
}

bool CAddPersonel::DecodeIDPhoto(const TAMLIN_CERTIFICATE_INFO& record)
{
    QImage picture;
    switch (CIDPhotoDecoder::Decode(record, &picture)) {
    case CIDPhotoDecoder::Decoded:
        SetPhotoImage(picture);
        return true;
    case CIDPhotoDecoder::NoPhoto:
        return true;
    case CIDPhotoDecoder::NoPicture:
        Notice(tr("Load image from the file failed."));
        return false;
    case CIDPhotoDecoder::NoDecoder:
    case CIDPhotoDecoder::DecodeFailed:
        break;
    }
    return false;
}

void CAddPersonel::OnReceiveIDInfoImport(TAMLIN_CERTIFICATE_INFO struCertificateInfo)
{
    m_struLastIDCard = struCertificateInfo;
    IDCardInfo fields;
    const int kind =
        ParseCertificateInfo(m_struLastIDCard, Keel::CSingleton<CIDCardReadMgr>::Instance()->m_eReaderType, &fields);
    if (kind == -1) {
        emit m_pWidgetBasic->SignalPromptString(tr("Fingerprint Contrast Failed"));
        return;
    }
    if (!DecodeIDPhoto(m_struLastIDCard))
        emit m_pWidgetBasic->SignalPromptString(tr("Get Photo Failed"));
    m_pWidgetBasic->SetIDCardInfo(fields, kind);
    if (m_pExtendTab)
        m_pExtendTab->SetIDCardInfo(fields, kind);
}

void CAddPersonel::OnTimeOut()
{
    if (!GetTipLabel()->text().isEmpty())
        GetTipLabel()->clear();
}

} // namespace Doorward
