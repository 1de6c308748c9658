/*
 * Wraps a fingerprint tab in a dialog and forwards its results to the caller. Confirming and
 * cancelling both go through StopGathering, so a running collection is ended either way, but only
 * confirming grabs the picture and accepts. Prompts from the tab travel through OnShowError to the
 * tip label, and a single-shot timer empties the label again.
 */
#include "ui/MainFrame/GetherFingerDialog.h"

#include "ui/Personel/Finger/FingerTab.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace Doorward {

CGetherFingerDialog::CGetherFingerDialog(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetCloseBtnVisible(true);
    // The tab is the whole content, edge to edge.
    m_wgt_GetherFinger = new CFingerTab(this);
    m_wgt_GetherFinger->setObjectName(QStringLiteral("m_wgt_GetherFinger"));
    SetContentWnd(m_wgt_GetherFinger);
    SetTitle(tr("Gether Finger"));
    SetTipLabelVisible(true);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CGetherFingerDialog::OnClickedOk);
    connect(GetCancelBtn(), &QPushButton::clicked, this, &CGetherFingerDialog::OnCloseDialog);
    setFixedSize(537, 420);
    m_pMessageTimer = new QTimer(this);
    m_pMessageTimer->setSingleShot(true);
    connect(m_pMessageTimer, &QTimer::timeout, this, &CGetherFingerDialog::OnTimeOut);
    // The signal's bool is dropped: every non-empty prompt is shown in the same red style.
    connect(m_wgt_GetherFinger, &CFingerTab::SignalShowInfo, this,
            [this](QString text, bool) { OnShowError(std::move(text)); });
}

void CGetherFingerDialog::StopGathering()
{
    m_wgt_GetherFinger->SetSelectShown(false);
    if (m_wgt_GetherFinger->IsGathering())
        m_wgt_GetherFinger->StopCollecting();
}

void CGetherFingerDialog::OnClickedOk()
{
    // Collection is stopped first, so the picture is grabbed from a tab that is no longer asked to
    // collect, and before accept ends the dialog.
    StopGathering();
    m_wgt_GetherFinger->GrabFingerPicture();
    accept();
}

void CGetherFingerDialog::OnCloseDialog()
{
    StopGathering();
}

void CGetherFingerDialog::OnShowError(QString strErrorText)
{
    if (strErrorText.isEmpty())
        return;
    GetTipLabel()->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    GetTipLabel()->setText(strErrorText);
    // Restarting gives the newest prompt its full time: with prompts at 0 s and 3 s, the label is
    // cleared at 8 s, not at 5 s.
    m_pMessageTimer->stop();
    m_pMessageTimer->start(5000);
}

void CGetherFingerDialog::OnTimeOut()
{
    if (!GetTipLabel()->text().isEmpty())
        GetTipLabel()->setText(QString());
}

void CGetherFingerDialog::SetSelectShown(bool shown)
{
    m_wgt_GetherFinger->SetSelectShown(shown);
}

void CGetherFingerDialog::GetFingerprints(std::map<int, FingerData>& fingers) const
{
    m_wgt_GetherFinger->GetFingerprints(fingers);
}

QPixmap CGetherFingerDialog::GetFingerPicture() const
{
    return m_wgt_GetherFinger->GetFingerPicture();
}

} // namespace Doorward
