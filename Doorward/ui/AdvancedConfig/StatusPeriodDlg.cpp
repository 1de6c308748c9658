#include "ui/AdvancedConfig/StatusPeriodDlg.h"

#include "logical/HostPointerHolder.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/ScheduleFrame.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IAbstractACSDoor.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/InformationMgr.h"
#include "logical/AdvancedConfig/StatusPeriod/StatusPeriodMgr.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Doorward {
namespace {

constexpr int kDays = 7;

QString FormText(const char* text)
{
    return QCoreApplication::translate("CStatusPeriodDlg", text);
}

TesselGUIToolkit::CToolPushButton* MakeButton(QWidget* parent, const char* name, const char* icon, const char* text)
{
    auto* button = new TesselGUIToolkit::CToolPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(110);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(FormText(text));
    return button;
}

// Door handles from the host are counted; this gives the handle back on every road.
class CHeldDoor {
public:
    CHeldDoor(orvane::IAbstractZebDeviceManager* manager, const std::string& guid)
        : m_pManager(manager), m_pDoor(manager ? manager->GetDoor(guid) : nullptr)
    {
    }
    ~CHeldDoor()
    {
        if (m_pDoor)
            m_pManager->ReleaseDoor(m_pDoor);
    }
    CHeldDoor(const CHeldDoor&) = delete;
    CHeldDoor& operator=(const CHeldDoor&) = delete;
    orvane::IAbstractACSDoor* Get() const { return m_pDoor; }

private:
    orvane::IAbstractZebDeviceManager* m_pManager;
    orvane::IAbstractACSDoor* m_pDoor;
};

orvane::IAbstractZebDeviceManager* DeviceManager()
{
    return Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
}

void ShowNotice(const QString& text, QWidget* parent)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInfoAtRightBottomANDAddEvent(text,
                                                                                                           parent);
}

} // namespace

void CStatusPeriodDlgForm::Setup(QWidget* content)
{
    if (content->objectName().isEmpty())
        content->setObjectName(QStringLiteral("CStatusPeriodDlg"));
    content->resize(769, 427);
    content->setWindowTitle(FormText("CStatusPeriodDlg"));
    gridLayout = new QGridLayout(content);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    const int bottom = gridLayout->contentsMargins().bottom();
    gridLayout->setContentsMargins(0, 0, 0, bottom);
    widget = new QWidget(content);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setStyleSheet(QStringLiteral("QWidget#widget\n{\n\tborder-image: "
                                         "url(:/TesselGUIToolkit/Tree/Images/TesselGUIToolKit/Tree/TreeBgExA.png) 34 5 "
                                         "16 5;;\n\tborder-width:34 5 16 5;\n}"));
    verticalLayout_2 = new QVBoxLayout(widget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(8);
    verticalLayout_2->setContentsMargins(9, 6, 9, 9);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    label_2 = new QLabel(widget);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setText(FormText("Door Status Configuration"));
    horizontalLayout_2->addWidget(label_2);
    horizontalLayout_2->addItem(new QSpacerItem(339, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addLayout(horizontalLayout_2, 1);

    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(6);
    m_pBtnNormalOpen =
        MakeButton(widget, "m_pBtnNormalOpen",
                   ":/Orvane/Doorward/Images/Doorward/Doorward/ReaderAuth/CardAndFingerPrint.png", "Remain Open");
    m_pBtnNormalClose =
        MakeButton(widget, "m_pBtnNormalClose",
                   ":/Orvane/Doorward/Images/Doorward/Doorward/ReaderAuth/CardAndPassWord.png", "Remain Closed");
    m_pBtnCopyToWeekdays =
        MakeButton(widget, "m_pBtnCopyToWeekdays", ":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/copy_nor.png",
                   "Copy to Whole Week");
    m_pBtnDeletePeriod = MakeButton(widget, "m_pBtnDeletePeriod",
                                    ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png", "Delete Duration");
    m_pBtnClear =
        MakeButton(widget, "m_pBtnClear", ":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/empty.png", "Clear");
    m_pBtnSave = MakeButton(widget, "m_pBtnSave", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Save.png", "Save");
    for (QWidget* b : {static_cast<QWidget*>(m_pBtnNormalOpen), static_cast<QWidget*>(m_pBtnNormalClose),
                       static_cast<QWidget*>(m_pBtnCopyToWeekdays), static_cast<QWidget*>(m_pBtnDeletePeriod),
                       static_cast<QWidget*>(m_pBtnClear), static_cast<QWidget*>(m_pBtnSave)})
        horizontalLayout_3->addWidget(b);
    verticalLayout_2->addLayout(horizontalLayout_3, 1);

    m_pFrameSchedule = new TesselGUIToolkit::ScheduleFrame(widget);
    m_pFrameSchedule->setObjectName(QStringLiteral("m_pFrameSchedule"));
    m_pFrameSchedule->setFrameShape(QFrame::StyledPanel);
    m_pFrameSchedule->setFrameShadow(QFrame::Raised);
    verticalLayout_2->addWidget(m_pFrameSchedule, 20);
    gridLayout->addWidget(widget, 0, 0);

    QWidget::setTabOrder(m_pBtnNormalOpen, m_pBtnNormalClose);
    QWidget::setTabOrder(m_pBtnNormalClose, m_pBtnCopyToWeekdays);
    QWidget::setTabOrder(m_pBtnCopyToWeekdays, m_pBtnDeletePeriod);
    QWidget::setTabOrder(m_pBtnDeletePeriod, m_pBtnClear);
    QWidget::setTabOrder(m_pBtnClear, m_pBtnSave);
}

CStatusPeriodDlg::CStatusPeriodDlg(std::string doorGUID, QWidget* parent)
    : TesselGUIToolkit::CBaseDialog(parent), m_strDoorGUID(std::move(doorGUID)), m_mapSaved(EmptyWeek())
{
    m_ui.Setup(GetSetUpUiWidget());
    SetCloseBtnVisible(true);
    SetTitle(tr("Status Duration"));
    setFixedSize(780, 540);
    ElideButtonTexts();
    InitAndLoad();
    m_ui.m_pFrameSchedule->setFocus();

    connect(m_ui.m_pBtnSave, &QAbstractButton::clicked, this, &CStatusPeriodDlg::OnBtnSaveClicked);
    connect(m_ui.m_pBtnNormalOpen, &QAbstractButton::clicked, this, &CStatusPeriodDlg::OnBtnNormalOpenClicked);
    connect(m_ui.m_pBtnNormalClose, &QAbstractButton::clicked, this, &CStatusPeriodDlg::OnBtnNormalCloseClicked);
    connect(m_ui.m_pBtnCopyToWeekdays, &QAbstractButton::clicked, this, &CStatusPeriodDlg::OnBtnCopyToWeekdaysClicked);
    connect(m_ui.m_pBtnDeletePeriod, &QAbstractButton::clicked, this, &CStatusPeriodDlg::OnBtnDeletePeriodClicked);
    connect(m_ui.m_pBtnClear, &QAbstractButton::clicked, this, &CStatusPeriodDlg::OnBtnClearClicked);
    disconnect(GetCloseBtn(), &QAbstractButton::clicked, nullptr, nullptr);
    connect(GetCloseBtn(), &QAbstractButton::clicked, this, &CStatusPeriodDlg::OnBtnCloseClicked);
    connect(this, &CStatusPeriodDlg::SignalTypeChange, m_ui.m_pFrameSchedule,
            &TesselGUIToolkit::ScheduleFrame::SignalTypeChange);
    connect(this, &CStatusPeriodDlg::SignalDeleteSelectItem, m_ui.m_pFrameSchedule,
            &TesselGUIToolkit::ScheduleFrame::SignalDeleteSelectItem);
    connect(m_ui.m_pFrameSchedule, &TesselGUIToolkit::ScheduleFrame::SignalScenceSelected, this,
            &CStatusPeriodDlg::OnScenceSelected);
}

CStatusPeriodDlg::~CStatusPeriodDlg() = default;

CStatusPeriodDlg::WeekMap CStatusPeriodDlg::EmptyWeek()
{
    WeekMap week;
    for (int day = 0; day < kDays; ++day)
        week.insert(day, {});
    return week;
}

std::vector<TesselGUIToolkit::CToolPushButton*> CStatusPeriodDlg::Buttons() const
{
    return {m_ui.m_pBtnNormalOpen,   m_ui.m_pBtnNormalClose, m_ui.m_pBtnCopyToWeekdays,
            m_ui.m_pBtnDeletePeriod, m_ui.m_pBtnClear,       m_ui.m_pBtnSave};
}

void CStatusPeriodDlg::ElideButtonTexts()
{
    // Widths are known only once the fixed size has gone through the layouts.
    if (layout())
        layout()->activate();
    if (m_ui.gridLayout)
        m_ui.gridLayout->activate();
    if (m_ui.verticalLayout_2)
        m_ui.verticalLayout_2->activate();
    // The toolkit's push buttons are tool buttons; the text room is what the icon leaves.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button == GetCloseBtn())
            continue;
        const QString full = button->text();
        int room = button->width();
        if (!button->icon().isNull() && qobject_cast<QToolButton*>(button))
            room -= button->iconSize().width() + 12;
        button->setText(button->fontMetrics().elidedText(full, Qt::ElideRight, qMax(room, 0)));
        button->setToolTip(full);
    }
}

void CStatusPeriodDlg::InitAndLoad()
{
    TesselGUIToolkit::ScheduleFrame* editor = m_ui.m_pFrameSchedule;
    editor->SetScheduleTimeAccuracy(true);
    editor->SetEnableEdit(true);
    editor->SetFilter(false);
    for (auto* button : Buttons())
        button->setEnabled(true);
    m_ui.m_pBtnCopyToWeekdays->setEnabled(false);
    m_ui.m_pBtnDeletePeriod->setEnabled(false);
    m_ui.m_pBtnNormalOpen->setText(tr("Remain Open"));
    m_ui.m_pBtnNormalClose->setText(tr("Remain Close"));

    orvane::IAbstractZebDeviceManager* manager = DeviceManager();
    if (!manager) {
        editor->SetFilter(true);
        for (auto* button : Buttons())
            button->setEnabled(false);
    } else {
        CHeldDoor door(manager, m_strDoorGUID);
        if (door.Get()) {
            if (orvane::IAbstractZebDevice* device = manager->GetDevice(door.Get()->GetDeviceGUID())) {
                if (device->GetCapabilities().IsElevatorController) {
                    m_ui.m_pBtnNormalOpen->setText(tr("Freedom"));
                    m_ui.m_pBtnNormalClose->setText(tr("Disable"));
                }
                manager->ReleaseDevice(device);
            }
        }
    }
    WeekMap week = EmptyWeek();
    // An empty week that stands for a failed read must never be sent over the door's periods.
    if (!ReadWeek(week))
        m_ui.m_pBtnSave->setEnabled(false);
    m_mapSaved = week;
    editor->LoadScheduleTemplate(week);
}

bool CStatusPeriodDlg::ReadWeek(WeekMap& week)
{
    orvane::IAbstractZebDeviceManager* manager = DeviceManager();
    CHeldDoor door(manager, m_strDoorGUID);
    if (!door.Get())
        return true;
    WeekMap read = EmptyWeek();
    if (!Keel::CSingleton<CStatusPeriodMgr>::Instance()->LGCDoorStatusPeriodGet(door.Get(), read)) {
        ShowNotice(tr("Failed to get door state period."), this);
        return false;
    }
    week = read;
    return true;
}

void CStatusPeriodDlg::OnBtnNormalOpenClicked()
{
    emit SignalTypeChange(TesselGUIToolkit::ScheduleData::kItemTypeOpen);
}

void CStatusPeriodDlg::OnBtnNormalCloseClicked()
{
    emit SignalTypeChange(TesselGUIToolkit::ScheduleData::kItemTypeClose);
}

void CStatusPeriodDlg::OnBtnCopyToWeekdaysClicked()
{
    const int current = m_ui.m_pFrameSchedule->GetSelectedDay();
    for (int k = 1; k <= kDays; ++k) {
        if (k != current + 1)
            m_ui.m_pFrameSchedule->OnCheckdDay(k);
    }
}

void CStatusPeriodDlg::OnBtnDeletePeriodClicked()
{
    emit SignalDeleteSelectItem();
}

void CStatusPeriodDlg::OnBtnClearClicked()
{
    const WeekMap week = m_ui.m_pFrameSchedule->GetCurTemplateData();
    bool empty = true;
    for (const auto& day : week)
        empty = empty && day.empty();
    if (empty)
        return;
    if (!TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Clear all Status Period?"), this,
                                                         QPixmap()))
        return;
    m_ui.m_pFrameSchedule->Clear();
    m_ui.m_pBtnCopyToWeekdays->setEnabled(false);
    m_ui.m_pBtnDeletePeriod->setEnabled(false);
}

void CStatusPeriodDlg::OnBtnSaveClicked()
{
    const WeekMap week = m_ui.m_pFrameSchedule->GetCurTemplateData();
    orvane::IAbstractZebDeviceManager* manager = DeviceManager();
    CHeldDoor door(manager, m_strDoorGUID);
    if (!door.Get())
        return;
    QString text;
    if (Keel::CSingleton<CStatusPeriodMgr>::Instance()->LGCDoorStatusPeriodSet(door.Get(), week)) {
        text = tr("Status Period download succeed.");
        m_mapSaved = week;
    } else {
        text = tr("Status Period download failed.");
    }
    ShowNotice(text, this);
}

void CStatusPeriodDlg::OnScenceSelected(bool bSel)
{
    m_ui.m_pBtnCopyToWeekdays->setEnabled(bSel);
    m_ui.m_pBtnDeletePeriod->setEnabled(bSel);
}

void CStatusPeriodDlg::OnBtnCloseClicked()
{
    if (m_ui.m_pFrameSchedule->GetCurTemplateData() != m_mapSaved &&
        !TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Do you want to exit the configuration interface without saving new settings?"), this,
            QPixmap()))
        return;
    reject();
}

} // namespace Doorward
