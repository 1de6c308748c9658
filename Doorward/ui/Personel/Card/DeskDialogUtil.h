#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace orvane {
class IAbstractZebDevice;
}
namespace TesselGUIToolkit {
class CComboBox;
class CTableWidget;
} // namespace TesselGUIToolkit

namespace Doorward {

// What the desk-device dialogs share.

// COM1 to COM16 (data 1-16) and the baud-rate table (data the value in bit/s).
void FillSerialCombos(TesselGUIToolkit::CComboBox* ports, TesselGUIToolkit::CComboBox* bauds);
// Selects the entry with that user data; none leaves the combo as it is.
void SelectComboData(TesselGUIToolkit::CComboBox* combo, uint32_t value);
// "Restore factory settings?": when confirmed, restore() stores the defaults and loads them;
// its outcome becomes the bottom-right notice (and a log line on failure).
void RestoreDeskDefaults(QWidget* dialog, const std::function<bool()>& restore, const QString& restored,
                         const QString& failed, const char* failureLog);
// One row per host device that take() accepts: name, IP, the GUID under Qt::UserRole + 1.
void ListHostDevices(TesselGUIToolkit::CTableWidget* table,
                     const std::function<bool(orvane::IAbstractZebDevice*)>& take);

} // namespace Doorward
