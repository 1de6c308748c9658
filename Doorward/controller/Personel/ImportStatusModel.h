#pragma once

#include "TesselGUIToolkit/StandardItemModel.h"

#include <string>

namespace Doorward {

// The outcome of an import from a device: the device's row and, under it, one row per card
// record the import processed.
class CImportStatusModel : public TesselGUIToolkit::CStandardItemModel {
    Q_OBJECT

public:
    static constexpr int kDeviceGuidRole = 1357;
    explicit CImportStatusModel(QObject* parent = nullptr);

    void AddDeviceRow(const std::string& deviceGuid);
    void AddPersonRow(const std::string& name, const std::string& cardNo, bool ok, int code);
    // The text of a processed card record.
    static QString RecordText(bool ok, int code);
};

} // namespace Doorward
