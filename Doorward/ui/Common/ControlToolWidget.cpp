#include "ui/Common/ControlToolWidget.h"

#include "ui/Common/AlarmSwitchButton.h"

#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/SwitchButton.h"
#include "TesselGUIToolkit/ToolPushButton.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>

namespace Doorward {

namespace {

QString FormText(const char* text)
{
    return QCoreApplication::translate("CControlToolWidget", text);
}

TesselGUIToolkit::CToolPushButton* Button(QWidget* parent, const char* name, const char* icon, const char* text,
                                          const char* tip)
{
    auto* button = new TesselGUIToolkit::CToolPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setText(FormText(text));
    button->setToolTip(FormText(tip));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumSize(80, 23);
    button->setMaximumSize(110, 23);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

QString Abbreviated(const QString& text, int whole)
{
    return text.size() <= whole ? text : text.left(whole - 1) + QStringLiteral("...");
}

} // namespace

CControlToolWidget::CControlToolWidget(QWidget* parent) : QWidget(parent)
{
    resize(721, 39);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pTittleFrame = new QFrame(this);
    m_pTittleFrame->setObjectName(QStringLiteral("m_pTittleFrame"));
    m_pTittleFrame->setMinimumSize(0, 35);
    m_pTittleFrame->setMaximumSize(16777215, 35);
    m_pTittleFrame->setStyleSheet(QStringLiteral(
        "#m_pTittleFrame{border-image:url(:/Orvane/Doorward/Images/Doorward/Doorward/Tab/title_bg.png);}"));
    m_pTittleFrame->setFrameShape(QFrame::StyledPanel);
    m_pTittleFrame->setFrameShadow(QFrame::Raised);
    grid->addWidget(m_pTittleFrame, 0, 0);
    auto* inner = new QGridLayout(m_pTittleFrame);
    inner->setSpacing(0);
    inner->setContentsMargins(4, 0, 6, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_pOperationLabelName = new TesselGUIToolkit::CLabel(m_pTittleFrame);
    m_pOperationLabelName->setObjectName(QStringLiteral("m_pOperationLabelName"));
    row->addWidget(m_pOperationLabelName);
    // The gap asks for no width of its own, so a narrow bar takes its room before it cuts the
    // switch's state text.
    row->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pSwitchWidget = new CAlarmSwitchButton(m_pTittleFrame, true);
    m_pSwitchWidget->setObjectName(QStringLiteral("m_pSwitchWidget"));
    m_pSwitchWidget->setMinimumWidth(80);
    row->addWidget(m_pSwitchWidget);
    m_pCopyToBtn = Button(m_pTittleFrame, "m_pCopyToBtn",
                          ":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/Copy.png", "Copy to", "CopyTo");
    m_pCopyToBtn->setFixedSize(80, 23);
    row->addWidget(m_pCopyToBtn);
    m_pAddBtn =
        Button(m_pTittleFrame, "m_pAddBtn", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png", "Add", "Add");
    row->addWidget(m_pAddBtn);
    m_pDeleteBtn = Button(m_pTittleFrame, "m_pDeleteBtn", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png",
                          "Delete", "Delete");
    row->addWidget(m_pDeleteBtn);
    m_pSaveBtn = Button(m_pTittleFrame, "m_pSaveBtn", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Save.png",
                        "Save", "Save");
    row->addWidget(m_pSaveBtn);
    inner->addLayout(row, 0, 0);

    m_pSwitchWidget->setVisible(false);
    connect(m_pAddBtn, &QAbstractButton::clicked, this, &CControlToolWidget::SignalAddBtnClicked);
    connect(m_pDeleteBtn, &QAbstractButton::clicked, this, &CControlToolWidget::SignalDeleteBtnClicked);
    connect(m_pSaveBtn, &QAbstractButton::clicked, this, &CControlToolWidget::SignalSaveBtnClicked);
    connect(m_pCopyToBtn, &QAbstractButton::clicked, this, &CControlToolWidget::SignalCopyToBtnClicked);
    connect(m_pSwitchWidget, &CAlarmSwitchButton::SignalClicked, this, &CControlToolWidget::SignalSwitchBtnClicked);
}

CControlToolWidget::~CControlToolWidget() = default;

void CControlToolWidget::SetTitle(const QString& title)
{
    m_pOperationLabelName->setText(title);
    m_pOperationLabelName->setToolTip(title);
}

QString CControlToolWidget::GetTitle() const
{
    return m_pOperationLabelName->text();
}
void CControlToolWidget::SetAddBtnHidden(bool hidden)
{
    m_pAddBtn->setHidden(hidden);
}
void CControlToolWidget::SetCopyToBtnHidden(bool hidden)
{
    m_pCopyToBtn->setHidden(hidden);
}
void CControlToolWidget::SetDeleteBtnHidden(bool hidden)
{
    m_pDeleteBtn->setHidden(hidden);
}
void CControlToolWidget::SetSaveBtnHidden(bool hidden)
{
    m_pSaveBtn->setHidden(hidden);
}
void CControlToolWidget::SetAddBtnEnabled(bool enabled)
{
    m_pAddBtn->setEnabled(enabled);
}
void CControlToolWidget::SetCopyToBtnEnabled(bool enabled)
{
    m_pCopyToBtn->setEnabled(enabled);
}
void CControlToolWidget::SetDeleteBtnEnabled(bool enabled)
{
    m_pDeleteBtn->setEnabled(enabled);
}
void CControlToolWidget::SetSaveBtnEnabled(bool enabled)
{
    m_pSaveBtn->setEnabled(enabled);
}
void CControlToolWidget::SetSwitchBtnEnabled(bool enabled)
{
    m_pSwitchWidget->setEnabled(enabled);
}
bool CControlToolWidget::IsAddBtnEnabled() const
{
    return m_pAddBtn->isEnabled();
}
bool CControlToolWidget::IsCopyToBtnEnabled() const
{
    return m_pCopyToBtn->isEnabled();
}
bool CControlToolWidget::IsDeleteBtnEnabled() const
{
    return m_pDeleteBtn->isEnabled();
}
bool CControlToolWidget::IsSaveBtnEnabled() const
{
    return m_pSaveBtn->isEnabled();
}
bool CControlToolWidget::IsSwitchBtnEnabled() const
{
    return m_pSwitchWidget->isEnabled();
}
void CControlToolWidget::SetSwitchBtnVisible(bool visible)
{
    m_pSwitchWidget->setVisible(visible);
}

void CControlToolWidget::SetSwitchTexts(const QString& offText, const QString& onText)
{
    m_pSwitchWidget->SetStateTexts(QStringList{offText, onText});
}

void CControlToolWidget::SetSwitchState(int state)
{
    m_iSwitchState = state;
    m_pSwitchWidget->SetOnorOff(state == 1);
}

int CControlToolWidget::GetSwitchState() const
{
    return m_iSwitchState;
}

void CControlToolWidget::SetAddBtnText(const QString& text)
{
    m_pAddBtn->setText(Abbreviated(text, 6));
    m_pAddBtn->setToolTip(text);
}

void CControlToolWidget::SetCopyToBtnText(const QString& text)
{
    m_pCopyToBtn->setText(Abbreviated(text, 9));
    m_pCopyToBtn->setToolTip(text);
}

void CControlToolWidget::SetSaveBtnText(const QString& text)
{
    m_pSaveBtn->setText(text);
}
void CControlToolWidget::SetDeleteBtnText(const QString& text)
{
    m_pDeleteBtn->setText(text);
}

} // namespace Doorward
