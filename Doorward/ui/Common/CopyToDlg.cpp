#include "ui/Common/CopyToDlg.h"
#include "ui/Common/HeaderFit.h"

#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Doorward {

CCopyToDlg::CCopyToDlg(const std::string& sourceId, int copyType, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_model(sourceId, copyType, this), m_iCopyType(copyType)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("CCopyToDlg"));
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* label = new QLabel(tr("Please select the contents for copying!"), content);
    label->setObjectName(QStringLiteral("label"));
    layout->addWidget(label);
    m_pLocationViewWidget = new TesselGUIToolkit::CLocationViewWidget(content);
    m_pLocationViewWidget->setObjectName(QStringLiteral("m_pLocationViewWidget"));
    m_pLocationViewWidget->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    m_pLocationViewWidget->setMinimumHeight(23);
    layout->addWidget(m_pLocationViewWidget);
    m_pTreeViewDoorsOfDevice = new TesselGUIToolkit::CTreeView(content);
    m_pTreeViewDoorsOfDevice->setObjectName(QStringLiteral("m_pTreeViewDoorsOfDevice"));
    m_pTreeViewDoorsOfDevice->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_pTreeViewDoorsOfDevice);

    SetTitle(tr("Copy"));
    setFixedSize(320, 480);
    SetCloseBtnVisible(true);

    m_pTreeViewDoorsOfDevice->setModel(&m_model);
    m_pTreeViewDoorsOfDevice->header()->setHidden(true);
    WidenColumnsToContents(m_pTreeViewDoorsOfDevice);
    m_pLocationViewWidget->SetView(m_pTreeViewDoorsOfDevice);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CCopyToDlg::OnConfirm);
}

CCopyToDlg::~CCopyToDlg()
{
    // The view must let go of the model before the member dies.
    m_pTreeViewDoorsOfDevice->setModel(nullptr);
}

QList<std::string>& CCopyToDlg::GetSelectedDevices()
{
    return m_model.GetCheckedDevices();
}

void CCopyToDlg::OnConfirm()
{
    const QList<std::string> checked = m_model.GetCheckedDevices();
    if (!checked.isEmpty()) {
        accept();
        return;
    }
    QString text;
    if (m_iCopyType == CCopyToDeviceModel::DoorMode)
        text = tr("Please select at least one access control point.");
    else if (m_iCopyType == CCopyToDeviceModel::CardReaderMode)
        text = tr("Select at least one card reader to copy the settings to.");
    if (!text.isEmpty())
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInfoAtRightBottomANDAddEvent(text,
                                                                                                               this);
}

} // namespace Doorward
