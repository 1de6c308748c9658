#include "ui/AdvancedConfig/RelayClassConfig.h"

#include "TesselGUIToolkit/ScrollArea.h"
#include "logical/AdvancedConfig/Elevator/ElevatorDeviceConfig.h"
#include "ui/AdvancedConfig/RelayWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace Doorward {

namespace {

const char kColumnStyle[] =
    "QWidget#widget\n{\n\tborder-image:url(:/TesselGUIToolkit/Tree/Images/TesselGUIToolKit/Tree/TreeBgExA.png) 34 5 0 "
    "5;\n\tborder-width:34 5 0 5;\n}";

} // namespace

CRelayClassWidget::CRelayClassWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CRelayClassWidget"));
    resize(250, 609);
    setMinimumSize(0, 0);
    setStyleSheet(QString::fromLatin1(kColumnStyle));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setStyleSheet(QString::fromLatin1(kColumnStyle));
    grid->addWidget(widget, 0, 0);
    auto* grid2 = new QGridLayout(widget);
    grid2->setObjectName(QStringLiteral("gridLayout_2"));
    grid2->setSpacing(0);
    grid2->setContentsMargins(2, 0, 2, 5);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->addItem(new QSpacerItem(40, 34, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_LabelPixmal = new QLabel(widget);
    m_LabelPixmal->setObjectName(QStringLiteral("m_LabelPixmal"));
    m_LabelPixmal->setMinimumSize(16, 4);
    row->addWidget(m_LabelPixmal);
    row->addItem(new QSpacerItem(6, 34, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_Title = new QLabel(widget);
    m_Title->setObjectName(QStringLiteral("m_Title"));
    m_Title->setText(tr("Call Ladder Relay"));
    row->addWidget(m_Title);
    row->addItem(new QSpacerItem(40, 34, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setStretch(0, 1);
    row->setStretch(4, 1);
    grid2->addLayout(row, 0, 0);
    m_scrollArea = new TesselGUIToolkit::CScrollArea(widget);
    m_scrollArea->setObjectName(QStringLiteral("m_scrollArea"));
    m_scrollArea->setWidgetResizable(true);
    auto* contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->resize(244, 566);
    m_scrollArea->setWidget(contents);
    grid2->addWidget(m_scrollArea, 1, 0);
}

void CRelayClassWidget::SetRelayClass(int relayClass)
{
    static const char* const titles[] = {"Key Ladder Relays", "Call Ladder Relays", "Auto Key Relays"};
    static const char* const images[] = {":/AccessControl/Icon/Images/AccessControl/Icon/CallLadder.png",
                                         ":/AccessControl/Icon/Images/AccessControl/Icon/KeyLadder.png",
                                         ":/AccessControl/Icon/Images/AccessControl/Icon/AutoKeyLadder.png"};
    if (relayClass >= 1 && relayClass <= 3) {
        m_Title->setText(tr(titles[relayClass - 1]));
        m_LabelPixmal->setPixmap(QPixmap(QString::fromLatin1(images[relayClass - 1])));
    } else {
        m_Title->setText(tr("UnKnown"));
        m_LabelPixmal->setPixmap(QPixmap());
    }
}

QString CRelayClassWidget::GetTitle() const
{
    return m_Title->text();
}

void CRelayClassWidget::SetRelays(int relayClass, const std::vector<CElevatorRelay*>& relays,
                                  CElevatorDeviceConfig* device)
{
    SetRelayClass(relayClass);
    m_pRelays = new CRealys(m_scrollArea);
    m_pRelays->SetColumnCount(3);
    m_pRelays->SetShowClassMark(true);
    m_pRelays->SetRelays(relays, device, relayClass);
    m_scrollArea->setWidget(m_pRelays);
    repaint();
}

CRelayClassConfig::CRelayClassConfig(CElevatorDeviceConfig* device, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_pDevice(device)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("CRelayClassConfig"));
    content->resize(580, 422);
    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(20, 20, 20, 20);
    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("m_horizontalLayout"));
    m_horizontalLayout->setSpacing(20);
    grid->addLayout(m_horizontalLayout, 0, 0);
    SetCloseBtnVisible(true);
    SetConfirmBtnVisible(true);
    SetCancelBtnVisible(false);
    SetTitle(tr("Relay Class Config"));
    InitClassWidgets();
}

void CRelayClassConfig::InitClassWidgets()
{
    if (!m_pDevice)
        return;
    std::vector<CElevatorRelay*> byClass[3];
    m_pDevice->GetUnboundRelaysByType(byClass[0], byClass[1], byClass[2]);
    for (int c = 1; c <= 3; ++c) {
        auto* column = new CRelayClassWidget(nullptr);
        column->SetRelays(c, byClass[c - 1], m_pDevice);
        m_columns.push_back(column);
    }
    Relayout();
}

void CRelayClassConfig::Relayout()
{
    while (QLayoutItem* item = m_horizontalLayout->takeAt(0))
        delete item;
    setMinimumSize(static_cast<int>(m_columns.size()) * 270 + 20, 690);
    for (CRelayClassWidget* column : m_columns)
        m_horizontalLayout->addWidget(column);
}

} // namespace Doorward
