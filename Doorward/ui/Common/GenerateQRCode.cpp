#include "ui/Common/GenerateQRCode.h"

#include "ui/Common/SkerryQREncode.h"

#include "TesselGUIToolkit/InformationDlg.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace Doorward {

namespace {
const char kQrStyle[] = "QWidget#widgetQRBorder\n{\nbackground-color:#FFFFFF;\n}";
}

CGenerateQRCode::CGenerateQRCode(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_pParent(parent)
{
    SetCloseBtnVisible(true);
    SetConfirmBtnVisible(true);
    SetConfirmBtnText(tr("Download"));
    SetCancelBtnVisible(false);

    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("CGenerateQRCode"));
    content->resize(360, 247);
    auto* outer = new QGridLayout(content);
    outer->setObjectName(QStringLiteral("gridLayout_3"));
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    QFont small;
    small.setPointSize(9);
    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    top->setSpacing(6);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pCaptionLabel = new QLabel(content);
    m_pCaptionLabel->setObjectName(QStringLiteral("label_6"));
    m_pCaptionLabel->setMinimumWidth(80);
    m_pCaptionLabel->setFont(small);
    top->addWidget(m_pCaptionLabel);
    m_pCardNoLabel = new QLabel(content);
    m_pCardNoLabel->setObjectName(QStringLiteral("m_pCardNoLabel"));
    m_pCardNoLabel->setMinimumWidth(160);
    m_pCardNoLabel->setFont(small);
    top->addWidget(m_pCardNoLabel);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(top, 0, 0);

    auto* middle = new QHBoxLayout;
    middle->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* border = new QWidget(content);
    border->setObjectName(QStringLiteral("widgetQRBorder"));
    border->setFixedSize(152, 152);
    border->setStyleSheet(QString::fromLatin1(kQrStyle));
    auto* inner = new QGridLayout(border);
    inner->setObjectName(QStringLiteral("gridLayout"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    m_pQRCodeImage = new QLabel(border);
    m_pQRCodeImage->setObjectName(QStringLiteral("m_pQRCodeImage"));
    m_pQRCodeImage->setAlignment(Qt::AlignCenter);
    m_pQRCodeImage->setStyleSheet(QString::fromLatin1(kQrStyle));
    inner->addWidget(m_pQRCodeImage, 0, 0);
    middle->addWidget(border);
    middle->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(middle, 1, 0);
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    m_pQREncode = new SkerryCommDialog::CSkerryQREncode(this);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CGenerateQRCode::OnSaveImageFile);
    SetTitle(tr("Generate QR code"));
    m_pCaptionLabel->setText(tr("Card No.") + tr(":"));
    resize(372, 280);
}

CGenerateQRCode::~CGenerateQRCode() = default;

void CGenerateQRCode::SetCardNo(const QString& cardNo)
{
    m_pQREncode->SetText(cardNo);
    m_pQRCodeImage->setPixmap(QPixmap::fromImage(m_pQREncode->GetImage(152)));
    m_pCardNoLabel->setText(cardNo);
}

QString CGenerateQRCode::PngFileName(const QString& chosen)
{
    return chosen.endsWith(QLatin1String(".png")) ? chosen : chosen + QStringLiteral(".png");
}

QString CGenerateQRCode::ChooseFileName()
{
    return QFileDialog::getSaveFileName(this, tr("Export QRCodeImage"), QStringLiteral("."),
                                        tr("Export QRCodeImage") + QStringLiteral("(*.png)"));
}

void CGenerateQRCode::OnSaveImageFile()
{
    const QString chosen = ChooseFileName();
    if (chosen.isEmpty())
        return;
    const bool saved = m_pQREncode->SaveImage(PngFileName(chosen), 512);
    if (m_pParent) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            saved ? tr("Exported QR success!") : tr("Export QR Failure!"), m_pParent, false, false, false);
    }
}

} // namespace Doorward
