#include "playwindow/PlaybackEditTag.h"

#include "playwindow/EditTagFileModel.h"
#include "playwindow/SearchLabelFileController.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TagEditDialog.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>

namespace TesselPlayWindow {

CPlaybackEditTag::CPlaybackEditTag(CSearchLabelFileController* pLabelController, QWidget* pParent)
    : TesselGUIToolkit::CBaseDialogWithBottom(pParent), m_pLabelController(pLabelController)
{
    qRegisterMetaType<time_t>("time_t");
    SetupUi(GetSetUpUiWidget());
    SetTitle(tr("Edit Tag"));
    SetCloseBtnVisible(true);
    SetConfirmBtnVisible(false);
    ui.m_pViewLog->setModel(new CEditTagFileModel(pLabelController, ui.m_pViewLog));
    resize(650, 600);
    OnUpdateTitle();
    connect(ui.m_pViewLog,
            QOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>::of(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, [this](const QModelIndex& index, TesselGUIToolkit::CItemDataRole) { OnClickAction(index); });
    if (pLabelController) {
        connect(pLabelController, &CAbstractSearchFileController::SignalSearchFileStart, this,
                &CPlaybackEditTag::OnUpdateTitle);
        connect(pLabelController, &CAbstractSearchFileController::SignalClearSearch, this,
                &CPlaybackEditTag::OnUpdateTitle);
    }
}

CPlaybackEditTag::~CPlaybackEditTag() = default;

void CPlaybackEditTag::SetupUi(QWidget* content)
{
    if (content->objectName().isEmpty())
        content->setObjectName("CPlaybackEditTagClass");
    content->resize(400, 300);
    content->setWindowTitle(QCoreApplication::translate("CPlaybackEditTagClass", "Form"));
    ui.gridLayout = new QGridLayout(content);
    ui.gridLayout->setObjectName("gridLayout");
    ui.gridLayout->setVerticalSpacing(8);
    ui.m_pViewLog = new TesselGUIToolkit::CTableView(content);
    ui.m_pViewLog->setObjectName("m_pViewLog");
    ui.gridLayout->addWidget(ui.m_pViewLog, 0, 0, 1, 1);
}

void CPlaybackEditTag::OnUpdateTitle()
{
    QString name;
    if (m_pLabelController && m_pLabelController->GetCamera()) {
        name = TesselGUIToolkit::ConvertToUnicode(m_pLabelController->GetCamera()->GetCameraStruct().strName);
        m_strCameraName = name;
    }
    SetTitle(name.isEmpty() ? tr("Edit Tag") : tr("Edit Tag") + "(" + name + ")");
}

void CPlaybackEditTag::ShowResult(bool ok, const QString& success, const QString& failure)
{
    Viewhub::CInformationMgr* notices = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
    if (ok) {
        notices->ShowInformationAtScreenRightBottom(m_strCameraName + " " + success, this, false, false, false);
        return;
    }
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    notices->ShowLastErrorInfo(host ? host->GetErrorInfo() : QString(), m_strCameraName, failure, this);
}

void CPlaybackEditTag::OnClickAction(QModelIndex miIndex)
{
    const QAbstractItemModel* model = miIndex.model();
    if (!model)
        return;
    switch (model->headerData(miIndex.column(), Qt::Horizontal, CBaseFileModel::kRoleColumnKind).toInt()) {
    case 10: {
        TesselGUIToolkit::CTagEditDialog dialog(this);
        dialog.SetTagTime(model->index(miIndex.row(), 2).data().toString());
        dialog.SetInputText(model->index(miIndex.row(), 1).data().toString());
        connect(&dialog, &TesselGUIToolkit::CTagEditDialog::SignalSaveInput, this, &CPlaybackEditTag::OnModifyName);
        dialog.exec();
        break;
    }
    case 11:
        if (auto* tags = qobject_cast<CEditTagFileModel*>(ui.m_pViewLog->model())) {
            const bool ok = tags->DeleteRow(miIndex.row());
            ShowResult(ok, tr("delete label successful."), tr("delete label failed!"));
        }
        break;
    case 12:
        emit SignalSetPlaybackTime(static_cast<time_t>(miIndex.data(CBaseFileModel::kRoleLocateTime).toUInt()));
        break;
    default:
        break;
    }
}

void CPlaybackEditTag::OnModifyName(QString, QString strTagName)
{
    auto* tags = qobject_cast<CEditTagFileModel*>(ui.m_pViewLog->model());
    if (!tags)
        return;
    const bool ok =
        tags->ModifyName(ui.m_pViewLog->currentIndex().row(), TesselGUIToolkit::ConvertFromUnicode(strTagName));
    ShowResult(ok, tr("modify label successful."), tr("modify label failed!"));
}

} // namespace TesselPlayWindow
