#include "ui/Personel/BackupProgressBar.h"

#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Doorward {

CBackupProgressBar::CBackupProgressBar(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    setObjectName(QStringLiteral("CBackupProgressBar"));
    SetTitle(tr("Exporting..."));
    setFixedSize(360, 130);
    SetConfirmBtnVisible(false);
    auto* column = new QVBoxLayout(GetSetUpUiWidget());
    m_pBar = new QProgressBar(GetSetUpUiWidget());
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    column->addWidget(m_pBar);
    ReConnect(GetCancelBtn(), &QAbstractButton::clicked, this, &CBackupProgressBar::SignalStopBackup);
    ReConnect(GetCloseBtn(), &QAbstractButton::clicked, this, &CBackupProgressBar::SignalStopBackup);
}

void CBackupProgressBar::UpdateState(int done, int total)
{
    m_pBar->setRange(0, total > 0 ? total : 1);
    m_pBar->setValue(done);
}

} // namespace Doorward
