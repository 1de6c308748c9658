#include "ui/Personel/ImExportFacePicDlg.h"

#include "logical/HostPointerHolder.h"
#include "logical/PostToGui.h"
#include "ui/Common/LineEditWithBtn.h"
#include "ui/Personel/ImportFromDeviceResult.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/SecondarySortFilterModelEx.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Doorward {

namespace {

constexpr int kMaxPathLength = 218;
constexpr int kHeaderWidthRole = 388;

void Hint(QWidget* widget, const QString& text, QWidget* dialog)
{
    TesselGUIToolkit::CToolTip::ShowText(widget->mapToGlobal(QPoint(0, 0)), text, dialog);
    widget->setFocus();
}

} // namespace

CImExportFacePicDlg::CImExportFacePicDlg(const QString& filePath, int mode, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_strFilePath(filePath), m_nMode(mode)
{
    QWidget* form = GetSetUpUiWidget();
    auto* column = new QVBoxLayout(form);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_5"));
    m_pCaption = new QLabel(form);
    m_pCaption->setObjectName(QStringLiteral("m_pCaption"));
    m_pCaption->setFixedSize(220, 23);
    top->addWidget(m_pCaption);
    column->addLayout(top);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    m_pTitle = new QLabel(tr("Import File"), form);
    m_pTitle->setObjectName(QStringLiteral("m_pTitle"));
    m_pTitle->setMinimumSize(100, 23);
    m_pTitle->setMaximumSize(140, 23);
    m_pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_FilePath = new CLineEditWithBtn(form);
    m_FilePath->setObjectName(QStringLiteral("m_FilePath"));
    m_FilePath->setMinimumWidth(50);
    m_pLabelSelectDev = new QLabel(tr("Select Device"), form);
    m_pLabelSelectDev->setObjectName(QStringLiteral("m_pLabelSelectDev"));
    m_pComboxDevice = new TesselGUIToolkit::CComboBox(form);
    m_pComboxDevice->setObjectName(QStringLiteral("m_pComboxDevice"));
    m_pDeviceCheck = new QCheckBox(tr("Verify by Device"), form);
    m_pDeviceCheck->setObjectName(QStringLiteral("m_pDeviceCheck"));
    m_pDeviceCheck->setChecked(true);
    grid->addWidget(m_pTitle, 0, 0);
    grid->addWidget(m_FilePath, 0, 1);
    grid->addWidget(m_pLabelSelectDev, 1, 0);
    grid->addWidget(m_pComboxDevice, 1, 1);
    grid->addWidget(m_pDeviceCheck, 2, 1);
    column->addLayout(grid);
    m_plabel = new QLabel(form);
    m_plabel->setObjectName(QStringLiteral("m_plabel"));
    m_plabel->setWordWrap(true);
    column->addWidget(m_plabel);
    SetCloseBtnVisible(true);

    if (m_nMode == 1) {
        SetTitle(tr("Export personel picture"));
        m_pCaption->setText(tr("Please input export file") + QLatin1Char(':'));
        m_pTitle->setText(tr("Export file") + QLatin1Char(':'));
        m_pDeviceCheck->hide();
        setFixedSize(400, 155);
    } else {
        SetTitle(tr("Import personel picture"));
        m_pTitle->setText(m_pTitle->text() + QLatin1Char(':'));
        setFixedSize(440, 180);
    }
    // The box itself is never shown: its first entry is the device that checks.
    m_pLabelSelectDev->hide();
    m_pComboxDevice->hide();
    if (!m_strFilePath.isEmpty())
        m_FilePath->SetText(m_strFilePath);
    m_FilePath->setFocus();

    if (orvane::IAbstractZebDeviceManager* manager =
            Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager()) {
        std::vector<orvane::IAbstractZebDevice*> devices;
        if (manager->GetAllDevices(devices)) {
            for (orvane::IAbstractZebDevice* device : devices) {
                if (device->GetCapabilities().bFaceSupport && device->IsOnline()) {
                    const QString ip = QString::fromStdString(device->GetDeviceInfoBlock().strIP);
                    m_pComboxDevice->AddItem(ip, ip, QString::fromStdString(device->GetDeviceGUID()));
                }
                manager->ReleaseDevice(device);
            }
        }
    }

    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CImExportFacePicDlg::OnConfirmed);
    connect(m_FilePath, &CLineEditWithBtn::SignalBtnClicked, this, &CImExportFacePicDlg::OnLineEditClicked);
    connect(m_pDeviceCheck, &QCheckBox::stateChanged, this, &CImExportFacePicDlg::OnDeviceCheckChanged);
    if (auto* button = m_FilePath->findChild<QPushButton*>(QStringLiteral("pushButton")))
        button->setFixedWidth(30);
    if (m_nMode == 1)
        m_plabel->hide();
    else
        m_plabel->setText(
            tr("Select a ZIP file and the system will import the picture of JPG format in the ZIP file."));
    m_pCaption->hide();
}

QString CImExportFacePicDlg::GetSelectedDevice() const
{
    if (!m_pDeviceCheck->isChecked())
        return QString();
    return m_pComboxDevice->currentData(Qt::UserRole).toString();
}

void CImExportFacePicDlg::OnLineEditClicked()
{
    const QString filter = QStringLiteral("zip") + tr("file") + QStringLiteral("(*.zip)");
    const QString path =
        m_nMode == 1 ? QFileDialog::getSaveFileName(this, tr("Please input the export file name."), QString(), filter)
                     : QFileDialog::getOpenFileName(this, tr("Please select the import file."), QString(), filter);
    if (!path.isEmpty())
        m_FilePath->SetText(path);
    GetConfirmBtn()->setFocus();
}

void CImExportFacePicDlg::OnDeviceCheckChanged()
{
    m_pLabelSelectDev->setEnabled(m_pDeviceCheck->isChecked());
    m_pComboxDevice->setEnabled(m_pDeviceCheck->isChecked());
}

void CImExportFacePicDlg::OnConfirmed()
{
    QLineEdit* edit = m_FilePath->GetLineEdit();
    if (m_FilePath->GetText().isEmpty())
        return Hint(edit, tr("File name can not be empty."), this);
    const QString path = m_FilePath->GetText().trimmed();
    if (QFileInfo(path).suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) != 0)
        return Hint(edit, tr("File type is not %1").arg(QStringLiteral("zip")), this);
    if (path.size() > kMaxPathLength)
        return Hint(edit, tr("The file path length is %1, which should not more than 218.").arg(path.size()), this);
    if (m_nMode == 1 && QFileInfo::exists(path))
        return Hint(edit, tr("The file is exist."), this);
    if (m_nMode == 0) {
        if (!QFileInfo(path).isFile())
            return Hint(edit, tr("The file is not exist."), this);
        if (m_pDeviceCheck->isChecked() && GetSelectedDevice().isEmpty())
            return Hint(m_pComboxDevice, tr("Please select a device."), this);
    }
    m_strFilePath = path;
    accept();
}

CImportFaceResult::CImportFaceResult(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    const ImportResultForm ui = BuildImportResultForm(GetSetUpUiWidget());
    m_pLabelTip = ui.tip;
    m_pLabelResult = ui.result;
    m_pProgressBar = ui.progress;
    m_pFilterLineEdit = ui.filter;
    m_pTableView = ui.tree;

    SetTitle(tr("Download Result"));
    setFixedSize(600, 540);
    SetCloseBtnVisible(true);
    SetConfirmBtnVisible(false);
    GetCancelBtn()->setText(tr("Close"));

    m_pModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pModel->setColumnCount(2);
    const struct {
        const char* text;
        int width;
    } headers[] = {{"Pixmap name", 200}, {"Result", 80}};
    for (int c = 0; c < 2; ++c) {
        m_pModel->setHeaderData(c, Qt::Horizontal, tr(headers[c].text), Qt::DisplayRole);
        m_pModel->setHeaderData(c, Qt::Horizontal, 129, Qt::TextAlignmentRole);
        m_pModel->setHeaderData(c, Qt::Horizontal, headers[c].width, kHeaderWidthRole);
    }
    m_pProxy = new TesselGUIToolkit::CSecondarySortFilterModelEx(this);
    m_pProxy->setSourceModel(m_pModel);
    m_pProxy->setFilterKeyColumn(-1);
    m_pProxy->setRecursiveFilteringEnabled(true);
    m_pTableView->setModel(m_pProxy);
    m_pTableView->header()->resizeSection(0, 200);
    m_pTableView->header()->resizeSection(1, 80);
    m_pTableView->header()->setStretchLastSection(true);

    // OnNotify posts each notice to the dialog's thread and emits it there: a direct connection.
    connect(this, &CImportFaceResult::SignalUpdateImportFaceState, this, &CImportFaceResult::OnUpdateFaceInportState);
    connect(m_pFilterLineEdit, &TesselGUIToolkit::CFilterLineEdit::SignalFilterChanged, this,
            &CImportFaceResult::OnReapplyLineEditFilter);
    disconnect(GetCloseBtn(), nullptr, this, nullptr);
    disconnect(GetCancelBtn(), nullptr, this, nullptr);
    connect(GetCloseBtn(), &QToolButton::clicked, this, &CImportFaceResult::OnCancelDownload);
    connect(GetCancelBtn(), &QPushButton::clicked, this, &CImportFaceResult::OnCancelDownload);
    Keel::CSingleton<CPersonelFaceImExportManager>::Instance()->RegisterObserver(this);
}

CImportFaceResult::~CImportFaceResult()
{
    Keel::CSingleton<CPersonelFaceImExportManager>::Instance()->SyncUnregisterObserver(this);
}

void CImportFaceResult::OnNotify(const IFaceImExportObserver::Param& param)
{
    // Queued from the import's thread and from the dialog's own alike.
    PostToGui(
        this, [this, param] { emit SignalUpdateImportFaceState(param); }, Qt::QueuedConnection);
}

void CImportFaceResult::EnsureTopRow()
{
    if (m_pModel->rowCount() != 0)
        return;
    auto* name = new QStandardItem(tr("Import files"));
    auto* result = new QStandardItem;
    for (QStandardItem* item : {name, result})
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    m_pModel->appendRow({name, result});
}

void CImportFaceResult::OnUpdateFaceInportState(IFaceImExportObserver::Param struParam)
{
    const QString text = QString::fromUtf8(struParam.text.c_str());
    QStandardItem* top = m_pModel->item(0, 0);
    switch (struParam.kind) {
    case 0:
        // Also after the file list: a refused check ends the import there.
        EnsureTopRow();
        m_pModel->item(0, 1)->setText(text);
        break;
    case 1:
        if (top && struParam.index >= 1 && struParam.index <= top->rowCount()) {
            top->child(struParam.index - 1, 1)->setText(text);
            m_pProgressBar->setValue(100 * struParam.index / top->rowCount());
        }
        break;
    case 2:
        EnsureTopRow();
        m_pModel->item(0, 1)->setText(text);
        break;
    case 3: {
        EnsureTopRow();
        QList<QFileInfo> files;
        Keel::CSingleton<CPersonelFaceImExportManager>::Instance()->GetImportFileList(files);
        for (const QFileInfo& file : files) {
            auto* name = new QStandardItem(file.fileName());
            auto* result = new QStandardItem;
            for (QStandardItem* item : {name, result})
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            m_pModel->item(0, 0)->appendRow({name, result});
        }
        break;
    }
    default:
        break;
    }
    m_pTableView->expandAll();
    if (struParam.index == -1)
        m_pProgressBar->setValue(m_pProgressBar->maximum());
}

void CImportFaceResult::OnReapplyLineEditFilter(QString strText)
{
    m_pProxy->setFilterRegExp(QRegExp(strText, Qt::CaseInsensitive));
    if (m_pProxy->rowCount() > 0)
        m_pTableView->setCurrentIndex(m_pProxy->index(0, 0));
}

void CImportFaceResult::OnCancelDownload()
{
    if (m_pProgressBar->value() == m_pProgressBar->maximum()) {
        reject();
        return;
    }
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Cancel import face will result to unexpected risk.") + tr("Cancel import now?"),
            this, QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"))) != 1)
        return;
    Keel::CSingleton<CPersonelFaceImExportManager>::Instance()->CancelDownload();
    reject();
}

} // namespace Doorward
