#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

CBaseDialogWithBottom::CBaseDialogWithBottom(QWidget* parent) : CBaseDialog(parent)
{
    m_pBottomBar = new QWidget(this);
    m_pBottomBar->setObjectName(QStringLiteral("BottomBar"));
    auto* layout = new QHBoxLayout(m_pBottomBar);
    layout->setContentsMargins(8, 4, 8, 8);
    m_pTipLabel = new QLabel(m_pBottomBar);
    m_pTipLabel->setObjectName(QStringLiteral("TipLabel"));
    layout->addWidget(m_pTipLabel, 1);
    m_pLeftBtn = new QPushButton(m_pBottomBar);
    m_pLeftBtn->setObjectName(QStringLiteral("LeftBtn"));
    m_pLeftBtn->setVisible(false);
    layout->addWidget(m_pLeftBtn);
    m_pConfirmBtn = new QPushButton(tr("OK"), m_pBottomBar);
    m_pConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    layout->addWidget(m_pConfirmBtn);
    m_pCancelBtn = new QPushButton(tr("Cancel"), m_pBottomBar);
    m_pCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(m_pCancelBtn);
    m_pMainLayout->addWidget(m_pBottomBar);

    connect(m_pConfirmBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

CBaseDialogWithBottom::~CBaseDialogWithBottom() = default;

QPushButton* CBaseDialogWithBottom::GetConfirmBtn() const
{
    return m_pConfirmBtn;
}
QPushButton* CBaseDialogWithBottom::GetCancelBtn() const
{
    return m_pCancelBtn;
}
QPushButton* CBaseDialogWithBottom::GetLeftBtn() const
{
    return m_pLeftBtn;
}
QLabel* CBaseDialogWithBottom::GetTipLabel() const
{
    return m_pTipLabel;
}
void CBaseDialogWithBottom::SetConfirmBtnVisible(bool visible)
{
    m_pConfirmBtn->setVisible(visible);
}
void CBaseDialogWithBottom::SetCancelBtnVisible(bool visible)
{
    m_pCancelBtn->setVisible(visible);
}
void CBaseDialogWithBottom::SetLeftBtnVisible(bool visible)
{
    m_pLeftBtn->setVisible(visible);
}
void CBaseDialogWithBottom::SetTipLabelVisible(bool visible)
{
    m_pTipLabel->setVisible(visible);
}
void CBaseDialogWithBottom::SetConfirmBtnText(const QString& text)
{
    m_pConfirmBtn->setText(text);
}

bool CBaseDialogWithBottom::ReConnect(const QObject* sender, const char* signal, const QObject* receiver,
                                      const char* method, Qt::ConnectionType type)
{
    if (!sender || !signal)
        return false;
    QObject::disconnect(sender, signal, nullptr, nullptr);
    if (!receiver || !method)
        return true;
    return static_cast<bool>(QObject::connect(sender, signal, receiver, method, type));
}

} // namespace TesselGUIToolkit
