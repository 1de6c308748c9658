/*
 * Shows a list of hosts as checkable buttons and lets the operator take hosts off it. SetHosts
 * builds the list and the buttons, RelayoutHosts places the buttons in the grid, and
 * OnSelectBtnClicked brings the count and the Delete button in line with what is checked.
 * m_vecHosts holds the order and m_mapHostBtns the button for each GUID; the two must name the
 * same hosts, so a method that changes one changes the other. SignalSelectHostChanged tells of
 * removals by the operator, not of SetHosts.
 */
#include "ui/Common/SelectedHostWidget.h"

#include "logical/HostPointerHolder.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/ScrollArea.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSpacerItem>

namespace Doorward {

namespace {

// Both the fixed width of a host button and the divisor that gives the column count, so the two
// cannot drift apart.
const int kButtonWidth = 150;
const char kHostButtonStyle[] =
    "QToolButton:hover,QToolButton:focus{border-image:url(:/TesselGUIToolkit/Button/Images/Button/"
    "ConfigButtonHover.png) 4;border-width:4px;color:rgb(164,13,13);}QToolButton:checked{border-image:url(:/"
    "TesselGUIToolkit/Button/Images/Button/ButtonHover.png) 4;border-width:1px;color:rgb(164,13,13);}";

// The translation context is the bare class name. tr() would look under the name with its
// namespace, Doorward::CSelectedHostWidget, and miss texts filed under this one.
QString FormText(const char* text)
{
    return QCoreApplication::translate("CSelectedHostWidget", text);
}

} // namespace

CSelectedHostWidget::CSelectedHostWidget(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(100, 100);
    // With 35 for the title bar, 85 is left for the list: two rows of 30 and part of a third, the
    // rest by scrolling.
    setMaximumHeight(120);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* outer = new QGridLayout(this);
    outer->setSpacing(6);
    outer->setVerticalSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    m_pTittleFrame = new QFrame(this);
    m_pTittleFrame->setObjectName(QStringLiteral("m_pTittleFrame"));
    m_pTittleFrame->setFixedHeight(35);
    // The rule names the frame by its object name, so the label and buttons inside do not take on
    // the background.
    m_pTittleFrame->setStyleSheet(QStringLiteral(
        "#m_pTittleFrame{border-image:url(:/Orvane/Doorward/Images/Doorward/Doorward/Tab/title_bg.png);}"));
    auto* title = new QHBoxLayout(m_pTittleFrame);
    title->setSpacing(6);
    // The title bar is 35 high: margins of 11 would leave its text too little height.
    title->setContentsMargins(11, 4, 11, 4);
    m_pSelectNumLabel = new TesselGUIToolkit::CLabel(m_pTittleFrame);
    m_pSelectNumLabel->setObjectName(QStringLiteral("m_pSelectNumLabel"));
    m_pSelectNumLabel->setMinimumWidth(100);
    m_pSelectNumLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->addWidget(m_pSelectNumLabel);
    title->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pDeleteButton = new TesselGUIToolkit::CToolPushButton(m_pTittleFrame);
    m_pDeleteButton->setObjectName(QStringLiteral("m_pDeleteButton"));
    m_pDeleteButton->setMinimumSize(80, 23);
    m_pDeleteButton->setMaximumSize(110, 23);
    m_pDeleteButton->setIcon(QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png")));
    m_pDeleteButton->setText(FormText("Delete"));
    m_pDeleteButton->setToolTip(FormText("Delete"));
    m_pDeleteButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    title->addWidget(m_pDeleteButton);
    m_pClearButton = new TesselGUIToolkit::CToolPushButton(m_pTittleFrame);
    m_pClearButton->setObjectName(QStringLiteral("m_pClearButton"));
    m_pClearButton->setMinimumSize(80, 23);
    m_pClearButton->setIcon(QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/empty.png")));
    m_pClearButton->setText(FormText("Clear"));
    m_pClearButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    title->addWidget(m_pClearButton);
    outer->addWidget(m_pTittleFrame, 0, 0);

    auto* scroll = new TesselGUIToolkit::CScrollArea(this);
    scroll->setStyleSheet(QStringLiteral("background-color: rgb(251, 251, 251);"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* contentGrid = new QGridLayout(content);
    contentGrid->setSpacing(0);
    contentGrid->setContentsMargins(0, 0, 0, 0);
    m_pGridLayoutSubsytem = new QGridLayout;
    m_pGridLayoutSubsytem->setSpacing(0);
    m_pGridLayoutSubsytem->setContentsMargins(0, 0, 0, 0);
    contentGrid->addLayout(m_pGridLayoutSubsytem, 0, 0);
    // The two spacers take up the spare width and height, which keeps the buttons packed at the
    // top left.
    contentGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    contentGrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1, 0);

    connect(m_pDeleteButton, &QAbstractButton::clicked, this, &CSelectedHostWidget::OnDeleteBtnClicked);
    connect(m_pClearButton, &QAbstractButton::clicked, this, &CSelectedHostWidget::OnClearAllBtnClicked);
    OnSelectBtnClicked();
}

CSelectedHostWidget::~CSelectedHostWidget() = default;

void CSelectedHostWidget::SetDeviceModel(QAbstractItemModel* model)
{
    // The model is only tested for null in this class, not read. Setting it places nothing by
    // itself: the next SetHosts or resize does.
    m_pDeviceModel = model;
}

void CSelectedHostWidget::SetHosts(const std::vector<std::string>& hostGuids)
{
    m_pClearButton->setEnabled(!hostGuids.empty());
    // Qt takes a destroyed widget out of its layout, so the grid keeps no item for these buttons.
    for (auto& item : m_mapHostBtns)
        delete item.second;
    m_mapHostBtns.clear();
    m_vecHosts.clear();
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!manager)
        return;
    for (const std::string& guid : hostGuids) {
        // A host the device manager does not know is left out; the rest are still listed, so
        // that a save does not lose them.
        if (m_mapHostBtns.count(guid))
            continue;
        orvane::IAbstractZebDevice* device = manager->GetDevice(guid);
        if (!device)
            continue;
        const std::string name = device->GetName();
        // The name is already copied into a string, so the device can be given back before the
        // button is made.
        manager->ReleaseDevice(device);
        auto* button = new TesselGUIToolkit::CToolPushButton(this);
        button->setFixedSize(kButtonWidth, 30);
        button->setCheckable(true);
        button->setIcon(QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Device.png")));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setText(TesselGUIToolkit::ConvertToUnicode(name));
        button->setStyleSheet(QString::fromLatin1(kHostButtonStyle));
        // Hidden until RelayoutHosts places it; without a device model it stays so.
        button->hide();
        m_vecHosts.push_back(guid);
        m_mapHostBtns[guid] = button;
        connect(button, &QAbstractButton::clicked, this, &CSelectedHostWidget::OnSelectBtnClicked);
    }
    RelayoutHosts();
    OnSelectBtnClicked();
}

// Returns every listed host, checked or not: the checks only mark what Delete would take.
std::vector<std::string> CSelectedHostWidget::GetSelectedHosts() const
{
    return m_vecHosts;
}

void CSelectedHostWidget::SetWidgetEnabled(bool enabled)
{
    setEnabled(enabled);
    if (enabled)
        m_pClearButton->setEnabled(!m_vecHosts.empty());
}

void CSelectedHostWidget::UpdateSelectNum()
{
    OnSelectBtnClicked();
}

void CSelectedHostWidget::RelayoutHosts()
{
    if (!m_pDeviceModel)
        return;
    // takeAt hands over the item, so it is deleted here; the button itself lives on in the map.
    // Hiding it makes a host that has left the list vanish from the panel.
    while (QLayoutItem* item = m_pGridLayoutSubsytem->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->hide();
        delete item;
    }
    for (size_t i = 0; i < m_vecHosts.size(); ++i) {
        auto it = m_mapHostBtns.find(m_vecHosts[i]);
        if (it == m_mapHostBtns.end())
            continue;
        it->second->show();
        // With 4 columns, the fifth host (index 4) goes to row 1, column 0.
        m_pGridLayoutSubsytem->addWidget(it->second, static_cast<int>(i) / m_iColumnCount,
                                         static_cast<int>(i) % m_iColumnCount);
    }
}

void CSelectedHostWidget::resizeEvent(QResizeEvent* event)
{
    if (event->size().isValid() && event->size().width() > 0) {
        // A width of 700 gives 4 columns, with 100 to spare; 140 would give 0, and the floor of 1
        // keeps RelayoutHosts from dividing by zero.
        m_iColumnCount = qMax(1, event->size().width() / kButtonWidth);
        RelayoutHosts();
    }
    QWidget::resizeEvent(event);
}

void CSelectedHostWidget::OnSelectBtnClicked()
{
    int checked = 0;
    for (const auto& item : m_mapHostBtns)
        checked += item.second->isChecked() ? 1 : 0;
    m_pSelectNumLabel->setText(FormText("Selected Host(%1/%2)").arg(checked).arg(m_vecHosts.size()));
    m_pDeleteButton->setEnabled(checked > 0);
}

void CSelectedHostWidget::OnDeleteBtnClicked()
{
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(FormText("Info"), FormText("Sure delete?"), this, QPixmap()) !=
        1)
        return;
    std::vector<std::string> kept;
    std::vector<std::string> removed;
    // The map is walked in GUID order, so after a deletion the kept hosts stand in that order and
    // not as SetHosts got them: c, a, b without b becomes a, c.
    for (const auto& item : m_mapHostBtns)
        (item.second->isChecked() ? removed : kept).push_back(item.first);
    m_vecHosts = kept;
    if (removed.empty())
        return;
    // Runs with the shorter list while all buttons still exist, so those about to be deleted are
    // first taken out of the grid and hidden.
    RelayoutHosts();
    for (const std::string& guid : removed) {
        delete m_mapHostBtns[guid];
        m_mapHostBtns.erase(guid);
    }
    OnSelectBtnClicked();
    emit SignalSelectHostChanged();
}

void CSelectedHostWidget::OnClearAllBtnClicked()
{
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(FormText("Info"), FormText("Sure delete all hosts?"), this,
                                                        QPixmap()) != 1)
        return;
    m_vecHosts.clear();
    RelayoutHosts();
    for (auto& item : m_mapHostBtns)
        delete item.second;
    m_mapHostBtns.clear();
    OnSelectBtnClicked();
    emit SignalSelectHostChanged();
}

// The button stays owned by this widget; the pointer is good until the next SetHosts or the
// removal of its host.
TesselGUIToolkit::CToolPushButton* CSelectedHostWidget::GetHostButton(const std::string& guid) const
{
    auto it = m_mapHostBtns.find(guid);
    return it == m_mapHostBtns.end() ? nullptr : it->second;
}

} // namespace Doorward
