#include "TesselGUIToolkit/PrintCaptureDialog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

CPrintCaptureDialog::CPrintCaptureDialog(QWidget* parent) : CBaseDialogWithBottom(parent)
{
    SetCloseBtnVisible(true);
    SetCancelBtnVisible(false);
    auto* layout = new QVBoxLayout(GetSetUpUiWidget());
    m_pPicture = new QLabel(GetSetUpUiWidget());
    m_pPicture->setObjectName(QStringLiteral("PrintPicture"));
    m_pCaption = new QLabel(GetSetUpUiWidget());
    m_pCaption->setObjectName(QStringLiteral("PrintCaption"));
    layout->addWidget(m_pPicture, 1, Qt::AlignCenter);
    layout->addWidget(m_pCaption);
}

CPrintCaptureDialog::~CPrintCaptureDialog() = default;

void CPrintCaptureDialog::SetName(const QString& name)
{
    m_strName = name;
}
void CPrintCaptureDialog::SetTime(const QString& time)
{
    m_strTime = time;
}
void CPrintCaptureDialog::SetPixmapPath(const QString& path)
{
    m_strPath = path;
}

bool CPrintCaptureDialog::LoadPrint()
{
    const QPixmap pixmap(m_strPath);
    m_pPicture->setPixmap(pixmap.scaled(480, 360, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_pCaption->setText(m_strName + QLatin1Char(' ') + m_strTime);
    return !pixmap.isNull();
}

} // namespace TesselGUIToolkit
