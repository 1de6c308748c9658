#include "ui/InformationQuery/ACSInfomation/EventSearchConditionWidget.h"

#include "logical/HostPointerHolder.h"
#include "logical/ACSEvent/ACSAlarmDataConvert.h"
#include "logical/ACSEvent/DeviceAlarmDataConvert.h"
#include "ui/InformationQuery/ACSInfomation/CardPersonModel.h"
#include "ui/InformationQuery/ACSInfomation/SelectCardComboBox.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/DateTimeEdit.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/MultilevelComboBox.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/RadioButton.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/OrgnizationExModel.h"
#include "Viewhub/PublicClientController.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItem>

namespace Doorward {

namespace {

constexpr int kDeviceGuidRole = Viewhub::OwnerDeviceGuidRole;    // 715
constexpr int kAlarmInNodeRole = Viewhub::AlarmInGuidRole;       // 728
constexpr int kDoorNodeRole = Viewhub::DoorGuidRole;             // 849
constexpr int kCardReaderNodeRole = Viewhub::CardReaderGuidRole; // 853
constexpr int kOrgIdRole = 956;
constexpr int kInputHeight = 24;

QString FormText(const char* text)
{
    return QCoreApplication::translate("CEventSearchConditionWidget", text);
}

QString Text(const char* text)
{
    return QCoreApplication::translate("Doorward::CEventSearchConditionWidget", text);
}

QStandardItem* TypeItem(const QString& text, int level, int code, bool withCode)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(level, CEventSearchConditionWidget::kLevelRole);
    if (withCode)
        item->setData(code, CEventSearchConditionWidget::kCodeRole);
    return item;
}

template <typename Majors, typename Minors>
void FillTypes(TesselGUIToolkit::CStandardItemModel* model, const Majors& majors, Minors minorsOf)
{
    QStandardItem* all = TypeItem(Text("All"), CEventSearchConditionWidget::kLevelAll, 0, false);
    for (const auto& major : majors) {
        QStandardItem* item = TypeItem(major.second, CEventSearchConditionWidget::kLevelMajor, major.first, true);
        for (const auto& minor : minorsOf(major.first))
            item->appendRow(TypeItem(minor.second, CEventSearchConditionWidget::kLevelMinor, minor.first, true));
        all->appendRow(item);
    }
    model->appendRow(all);
}

} // namespace

CEventSearchConditionWidget::CEventSearchConditionWidget(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    m_pDeviceManager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!m_pDeviceManager)
        return;
    m_pCardholderEdit->SetSelectMode(true);
    m_pCardNumberEdit->SetSelectMode(false);
    SetUp();
    connect(m_pClientRadio, &QAbstractButton::clicked, this, &CEventSearchConditionWidget::OnClientChecked);
    connect(m_pDeviceRadio, &QAbstractButton::clicked, this, &CEventSearchConditionWidget::OnDeviceChecked);
    connect(m_pSearchBtn, &QAbstractButton::clicked, this, &CEventSearchConditionWidget::OnSearchBtnClicked);
    connect(m_pEventTypeComboBox, &TesselGUIToolkit::CMultilevelComboBox::SignalCurrentIndexChanged, this,
            &CEventSearchConditionWidget::OnSelectEventTypeIndexChanged);
    connect(m_pDeviceComboBox, &TesselGUIToolkit::CMultilevelComboBox::SignalPressed, this,
            &CEventSearchConditionWidget::OnDeviceIndexChanged);
    // A device picked with the keys is pressed nowhere; on the device source it counts as pressed.
    connect(m_pDeviceComboBox, &TesselGUIToolkit::CMultilevelComboBox::SignalCurrentIndexChanged, this,
            [this](const QModelIndex& index) {
                if (m_pDeviceRadio->isChecked())
                    OnDeviceIndexChanged(index);
            });
}

CEventSearchConditionWidget::~CEventSearchConditionWidget() = default;

void CEventSearchConditionWidget::BuildForm()
{
    resize(559, 196);
    auto* outer = new QGridLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    outer->addLayout(grid, 0, 0);
    auto label = [&](const char* text, const char* name, int row, int col) {
        auto* l = new QLabel(FormText(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(l, row, col);
        m_lstLabels << l;
        return l;
    };
    auto fix = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        w->setMinimumHeight(kInputHeight);
        w->setMaximumHeight(kInputHeight);
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    };
    label("Source", "m_pSourceLabel", 0, 0);
    auto* sources = new QHBoxLayout;
    sources->setSpacing(6);
    m_pClientRadio = new TesselGUIToolkit::CRadioButton(this);
    m_pClientRadio->setText(FormText("Local Event"));
    m_pDeviceRadio = new TesselGUIToolkit::CRadioButton(this);
    m_pDeviceRadio->setText(FormText("Remote Event"));
    for (auto* r : {m_pClientRadio, m_pDeviceRadio}) {
        // Wide enough for the texts of the system's fonts.
        r->setMaximumWidth(140);
        r->setStyleSheet(QStringLiteral("margin-right:0px;"));
        sources->addWidget(r);
    }
    m_pClientRadio->setObjectName(QStringLiteral("m_pClientRadio"));
    m_pDeviceRadio->setObjectName(QStringLiteral("m_pDeviceRadio"));
    sources->addStretch();
    grid->addLayout(sources, 0, 2, 1, 2);

    label("Device", "m_pDeviceLabel", 1, 0);
    m_pDeviceComboBox = new TesselGUIToolkit::CMultilevelComboBox(this);
    fix(m_pDeviceComboBox, "m_pDeviceComboBox");
    grid->addWidget(m_pDeviceComboBox, 1, 2);
    label("Event Type", "m_pEventTypeLabel", 1, 3);
    m_pEventTypeComboBox = new TesselGUIToolkit::CMultilevelComboBox(this);
    fix(m_pEventTypeComboBox, "m_pEventTypeComboBox");
    grid->addWidget(m_pEventTypeComboBox, 1, 4);

    label("Card Holder Name", "m_pHolderNameLabel", 2, 0);
    m_pCardholderEdit = new CSelectCardComboBox(this);
    fix(m_pCardholderEdit, "m_pCardholderEdit");
    grid->addWidget(m_pCardholderEdit, 2, 2);
    label("Card No.", "m_pCardNoLabel", 2, 3);
    m_pCardNumberEdit = new CSelectCardComboBox(this);
    fix(m_pCardNumberEdit, "m_pCardNumberEdit");
    grid->addWidget(m_pCardNumberEdit, 2, 4);

    m_pOrgLabel = label("Orgnization", "m_pOrgLabel", 3, 0);
    m_pOrgComboBox = new TesselGUIToolkit::CMultilevelComboBox(this);
    fix(m_pOrgComboBox, "m_pOrgComboBox");
    grid->addWidget(m_pOrgComboBox, 3, 2);
    m_pCardTypeLabel = label("Card Reader Type", "m_pCardTypeLabel", 3, 3);
    m_pCardTypeComboBox = new TesselGUIToolkit::CComboBox(this);
    fix(m_pCardTypeComboBox, "m_pCardTypeComboBox");
    grid->addWidget(m_pCardTypeComboBox, 3, 4);

    label("Start Time", "m_pStartTimeLabel", 4, 0);
    m_pStartTimeEdit = new TesselGUIToolkit::CDateTimeEdit(this);
    fix(m_pStartTimeEdit, "m_pStartTimeEdit");
    grid->addWidget(m_pStartTimeEdit, 4, 2);
    label("End Time", "m_pEndTimeLabel", 4, 3);
    m_pEndTimeEdit = new TesselGUIToolkit::CDateTimeEdit(this);
    fix(m_pEndTimeEdit, "m_pEndTimeEdit");
    grid->addWidget(m_pEndTimeEdit, 4, 4);
    for (auto* e : {m_pStartTimeEdit, m_pEndTimeEdit})
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    m_pCaptureCheckBox = new TesselGUIToolkit::CCheckBox(this);
    m_pCaptureCheckBox->setObjectName(QStringLiteral("m_pCaptureCheckBox"));
    m_pCaptureCheckBox->setText(FormText("With Picture"));
    grid->addWidget(m_pCaptureCheckBox, 5, 0, 1, 3);

    m_pSearchBtn = new TesselGUIToolkit::CPushButton(FormText("Query"), this);
    m_pSearchBtn->setObjectName(QStringLiteral("m_pSearchBtn"));
    m_pSearchBtn->setMinimumSize(75, 72);
    grid->addWidget(m_pSearchBtn, 1, 5, 5, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    setTabOrder(m_pClientRadio, m_pDeviceComboBox);
    setTabOrder(m_pDeviceComboBox, m_pEndTimeEdit);
}

void CEventSearchConditionWidget::SetUp()
{
    for (QLabel* l : m_lstLabels)
        l->setText(l->text() + QStringLiteral(":"));
    m_pCaptureCheckBox->hide();

    m_pSourceGroup = new QButtonGroup(this);
    m_pSourceGroup->setExclusive(true);
    m_pSourceGroup->addButton(m_pClientRadio, 0);
    m_pSourceGroup->addButton(m_pDeviceRadio, 1);
    m_pClientRadio->setChecked(true);
    m_pCardNumberEdit->setToolTip(Text("Only numbers are accepted."));

    Viewhub::ZebDeviceNodeParam remote;
    Viewhub::ControllerDeviceAbilityParam remoteAbility;
    m_pRemoteDeviceModel = new Viewhub::CIACSDeviceManagerModel(remote, m_pDeviceManager, remoteAbility, this);
    Viewhub::ZebDeviceNodeParam local;
    for (int flag : {Viewhub::ZebDeviceNodeParam::CheckableFlag, Viewhub::ZebDeviceNodeParam::DoorFlag,
                     Viewhub::ZebDeviceNodeParam::CardReaderFlag, Viewhub::ZebDeviceNodeParam::AlarmInFlag})
        local.abNodes[flag] = true;
    Viewhub::ControllerDeviceAbilityParam localAbility;
    m_pLocalDeviceModel = new Viewhub::CIACSDeviceManagerModel(local, m_pDeviceManager, localAbility, this);

    BuildEventTypeModels();

    m_pDeviceComboBox->SetModel(m_pLocalDeviceModel);
    if (m_pLocalDeviceModel->FindDeviceByDeviceGUID(m_strLocalDeviceGUID))
        m_pDeviceComboBox->SetCurrentIndex(m_pLocalDeviceModel->index(0, 0));
    m_pEventTypeComboBox->SetModel(m_pLocalEventModel);
    m_pEventTypeComboBox->SetCurrentIndex(m_pLocalEventModel->index(0, 0));

    const char* readerTypes[] = {"All", "IC Card", "Identity Card", "QR Code", "Fingerprints"};
    for (int i = 0; i < 5; ++i)
        m_pCardTypeComboBox->addItem(Text(readerTypes[i]), i);
    m_pCardTypeComboBox->setCurrentIndex(0);

    const QDate today = QDate::currentDate();
    m_pStartTimeEdit->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_pEndTimeEdit->setDateTime(QDateTime(today, QTime(23, 59, 59)));

    auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    m_pOrgModel = controller ? controller->GetOrgnizationModel() : nullptr;
    if (m_pOrgModel) {
        // This host hands every caller a model of its own.
        if (!m_pOrgModel->parent())
            m_pOrgModel->setParent(this);
        m_pOrgComboBox->SetModel(m_pOrgModel);
        connect(m_pOrgModel, &Viewhub::COrgnizationExModel::SignalBatchOrgAddFinished, this,
                &CEventSearchConditionWidget::OnBatchAddOrgFinished);
        connect(m_pOrgModel, &Viewhub::COrgnizationExModel::SignalBatchOrgAddStarted, this,
                &CEventSearchConditionWidget::OnBatchAddOrgStarted);
    }
}

void CEventSearchConditionWidget::BuildEventTypeModels()
{
    m_pLocalEventModel = new TesselGUIToolkit::CStandardItemModel(this);
    const CACSAlarmDataConvert* local = Keel::CSingleton<CACSAlarmDataConvert>::Instance();
    FillTypes(m_pLocalEventModel, local->GetCategoryTable(), [local](int c) { return local->GetTextTable(c); });
    m_pRemoteEventModel = new TesselGUIToolkit::CStandardItemModel(this);
    const CDeviceAlarmDataConvert* remote = Keel::CSingleton<CDeviceAlarmDataConvert>::Instance();
    FillTypes(m_pRemoteEventModel, remote->GetMajorTypeTable(), [remote](int m) { return remote->GetTextTable(m); });
}

void CEventSearchConditionWidget::SetQueryRight(bool hasRight)
{
    m_bQueryRight = hasRight;
    m_pSearchBtn->setEnabled(hasRight);
}

void CEventSearchConditionWidget::EnableQuery(bool enable)
{
    m_pSearchBtn->setEnabled(enable && m_bQueryRight);
}

void CEventSearchConditionWidget::OnClientChecked()
{
    m_pCaptureCheckBox->hide();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pCardTypeLabel, m_pCardTypeComboBox, m_pOrgLabel, m_pOrgComboBox})
        w->show();
    m_miRemoteIndex = m_pDeviceComboBox->GetCurrentIndex();
    m_pDeviceComboBox->SetModel(m_pLocalDeviceModel);
    if (m_pLocalDeviceModel->FindDeviceByDeviceGUID(m_strLocalDeviceGUID))
        m_pDeviceComboBox->SetCurrentIndex(m_miLocalIndex);
    m_pEventTypeComboBox->SetModel(m_pLocalEventModel);
    m_pEventTypeComboBox->SetCurrentIndex(m_pLocalEventModel->index(0, 0));
    m_pCardTypeComboBox->setEnabled(true);
    emit SignalSourceChanged(true);
    m_pCardholderEdit->setEditText(QString());
    m_pCardNumberEdit->setEditText(QString());
    m_pCaptureCheckBox->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pCardholderEdit, m_pCardNumberEdit, m_pStartTimeEdit,
                                                      m_pEndTimeEdit, m_pEventTypeComboBox})
        w->setEnabled(true);
    EnableQuery(true);
}

void CEventSearchConditionWidget::OnDeviceChecked()
{
    m_pCaptureCheckBox->show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pCardTypeLabel, m_pCardTypeComboBox, m_pOrgLabel, m_pOrgComboBox})
        w->hide();
    m_miLocalIndex = m_pDeviceComboBox->GetCurrentIndex();
    m_strLocalDeviceGUID = m_miLocalIndex.data(kDeviceGuidRole).toString().toStdString();
    m_pDeviceComboBox->SetModel(m_pRemoteDeviceModel);
    m_pCardholderEdit->setEditText(QString());
    m_pCardNumberEdit->setEditText(QString());
    m_pCaptureCheckBox->setChecked(false);
    const bool chosen = m_miRemoteIndex.isValid();
    m_pCardholderEdit->setEnabled(chosen && m_struCapabilities.bEventSearchByName);
    m_pCaptureCheckBox->setEnabled(chosen && m_struCapabilities.bEventSearchWithPicture);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pCardNumberEdit, m_pStartTimeEdit, m_pEndTimeEdit, m_pEventTypeComboBox})
        w->setEnabled(chosen);
    EnableQuery(chosen);
    if (m_pLocalDeviceModel->FindDeviceByDeviceGUID(m_strLocalDeviceGUID))
        m_pDeviceComboBox->SetCurrentIndex(m_miRemoteIndex);
    m_pEventTypeComboBox->SetModel(m_pRemoteEventModel);
    m_pEventTypeComboBox->SetCurrentIndex(m_pRemoteEventModel->index(0, 0));
    m_pCardTypeComboBox->setEnabled(false);
    emit SignalSourceChanged(false);
}

QString CEventSearchConditionWidget::CheckedDeviceNames(bool* all) const
{
    QString text;
    bool every = true;
    QList<QAbstractItemModel*> models;
    m_pLocalDeviceModel->GetAllModels(models);
    for (QAbstractItemModel* m : models) {
        auto* device = qobject_cast<Viewhub::CIZebDeviceModel*>(m);
        QStandardItem* root = device ? device->item(0, 0) : nullptr;
        if (root && root->checkState() == Qt::Checked)
            text += TesselGUIToolkit::ConvertToUnicode(device->GetDeviceName()) + QStringLiteral(";");
        else
            every = false;
    }
    if (all)
        *all = every;
    return text;
}

void CEventSearchConditionWidget::OnDeviceIndexChanged(QModelIndex miCurIndex)
{
    if (m_pClientRadio->isChecked()) {
        m_pDeviceComboBox->setEditable(true);
        bool all = false;
        const QString text = CheckedDeviceNames(&all);
        const bool ticked = !text.isEmpty();
        if (!ticked) {
            // The last tick removed: the row it made current would keep the search to that one
            // device. The box goes back to no device, as before the first tick: every device.
            if (m_bDevicesTicked) {
                m_pDeviceComboBox->SetModel(m_pLocalDeviceModel);
                m_pDeviceComboBox->setEditText(QString());
            }
            m_bDevicesTicked = false;
            return;
        }
        m_bDevicesTicked = true;
        m_pDeviceComboBox->setEditText(all ? Text("All Device") : text);
        return;
    }
    if (miCurIndex.isValid()) {
        EnableQuery(true);
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_pCardNumberEdit, m_pStartTimeEdit, m_pEndTimeEdit, m_pEventTypeComboBox})
            w->setEnabled(true);
    }
    const std::string guid = miCurIndex.data(kDeviceGuidRole).toString().toStdString();
    if (orvane::IAbstractZebDevice* device = m_pDeviceManager->GetDevice(guid)) {
        m_struCapabilities = device->GetCapabilities();
        m_pDeviceManager->ReleaseDevice(device);
    }
    if (m_struCapabilities.bEventSearchWithPicture) {
        m_pCaptureCheckBox->setEnabled(true);
    } else {
        m_pCaptureCheckBox->setChecked(false);
        m_pCaptureCheckBox->setEnabled(false);
    }
    if (m_struCapabilities.bEventSearchByName) {
        m_pCardholderEdit->setEnabled(true);
    } else {
        m_pCardholderEdit->setEditText(QString());
        m_pCardholderEdit->setEnabled(false);
    }
}

bool CEventSearchConditionWidget::CheckInput()
{
    const QDateTime start = m_pStartTimeEdit->dateTime();
    const QDateTime end = m_pEndTimeEdit->dateTime();
    if (end.toSecsSinceEpoch() <= start.toSecsSinceEpoch()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            Text("The start time must be earlier than the end time."), this);
        return false;
    }
    if (start.addMonths(kMonthSpan).toSecsSinceEpoch() < end.toSecsSinceEpoch()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            Text("Can only inquire records within %1 month.").arg(kMonthSpan), this);
        return false;
    }
    // A device search names its device; without one the device could not be asked, and an
    // empty answer would read as a device without events.
    if (m_pDeviceRadio->isChecked() &&
        m_pDeviceComboBox->GetCurrentIndex().data(kDeviceGuidRole).toString().isEmpty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(Text("Please select a device."), this);
        return false;
    }
    return true;
}

void CEventSearchConditionWidget::OnSearchBtnClicked()
{
    if (CheckInput())
        emit SignalSearch();
}

void CEventSearchConditionWidget::OnSelectEventTypeIndexChanged(QModelIndex) {}

void CEventSearchConditionWidget::OnCaptureCheckStateChanged(int) {}

void CEventSearchConditionWidget::OnSelectCardIndexChanged(QModelIndex miIndex)
{
    if (m_pCardNumberEdit->lineEdit())
        m_pCardNumberEdit->lineEdit()->setText(miIndex.data(CCardPersonModel::CardNoRole).toString());
}

void CEventSearchConditionWidget::OnBatchAddOrgStarted()
{
    m_pOrgComboBox->SetModel(nullptr);
}

void CEventSearchConditionWidget::OnBatchAddOrgFinished()
{
    m_pOrgComboBox->SetModel(m_pOrgModel);
}

void CEventSearchConditionWidget::GetSearchParam(ACCAlarmSearchParamStruct& param)
{
    param = ACCAlarmSearchParamStruct();
    const bool device = m_pDeviceRadio->isChecked();
    param.iSearchKind = device ? kSearchDevices : kSearchEventDatabases;
    const QModelIndex deviceIndex = m_pDeviceComboBox->GetCurrentIndex();
    param.IdHost = deviceIndex.data(kDeviceGuidRole).toString().toStdString();
    if (device) {
        param.iWithCapture = m_pCaptureCheckBox->isChecked() ? 1 : 0;
    } else {
        param.iLocationType = -1;
        if (deviceIndex.isValid()) {
            if (deviceIndex.data(kDoorNodeRole).isValid())
                param.iLocationType = 1;
            else if (deviceIndex.data(kAlarmInNodeRole).isValid())
                param.iLocationType = 3;
            else if (deviceIndex.data(kCardReaderNodeRole).isValid())
                param.iLocationType = 2;
            else if (deviceIndex.data(kDeviceGuidRole).isValid())
                param.iLocationType = 0;
            QString node;
            if (m_pDeviceComboBox->currentText() == Text("All Device")) {
                node = CheckedDeviceNames(nullptr);
            } else {
                std::string deviceName;
                if (orvane::IAbstractZebDevice* d =
                        m_pDeviceManager ? m_pDeviceManager->GetDevice(param.IdHost) : nullptr) {
                    deviceName = d->GetName();
                    m_pDeviceManager->ReleaseDevice(d);
                }
                node = m_pDeviceComboBox->currentText();
                if (param.iLocationType >= 1 && !deviceName.empty())
                    node = TesselGUIToolkit::ConvertToUnicode(deviceName) + QStringLiteral(":") + node;
            }
            param.LocationName = TesselGUIToolkit::ConvertFromUnicode(node);
        }
        const QModelIndex org = m_pOrgComboBox->GetCurrentIndex();
        if (org.isValid()) {
            param.IdOrgnization = org.data(kOrgIdRole).toString().toStdString();
            param.OrgnizationName = TesselGUIToolkit::ConvertFromUnicode(m_pOrgComboBox->currentText());
        }
    }
    const QModelIndex type = m_pEventTypeComboBox->GetCurrentIndex();
    if (type.isValid()) {
        switch (type.data(kLevelRole).toInt()) {
        case kLevelAll:
            if (device)
                param.iMajor = param.iMinor = 0;
            break;
        case kLevelMajor:
            param.iMajor = type.data(kCodeRole).toInt();
            param.iMinor = device ? 0 : -1;
            break;
        case kLevelMinor:
            param.iMajor = type.parent().data(kCodeRole).toInt();
            param.iMinor = type.data(kCodeRole).toInt();
            break;
        default:
            break;
        }
    }
    const QString holder = m_pCardholderEdit->currentText().trimmed();
    param.CardHolder = device ? holder.toStdString() : TesselGUIToolkit::ConvertFromUnicode(holder);
    param.CardNo = TesselGUIToolkit::ConvertFromUnicode(m_pCardNumberEdit->currentText().trimmed());
    param.tmBegin = static_cast<uint32_t>(m_pStartTimeEdit->dateTime().toSecsSinceEpoch());
    param.tmEnd = static_cast<uint32_t>(m_pEndTimeEdit->dateTime().toSecsSinceEpoch());
    param.iCardReaderType = m_pCardTypeComboBox->currentData().toInt();
}

} // namespace Doorward
