#include "ui/Personel/BackupProgressBar.h"

#include "TesselGUIToolkit/CommandButton.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/WarningDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Doorward {

namespace {
QString FormText(const char* text)
{
    return QCoreApplication::translate("CBackupBarClass", text);
}
} // namespace

CBackupProgressBar::CBackupProgressBar(QWidget* parent) : TesselGUIToolkit::CBaseDialog(parent)
{
    setObjectName(QStringLiteral("CBackupProgressBar"));
    auto* outer = new QVBoxLayout(GetSetUpUiWidget());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(GetSetUpUiWidget());
    frame->setObjectName(QStringLiteral("frame_4"));
    frame->setStyleSheet(QStringLiteral("QFrame#frame_4{background-color: rgb(83, 83, 83);} QLabel{color: white;}"));
    outer->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(9, 6, 9, 6);
    grid->setSpacing(6);
    auto* title = new QLabel(FormText("Exporting\u2026"), frame);
    title->setObjectName(QStringLiteral("m_pLabelCarName_3"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pProgressBar = new QProgressBar(frame);
    m_pProgressBar->setObjectName(QStringLiteral("m_pProgressBar"));
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setFormat(QString());
    m_pProgressBar->setTextVisible(false);
    m_pProgressBar->setStyleSheet(
        QStringLiteral("QProgressBar::chunk{background-color: rgb(110, 210, 29); border-radius: 2px;}"));
    m_pLabel = new QLabel(FormText("Has back up 25/65, 56%"), frame);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pExitBtn = new TesselGUIToolkit::CCommandButton(tr("Cancel"), frame);
    m_pExitBtn->setObjectName(QStringLiteral("m_pExitBtn"));
    m_pExitBtn->setMinimumSize(90, 29);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(m_pProgressBar, 1, 0);
    grid->addWidget(m_pExitBtn, 1, 1);
    grid->addWidget(m_pLabel, 2, 0, 1, 2);
    setFixedSize(500, 119);
    connect(m_pExitBtn, &QAbstractButton::clicked, this, &CBackupProgressBar::OnCancelButtonClicked);
    m_pProgressBar->setValue(0);
}

void CBackupProgressBar::UpdateState(int done, int total)
{
    if (total == 0)
        return;
    const int percent = static_cast<int>(static_cast<long long>(done) * 100 / total);
    m_pProgressBar->setValue(percent);
    m_pLabel->setText(tr("Has back up %1/%2,%3%").arg(done).arg(total).arg(percent));
}

void CBackupProgressBar::OnCancelButtonClicked()
{
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Backuping, Stop it now?"),
                                                        TesselGUIToolkit::GetParentWindow(this)) != 0)
        emit SignalStopBackup();
}

void CBackupProgressBar::closeEvent(QCloseEvent* event)
{
    emit SignalStopBackup();
    TesselGUIToolkit::CBaseDialog::closeEvent(event);
}

} // namespace Doorward
