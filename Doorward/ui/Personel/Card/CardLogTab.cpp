#include "ui/Personel/Card/CardLogTab.h"

#include "controller/InformationQuery/AlarmDisplayModel.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/AlarmSearchObject.h"

#include "TesselGUIToolkit/TreeView.h"

#include <QGridLayout>

namespace Doorward {

CCardLogTab::CCardLogTab(const std::string& personelID, QWidget* parent) : TesselGUIToolkit::CBaseDialog(parent)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("uiCardLog"));
    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_pCardLogTable = new TesselGUIToolkit::CTreeView(content);
    m_pCardLogTable->setObjectName(QStringLiteral("m_pCardLogTable"));
    grid->addWidget(m_pCardLogTable);
    setFixedSize(480, 398);
    SetCloseBtnVisible(true);
    SetTitle(tr("Card Records"));
    m_pAlarmModel = new CAlarmDisplayModel(this);
    m_pCardLogTable->setModel(m_pAlarmModel);
    for (int column : {7, 8, 9})
        m_pCardLogTable->setColumnHidden(column, true);
    std::vector<ACCAlarmInfoStruct> events;
    if (!Keel::CSingleton<CAlarmManager>::Instance()->QueryEventByIdCardHolderAndIMajor(events, personelID))
        return;
    // The same display form as the event pages, the MAC address included.
    CAlarmDisplayConverter converter(false);
    for (const ACCAlarmInfoStruct& event : events) {
        AlarmDisplayRecord record;
        converter.Convert(record, event);
        m_pAlarmModel->AddRow(record, 1);
    }
}

CCardLogTab::~CCardLogTab()
{
    m_pCardLogTable->setModel(nullptr);
}

} // namespace Doorward
