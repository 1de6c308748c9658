/*
 * Free functions that fill combo boxes and device tables and run the restore dialogue for several
 * dialogs. They keep no state: the caller passes in the widgets, and a callback supplies the part
 * that differs.
 */
#include "ui/Personel/Card/DeskDialogUtil.h"

#include "logical/Auxiliary/SerialportMgr.h"

#include "logical/HostPointerHolder.h"
#include "Keel/Log.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>

#include <vector>

namespace Doorward {

void FillSerialCombos(TesselGUIToolkit::CComboBox* ports, TesselGUIToolkit::CComboBox* bauds)
{
    for (int port = 1; port <= 16; ++port)
        ports->AddItem(QCoreApplication::translate("Doorward::CSerialportMgr", "COM") + QString::number(port),
                       QString(), port);
    CSerialportMgr serial;
    // Text and value are read with the same index, so each entry's data is the rate it shows.
    for (int i = 0; i < CSerialportMgr::kBaudRateCount; ++i)
        bauds->AddItem(serial.GetBaudRateText(i), QString(), serial.GetBaudRate(i));
}

void SelectComboData(TesselGUIToolkit::CComboBox* combo, uint32_t value)
{
    // findData gives -1 for an unknown value, and setCurrentIndex(-1) would clear the choice;
    // hence the test.
    const int index = combo->findData(value, Qt::UserRole);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void RestoreDeskDefaults(QWidget* dialog, const std::function<bool()>& restore, const QString& restored,
                         const QString& failed, const char* failureLog)
{
    // A free function has no tr(), so the texts are looked up under the CCardSenderDlg context,
    // whichever dialog calls.
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            QCoreApplication::translate("Doorward::CCardSenderDlg", "Information"),
            QCoreApplication::translate("Doorward::CCardSenderDlg", "Restore factory settings?"), dialog) != 1)
        return;
    auto* notices = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
    // restore() runs only after a confirmed question, and its result picks the notice.
    if (restore()) {
        notices->ShowInfoAtRightBottomANDAddEvent(restored, dialog);
    } else {
        KLOG_ERROR("quillby", "%s", failureLog);
        notices->ShowInfoAtRightBottomANDAddEvent(failed, dialog);
    }
}

// The callback sees each device once and must not keep the pointer, which is released right after
// the row is filled. Without a device manager the table stays as it is.
void ListHostDevices(TesselGUIToolkit::CTableWidget* table,
                     const std::function<bool(orvane::IAbstractZebDevice*)>& take)
{
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!manager)
        return;
    std::vector<orvane::IAbstractZebDevice*> devices;
    manager->GetAllDevices(devices);
    for (orvane::IAbstractZebDevice* device : devices) {
        if (take(device)) {
            table->AddBottomLevelItem();
            // The new row is the last one: with 3 rows it is row 2.
            const int row = table->GetRowCount() - 1;
            const QString guid = QString::fromStdString(device->GetDeviceGUID());
            table->SetText(row, 0, QString::fromStdString(device->GetName()));
            table->SetText(row, 1, QString::fromStdString(device->GetDeviceInfoBlock().strIP));
            // Both columns carry the GUID, so either cell identifies the device.
            table->SetUserDefineData(row, 0, guid, Qt::UserRole + 1);
            table->SetUserDefineData(row, 1, guid, Qt::UserRole + 1);
        }
        // Runs for refused devices too, because each one from GetAllDevices has to be given back.
        manager->ReleaseDevice(device);
    }
}

} // namespace Doorward
