#include "ui/Common/AlarmSwitchButton.h"

#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/SwitchButton.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace Doorward {

namespace {
const char kPics[] = ":/Orvane/Doorward/Images/Doorward/Doorward/AdvancedCfg/";
QPixmap Pic(const char* name)
{
    return QPixmap(QString::fromLatin1(kPics) + QString::fromLatin1(name));
}
} // namespace

CAlarmSwitchButton::CAlarmSwitchButton(QWidget* parent, bool showLabel) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setVerticalSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    m_pSwitchBtn = new TesselGUIToolkit::CSwitchButton(this);
    m_pSwitchBtn->setFixedSize(45, 20);
    m_pSwitchBtn->SetPixmapAndText(Pic("switch_open.png"), Pic("switch_open_disabled.png"), QString(),
                                   Pic("switch_close.png"), Pic("switch_close_disabled.png"), QString(), 0);
    m_pSwitchBtn->SetInitOnorOff(false);
    row->addWidget(m_pSwitchBtn);
    m_pStateLabel = new TesselGUIToolkit::CLabel(this);
    m_pStateLabel->setMinimumSize(35, 23); // longer state texts ("Disarm") widen it
    m_pStateLabel->setFixedHeight(23);
    m_pStateLabel->setVisible(showLabel);
    row->addWidget(m_pStateLabel);
    grid->addLayout(row, 0, 0);
    connect(m_pSwitchBtn, &TesselGUIToolkit::CSwitchButton::SignalClicked, this,
            [this](bool) { emit SignalClicked(); });
}

CAlarmSwitchButton::~CAlarmSwitchButton() = default;

bool CAlarmSwitchButton::GetOnorOff() const
{
    return m_pSwitchBtn->GetOnorOff();
}

void CAlarmSwitchButton::SetOnorOff(bool on)
{
    m_pSwitchBtn->SetInitOnorOff(on);
    if (m_listStateTexts.size() != 2)
        return;
    const QString& text = m_listStateTexts[on ? 1 : 0];
    m_pStateLabel->setText(text);
    m_pStateLabel->setToolTip(text);
}

void CAlarmSwitchButton::SetStateTexts(QStringList texts)
{
    if (texts.size() == 2)
        m_listStateTexts = texts;
}

void CAlarmSwitchButton::OnSwitchBtnStatusChanged(bool) {}

} // namespace Doorward
