#include "playwindow/BaseTagFileModel.h"

#include "playwindow/SearchLabelFileController.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/GuiUtil.h"

#include <QDateTime>
#include <QPixmap>

namespace TesselPlayWindow {

CBaseTagFileModel::CBaseTagFileModel(QList<int> lstColumns, CSearchLabelFileController* pLabelController,
                                     CAbstractSearchFileController* pSizeSource, QObject* pParent)
    : CBaseFileModel(lstColumns, pParent), m_pLabelController(pLabelController), m_pSizeSource(pSizeSource)
{
    if (pLabelController) {
        connect(pLabelController, &CAbstractSearchFileController::SignalSearchFileStart, this,
                &CBaseTagFileModel::OnRemoveAllRows);
        connect(pLabelController, &CAbstractSearchFileController::SignalSearchFileComplete, this,
                &CBaseTagFileModel::OnReLoadFileModel);
        connect(pLabelController, &CSearchLabelFileController::SignalInsertLabelFile, this,
                &CBaseTagFileModel::OnInsertLabelFile);
        connect(pLabelController, &CSearchLabelFileController::SignalDeleteLabelFile, this,
                &CBaseTagFileModel::OnDeleteLabelFile);
        connect(pLabelController, &CSearchLabelFileController::SignalModifyLabelName, this,
                &CBaseTagFileModel::OnModifyLabelName);
    }
    OnReLoadFileModel();
}

CBaseTagFileModel::~CBaseTagFileModel() = default;

void CBaseTagFileModel::OnReLoadFileModel()
{
    if (!m_pLabelController)
        return;
    // The list once for the whole reload.
    std::vector<Rewinder::CPlaybackFile*> files;
    m_pLabelController->GetFiles(files);
    for (size_t i = 0; i < files.size(); ++i)
        InsertRow(files, static_cast<uint>(i));
}

void CBaseTagFileModel::OnInsertLabelFile(uint uIndex)
{
    if (!m_pLabelController)
        return;
    std::vector<Rewinder::CPlaybackFile*> files;
    m_pLabelController->GetFiles(files);
    if (uIndex >= files.size() || static_cast<int>(uIndex) > rowCount()) {
        // Out of step with the controller's list: rebuilt from it.
        OnRemoveAllRows();
        for (size_t i = 0; i < files.size(); ++i)
            InsertRow(files, static_cast<uint>(i));
        return;
    }
    InsertRow(files, uIndex);
}

void CBaseTagFileModel::InsertRow(const std::vector<Rewinder::CPlaybackFile*>& files, uint uIndex)
{
    const Rewinder::CPlaybackFile* file = files[uIndex];
    const uint64_t size =
        m_pSizeSource ? m_pSizeSource->CalculateTotalSizeByTime(file->GetFileBegTime(), file->GetFileEndTime()) : 0;
    QList<QStandardItem*> row;
    for (int c = 0; c < columnCount(); ++c) {
        auto* cell = new QStandardItem();
        cell->setEditable(false);
        switch (headerData(c, Qt::Horizontal, kRoleColumnKind).toInt()) {
        case 1:
            cell->setCheckable(true);
            cell->setCheckState(Qt::Unchecked);
            cell->setData(QVariant::fromValue<qulonglong>(size), kRoleSize);
            cell->setText(QString::number(uIndex + 1));
            break;
        case 2:
            cell->setText(QString::number(uIndex + 1));
            break;
        case 4:
            cell->setText(TesselGUIToolkit::ConvertToUnicode(file->GetFileName()));
            break;
        case 5:
            cell->setText(
                QDateTime::fromTime_t(static_cast<uint>(file->GetFileBegTime())).toString("yyyy-MM-dd hh:mm:ss"));
            break;
        case 8:
            cell->setText(TesselGUIToolkit::GetFileSize(static_cast<qint64>(size), QString(), 2));
            break;
        case 9:
            cell->setText(tr("Wait"));
            break;
        case 10:
            cell->setData(QPixmap(":/Orvane/Toolbar/Images/Public/Control/Toolbar/Edit.png"), kRolePixmap);
            break;
        case 11:
            cell->setData(QPixmap(":/Orvane/Toolbar/Images/Public/Control/Toolbar/Delete.png"), kRolePixmap);
            break;
        case 12:
            cell->setData(QPixmap(":/Orvane/Toolbar/Images/Public/Control/Toolbar/Switch.png"), kRolePixmap);
            cell->setData(QVariant::fromValue<qlonglong>(file->GetFileBegTime()), kRoleLocateTime);
            break;
        default:
            break;
        }
        if (c == 0)
            cell->setData(static_cast<int>(uIndex + 1), kRoleRowNumber);
        row.append(cell);
    }
    insertRow(static_cast<int>(uIndex), row);
}

void CBaseTagFileModel::OnDeleteLabelFile(uint uIndex)
{
    removeRow(static_cast<int>(uIndex));
}

void CBaseTagFileModel::OnModifyLabelName(uint uIndex, std::string strName)
{
    const int column = ColumnOfKind(4);
    if (column < 0)
        return;
    if (QStandardItem* cell = item(static_cast<int>(uIndex), column))
        cell->setData(TesselGUIToolkit::ConvertToUnicode(strName), Qt::EditRole);
}

} // namespace TesselPlayWindow
