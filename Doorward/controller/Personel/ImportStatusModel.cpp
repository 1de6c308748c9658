#include "controller/Personel/ImportStatusModel.h"

#include "logical/HostPointerHolder.h"
#include "logical/NetWork/ImportFromDevice.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

namespace Doorward {

namespace {

QList<QStandardItem*> Row(const QString& a, const QString& b, const QString& c)
{
    QList<QStandardItem*> items;
    for (const QString& text : {a, b, c}) {
        auto* item = new TesselGUIToolkit::CStandardItem(text);
        item->setEditable(false);
        items.append(item);
    }
    return items;
}

} // namespace

CImportStatusModel::CImportStatusModel(QObject* parent) : TesselGUIToolkit::CStandardItemModel(parent)
{
    setColumnCount(3);
    const char* const headers[] = {"Name", "CardNo", "Result"};
    const int widths[] = {200, 200, 150};
    for (int c = 0; c < 3; ++c) {
        setHeaderData(c, Qt::Horizontal, tr(headers[c]));
        setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
        setHeaderData(c, Qt::Horizontal, widths[c], TesselGUIToolkit::HeaderWidthRole);
    }
}

void CImportStatusModel::AddDeviceRow(const std::string& deviceGuid)
{
    orvane::IAbstractZebDeviceManager* devices = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!devices)
        return;
    DeviceInfo info;
    devices->GetDeviceInfo(info, deviceGuid);
    QString name = TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName);
    if (name.isEmpty())
        name = tr("Unkown Name");
    QList<QStandardItem*> row = Row(name, QString(), QString());
    row.front()->setData(QString::fromStdString(deviceGuid), kDeviceGuidRole);
    appendRow(row);
}

QString CImportStatusModel::RecordText(bool ok, int code)
{
    if (ok)
        return tr("Import success");
    if (code == CImportFromDevice::kRecordPersonLimit)
        return tr("The personel number has reached the max size,no more person can be added.");
    if (code == CImportFromDevice::kRecordPersonExists)
        return tr("Person existed.");
    return tr("Failed to get staff from device");
}

void CImportStatusModel::AddPersonRow(const std::string& name, const std::string& cardNo, bool ok, int code)
{
    QStandardItem* device = item(0, 0);
    if (!device)
        return;
    device->appendRow(
        Row(TesselGUIToolkit::ConvertToUnicode(name), QString::fromStdString(cardNo), RecordText(ok, code)));
}

} // namespace Doorward
