#include "ui/Schedule/ScheduleFormParts.h"

#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/PushButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

namespace Doorward {
namespace ScheduleForm {

QVBoxLayout* StartFrame(QWidget* host, const char* name, const QString& title, QSize size, int margin, int spacing)
{
    host->setObjectName(QString::fromLatin1(name));
    host->setWindowTitle(title);
    host->resize(size);
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(margin, 0, margin, 0);
    outer->setSpacing(spacing);
    return outer;
}

QVBoxLayout* AddGroupBox(QWidget* host, QVBoxLayout* outer, QGroupBox*& groupBox, int spacing)
{
    groupBox = new QGroupBox(host);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    outer->addWidget(groupBox);
    auto* box = new QVBoxLayout(groupBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}

TitleStrip BuildTitleStrip(QWidget* parent, const char* stripName, const char* labelName, const char* saveName,
                           const QString& property, const QString& save)
{
    TitleStrip title;
    title.strip = new QWidget(parent);
    const QString name = QString::fromLatin1(stripName);
    title.strip->setObjectName(name);
    title.strip->setFixedHeight(30);
    title.strip->setStyleSheet(
        QStringLiteral("#%1{border-image:url(:/Orvane/Tree/Images/Public/Control/Tree/TreeBgExA.png) 34 5 0 5;"
                       "border-width:34 5 0 5;}")
            .arg(name));
    auto* layout = new QHBoxLayout(title.strip);
    layout->setContentsMargins(4, 0, 4, 0);
    title.label = new TesselGUIToolkit::CLabel(title.strip);
    title.label->setObjectName(QString::fromLatin1(labelName));
    title.label->SetText(property);
    title.label->setFixedHeight(24);
    title.label->setMargin(2);
    title.save = new TesselGUIToolkit::CPushButton(save, title.strip);
    title.save->setObjectName(QString::fromLatin1(saveName));
    title.save->setMinimumWidth(105);
    title.save->setIcon(QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Save.png")));
    layout->addWidget(title.label);
    layout->addStretch(1);
    layout->addWidget(title.save);
    return title;
}

void Notice(const QString& text, QWidget* parent)
{
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(text, parent, false, false, false);
}

CWeekPlanMgr* WeekPlans()
{
    return Keel::CSingleton<CWeekPlanMgr>::Instance();
}

CHolidayGroupMgr* HolidayGroups()
{
    return Keel::CSingleton<CHolidayGroupMgr>::Instance();
}

CSchedulePublicMgr* Templates()
{
    return Keel::CSingleton<CSchedulePublicMgr>::Instance();
}

} // namespace ScheduleForm
} // namespace Doorward
