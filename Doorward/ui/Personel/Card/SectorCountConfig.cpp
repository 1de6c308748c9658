#include "ui/Personel/Card/SectorCountConfig.h"

#include "ui/Personel/Card/FieldTip.h"

#include "TesselGUIToolkit/IntValidator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CSectorCountConfig::CSectorCountConfig(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CSectorCountConfig"));
    setWindowTitle(tr("SectorCountConfig"));
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pContentFrame = new QFrame(this);
    m_pContentFrame->setObjectName(QStringLiteral("m_pContentFrame"));
    outer->addWidget(m_pContentFrame);
    auto* grid = new QGridLayout(m_pContentFrame);
    m_pLabelCount = new QLabel(tr("Count"), m_pContentFrame);
    m_pLabelCount->setObjectName(QStringLiteral("m_pLabelCount"));
    grid->addWidget(m_pLabelCount, 0, 0);
    m_pLineEditCount = new QLineEdit(m_pContentFrame);
    m_pLineEditCount->setObjectName(QStringLiteral("m_pLineEditCount"));
    grid->addWidget(m_pLineEditCount, 0, 1, 1, 2);
    m_pBtnOK = new QPushButton(tr("OK"), m_pContentFrame);
    m_pBtnOK->setObjectName(QStringLiteral("m_pBtnOK"));
    grid->addWidget(m_pBtnOK, 1, 1);
    m_pBtnCancel = new QPushButton(tr("Cancel"), m_pContentFrame);
    m_pBtnCancel->setObjectName(QStringLiteral("m_pBtnCancel"));
    grid->addWidget(m_pBtnCancel, 1, 2);
    setFixedSize(180, 76);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetSectorCount(32);
    m_pValidator = new TesselGUIToolkit::CIntValidator(1, 100, this);
    connect(m_pBtnOK, &QPushButton::clicked, this, &CSectorCountConfig::OnOK);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &CSectorCountConfig::OnCancel);
    m_pLabelCount->setText(Doorward::FormLabel(m_pLabelCount->text()));
}

void CSectorCountConfig::SetSectorCount(int count)
{
    m_pLineEditCount->setText(QString::number(count));
    m_pLineEditCount->setValidator(m_pValidator);
    m_pLineEditCount->setToolTip(tr("Ranges from %1 to %2.").arg(1).arg(100));
    m_iCount = count;
}

void CSectorCountConfig::OnOK()
{
    if (m_pLineEditCount->text().isEmpty()) {
        Doorward::ShowFieldTip(m_pLineEditCount, tr("Parameter cannot be empty."));
        return;
    }
    const int value = m_pLineEditCount->text().toInt();
    if (value >= 1 && value <= 100)
        m_iCount = value;
    else
        Doorward::ShowFieldTip(m_pLineEditCount, tr("Ranges from %1 to %2.").arg(1).arg(100), false);
    hide();
    emit SignalOK();
}

void CSectorCountConfig::OnCancel()
{
    hide();
    emit SignalCancel();
}
