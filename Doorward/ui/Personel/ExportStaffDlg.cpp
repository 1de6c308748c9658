#include "ui/Personel/ExportStaffDlg.h"

#include "controller/Personel/BackupStaffInfoObject.h"
#include "ui/Common/HeaderFit.h"
#include "ui/Common/LineEditWithBtn.h"

#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

namespace Doorward {

namespace {
QString& RememberedFolder()
{
    static QString folder;
    return folder;
}
} // namespace

CExportStaffDlg::CExportStaffDlg(QString& path, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_rPath(path)
{
    setObjectName(QStringLiteral("CExportStaffWidget"));
    setFixedSize(450, 480);
    SetCloseBtnVisible(true);
    SetTitle(tr("Export Personel"));
    auto* grid = new QGridLayout(GetSetUpUiWidget());
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("Save Path") + QLatin1Char(':'), GetSetUpUiWidget());
    label->setObjectName(QStringLiteral("label"));
    label->setMinimumHeight(23);
    label->setMaximumSize(90, 23);
    m_pFolderField = new CLineEditWithBtn(GetSetUpUiWidget());
    m_pFolderField->setObjectName(QStringLiteral("widget_"));
    m_pFolderField->setFixedHeight(23);
    row->addWidget(label);
    row->addWidget(m_pFolderField);
    grid->addLayout(row, 0, 0);
    auto* label2 = new QLabel(tr("Please select the fielders to export."), GetSetUpUiWidget());
    label2->setObjectName(QStringLiteral("label_2"));
    grid->addWidget(label2, 1, 0);
    auto* list = new TesselGUIToolkit::CTreeView(GetSetUpUiWidget());
    list->setObjectName(QStringLiteral("m_pFielder"));
    m_pFieldModel = new QStandardItemModel(this);
    for (int f = 0; f < CBackupStaffInfoObject::kFieldCount; ++f) {
        auto* item = new QStandardItem(CBackupStaffInfoObject::StaffFieldName(f));
        item->setData(f, Qt::UserRole + 1);
        item->setCheckable(true);
        item->setCheckState(Qt::Checked);
        item->setEditable(false);
        m_pFieldModel->appendRow(item);
    }
    list->setModel(m_pFieldModel);
    list->header()->hide();
    // The column follows the longest field name rather than Qt's 100 pixels.
    FitColumnsToContents(list);
    grid->addWidget(list, 2, 0);
    if (!RememberedFolder().isEmpty())
        m_pFolderField->SetText(RememberedFolder());
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CExportStaffDlg::OnConfirmed);
    connect(m_pFolderField, &CLineEditWithBtn::SignalBtnClicked, this, &CExportStaffDlg::OnChooseExportPath);
    m_pFolderField->setFocus();
}

void CExportStaffDlg::OnChooseExportPath()
{
    const QString start = RememberedFolder().isEmpty() ? TesselGUIToolkit::GetTargetPath() : RememberedFolder();
    QString folder = QFileDialog::getExistingDirectory(this, tr("Directory"), start,
                                                       QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isNull())
        return;
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    RememberedFolder() = folder;
    m_pFolderField->SetText(folder);
    GetConfirmBtn()->setFocus();
}

void CExportStaffDlg::OnConfirmed()
{
    QLineEdit* edit = m_pFolderField->GetLineEdit();
    const auto refuse = [edit](const QString& text) {
        TesselGUIToolkit::CToolTip::ShowText(edit->mapToGlobal(QPoint(0, 0)), text, nullptr);
        edit->setFocus();
    };
    QString folder = m_pFolderField->GetText();
    if (folder.isEmpty())
        return refuse(tr("File path cannot be empty."));
    if (folder.size() > CBackupStaffInfoObject::kMaxPathLength)
        return refuse(tr("The file path length is %1, which should not more than 218.").arg(folder.size()));
    if (!QDir(folder).exists())
        return refuse(tr("Path do not exist!"));
    // A typed folder gets its separator, so the file lands inside it.
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_rPath = folder;
    RememberedFolder() = folder;
    m_vecFields.clear();
    for (int r = 0; r < m_pFieldModel->rowCount(); ++r) {
        if (m_pFieldModel->item(r)->checkState() == Qt::Checked)
            m_vecFields.push_back(m_pFieldModel->item(r)->data(Qt::UserRole + 1).toInt());
    }
    if (m_vecFields.empty()) {
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
            tr("Please select the fields to export."), this);
        return;
    }
    accept();
}

} // namespace Doorward
