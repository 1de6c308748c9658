#include "ui/Personel/ImportStaffDlg.h"

#include "controller/Personel/BackupStaffInfoObject.h"
#include "controller/Personel/ErrInfoController.h"
#include "ui/Common/LineEditWithBtn.h"

#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace Doorward {

namespace {

QString& RememberedFolder()
{
    static QString folder;
    return folder;
}

} // namespace

CImportStaffDlg::CImportStaffDlg(QString& filePath, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_rFilePath(filePath)
{
    setObjectName(QStringLiteral("CImportStaffWidget"));
    setFixedSize(440, 200);
    SetCloseBtnVisible(true);
    SetTitle(tr("Import Personel"));
    auto* column = new QVBoxLayout(GetSetUpUiWidget());
    auto* label = new QLabel(tr("Please select the import file."), GetSetUpUiWidget());
    label->setObjectName(QStringLiteral("label"));
    label->setFixedSize(220, 23);
    column->addWidget(label);
    auto* row = new QGridLayout;
    auto* label2 = new QLabel(tr("Import File") + QLatin1Char(':'), GetSetUpUiWidget());
    label2->setObjectName(QStringLiteral("label_2"));
    label2->setMinimumSize(100, 23);
    label2->setMaximumSize(140, 23);
    m_pFileField = new CLineEditWithBtn(GetSetUpUiWidget());
    m_pFileField->setObjectName(QStringLiteral("widget_"));
    m_pFileField->setMinimumWidth(50);
    if (auto* button = m_pFileField->findChild<QPushButton*>(QStringLiteral("pushButton")))
        button->setFixedWidth(30);
    row->addWidget(label2, 0, 0);
    row->addWidget(m_pFileField, 0, 1);
    column->addLayout(row);
    auto* link = new TesselGUIToolkit::CLabel(GetSetUpUiWidget());
    link->setObjectName(QStringLiteral("label_import_model_"));
    link->SetText(tr("DownLoad Staff Importing Model"));
    link->setStyleSheet(QStringLiteral("color: rgb(0, 85, 255);"));
    connect(link, &TesselGUIToolkit::CLabel::SignalMouseClicked, this, &CImportStaffDlg::OnDownLoadModule);
    column->addWidget(link);
    if (CErrInfoController* errors = TesselGUIToolkit::CObjectSingleton<CErrInfoController>::Instance())
        errors->Clear();
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CImportStaffDlg::OnConfirmed);
    connect(m_pFileField, &CLineEditWithBtn::SignalBtnClicked, this, &CImportStaffDlg::OnLineEditClicked);
    m_pFileField->setFocus();
}

void CImportStaffDlg::OnLineEditClicked()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Please select the import file."), QString(),
                                     QStringLiteral("csv ") + tr("file(s)") + QStringLiteral("(*.csv)"));
    if (!path.isEmpty()) {
        m_pFileField->SetText(path);
        GetConfirmBtn()->setFocus();
    }
}

void CImportStaffDlg::OnConfirmed()
{
    QLineEdit* edit = m_pFileField->GetLineEdit();
    const auto refuse = [edit](const QString& text) {
        TesselGUIToolkit::CToolTip::ShowText(edit->mapToGlobal(QPoint(0, 0)), text, nullptr);
        edit->setFocus();
    };
    const QString path = m_pFileField->GetText();
    if (path.isEmpty())
        return refuse(tr("File name can not be empty."));
    if (path.size() > CBackupStaffInfoObject::kMaxPathLength)
        return refuse(tr("The file path length is %1, which should not more than 218.").arg(path.size()));
    if (!QFileInfo(path).isFile())
        return refuse(tr("The file is not exist"));
    m_rFilePath = path;
    accept();
}

bool CImportStaffDlg::DownLoadModuleTo(const QString& path)
{
    RememberedFolder() = QFileInfo(path).absolutePath();
    if (path.size() > CBackupStaffInfoObject::kMaxPathLength) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("The file path length is %1, which should not more than 218.").arg(path.size()), this);
        return false;
    }
    CBackupStaffInfoObject writer;
    const bool ok = writer.WriteTemplate(path);
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
        ok ? tr("Download module succeed.") : tr("Download module failed."), this);
    return ok;
}

void CImportStaffDlg::OnDownLoadModule()
{
    const QString folder = RememberedFolder().isEmpty() ? TesselGUIToolkit::GetTargetPath() : RememberedFolder();
    const QStorageInfo disk(folder);
    if (!disk.isValid() || (disk.bytesAvailable() >> 20) < 1) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Low HDD space."), this);
        return;
    }
    const QString path = QFileDialog::getSaveFileName(this, tr("DownLoad Staff Information Module"),
                                                      folder + QLatin1Char('/') + tr("Staff_Information_Module") +
                                                          QStringLiteral(".csv"),
                                                      QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty())
        DownLoadModuleTo(path);
}

} // namespace Doorward
