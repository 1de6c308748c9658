#include "playwindow/CustomCaptureDialog.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace TesselPlayWindow {

namespace {

constexpr int kMaxNameBytes = 64;

// The longest prefix of text whose 8-bit form fits in bytes, cut between characters.
QString CutToBytes(const QString& text, int bytes)
{
    QString out;
    int used = 0;
    for (int i = 0; i < text.size(); ++i) {
        int len = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            len = 2;
        const QString piece = text.mid(i, len);
        const int size = static_cast<int>(TesselGUIToolkit::ConvertFromUnicode(piece).size());
        if (used + size > bytes)
            break;
        out += piece;
        used += size;
        i += len - 1;
    }
    return out;
}

} // namespace

CCustomCaptureDialog::CCustomCaptureDialog(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetupUi(GetSetUpUiWidget());
    ui.m_pEditName->setFixedSize(379, 28);
    ui.m_pLabelPic->setFixedSize(382, 260);
    ui.m_pLabelPic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ui.m_pLabelPic->setAlignment(Qt::AlignCenter);
    // The form holds the label column, the field and the picture whole, the picture's row its
    // full height (so the frame stands below the picture), and the dialog holds the form.
    // (The picture's ignored size policy leaves it out of the layout's own measure.)
    ui.gridLayout->setColumnMinimumWidth(1, ui.m_pLabelPic->width());
    ui.gridLayout->setRowMinimumHeight(1, ui.m_pLabelPic->height());
    ui.layoutWidget->resize(ui.layoutWidget->size().expandedTo(ui.layoutWidget->minimumSizeHint()));
    const QRect form = ui.layoutWidget->geometry();
    GetSetUpUiWidget()->setMinimumSize(form.right() + 1 + form.left(), form.bottom() + 1 + form.top());
    setFixedSize(QSize(491, 430).expandedTo(sizeHint()));
    ui.m_pEditName->setFocus();
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CCustomCaptureDialog::OnOKBtnClicked);
    ReConnect(GetCancelBtn(), &QPushButton::clicked, this, &CCustomCaptureDialog::OnCancelBtnClicked);
    SetCloseBtnVisible(true);
}

void CCustomCaptureDialog::SetupUi(QWidget* content)
{
    const char* context = "CCustomCaptureDialog";
    if (content->objectName().isEmpty())
        content->setObjectName("CCustomCaptureDialog");
    content->setWindowTitle(QCoreApplication::translate(context, "Form"));
    content->resize(498, 448);
    ui.layoutWidget = new QWidget(content);
    ui.layoutWidget->setObjectName("layoutWidget");
    ui.layoutWidget->setGeometry(30, 30, 411, 331);
    ui.gridLayout = new QGridLayout(ui.layoutWidget);
    ui.gridLayout->setSpacing(6);
    ui.gridLayout->setContentsMargins(0, 0, 0, 0);
    ui.labelName = new QLabel(QCoreApplication::translate(context, "Name:"), ui.layoutWidget);
    ui.labelName->setObjectName("labelName");
    ui.labelName->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui.gridLayout->addWidget(ui.labelName, 0, 0, 1, 1);
    ui.m_pEditName = new TesselGUIToolkit::CValidateLineEdit(ui.layoutWidget);
    ui.m_pEditName->setObjectName("m_pEditName");
    ui.gridLayout->addWidget(ui.m_pEditName, 0, 1, 1, 1);
    ui.label = new QLabel(QCoreApplication::translate(context, "Image:"), ui.layoutWidget);
    ui.label->setObjectName("label");
    ui.label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The caption stands at the top of the picture's tall row, not halfway down beside it.
    ui.gridLayout->addWidget(ui.label, 1, 0, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    ui.m_pLabelPic = new QLabel(ui.layoutWidget);
    ui.m_pLabelPic->setObjectName("m_pLabelPic");
    ui.m_pLabelPic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui.m_pLabelPic->setBaseSize(300, 300);
    ui.gridLayout->addWidget(ui.m_pLabelPic, 1, 1, 1, 1);
    ui.frame = new QFrame(ui.layoutWidget);
    ui.frame->setObjectName("frame");
    ui.frame->setFrameShape(QFrame::StyledPanel);
    ui.frame->setMinimumSize(400, 30);
    ui.gridLayout->addWidget(ui.frame, 2, 0, 1, 2);
    QMetaObject::connectSlotsByName(content);
}

void CCustomCaptureDialog::SetPicture(const QString& path, const QString& name)
{
    m_strFilePath = path;
    m_strFileName = name;
    QPixmap picture;
    if (!picture.load(path)) {
        ui.m_pLabelPic->clear();
        return;
    }
    if (layout())
        layout()->activate();
    const QSize size(std::min(picture.width(), 380), std::min(picture.height(), 260));
    ui.m_pLabelPic->setPixmap(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void CCustomCaptureDialog::SetName(const QString& text)
{
    ui.m_pEditName->setText(text);
}

void CCustomCaptureDialog::SetNameValidator(QValidator* validator)
{
    if (validator)
        ui.m_pEditName->setValidator(validator);
}

QString CCustomCaptureDialog::GetName() const
{
    return ui.m_pEditName->text().trimmed();
}

void CCustomCaptureDialog::Refuse(const QString& text)
{
    TesselGUIToolkit::CToolTip::ShowText(ui.m_pEditName->mapToGlobal(QPoint(0, 0)), text, ui.m_pEditName);
}

void CCustomCaptureDialog::OnOKBtnClicked()
{
    QString name = GetName();
    if (name.isEmpty()) {
        Refuse(tr("Input cannot be empty."));
        return;
    }
    if (static_cast<int>(TesselGUIToolkit::ConvertFromUnicode(name).size()) > kMaxNameBytes) {
        Refuse(tr("Input cannot exceed 64 characters."));
        return;
    }
    // The name is appended to the snapshot's folder: a separator would put the file elsewhere.
    if (name.contains('/') || name.contains('\\')) {
        Refuse(tr("The name cannot contain \"/\" or \"\\\"."));
        return;
    }
    const CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    const QString extension = host && host->GetSnapshotPicType() == 1 ? ".bmp" : ".jpg";
    if (!name.endsWith(extension)) {
        const int room = kMaxNameBytes - extension.size();
        if (static_cast<int>(TesselGUIToolkit::ConvertFromUnicode(name).size()) > room)
            name = CutToBytes(name, room);
        name += extension;
    }
    const QString folder = m_strFilePath.endsWith(m_strFileName)
                               ? m_strFilePath.left(m_strFilePath.size() - m_strFileName.size())
                               : m_strFilePath;
    const QString target = folder + name;
    if (target != m_strFilePath) {
        if (!QFile::rename(m_strFilePath, target)) {
            Refuse(tr("The file already exists. Please modify your name!"));
            return;
        }
        m_strFilePath = target;
    }
    accept();
}

void CCustomCaptureDialog::OnCancelBtnClicked()
{
    if (QFile::exists(m_strFilePath))
        QFile::remove(m_strFilePath);
    reject();
}

void CCustomCaptureDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        OnOKBtnClicked();
        return;
    case Qt::Key_Exit:
        OnCancelBtnClicked();
        return;
    default:
        TesselGUIToolkit::CBaseDialogWithBottom::keyPressEvent(event);
    }
}

} // namespace TesselPlayWindow
