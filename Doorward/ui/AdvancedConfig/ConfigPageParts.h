#pragma once

#include <QString>

#include <string>

class QAbstractItemModel;
class QStandardItemModel;
class QVBoxLayout;
class QWidget;

namespace Doorward {

class CTreeViewWidget;

// What the device-configuration tabs share: a panel on the left, a framed area on the right,
// and the "All Devices" pick list of a download.
namespace ConfigPageParts {

struct Frame {
    QWidget* left = nullptr;
    CTreeViewWidget* tree = nullptr;
    QWidget* show = nullptr;
    QVBoxLayout* main = nullptr;
};

// Names the page (when unnamed), sizes it and lays out the panel (named leftName, holding the
// tree treeName, 250 wide) beside the framed area "m_pShow".
Frame SetupFrame(QWidget* page, const char* pageName, int width, int height, const char* leftName,
                 const char* treeName);
// A checkable "All Devices" root over one checkable item per device row (name, role 715 GUID).
// A list without devices leaves the target as it was when keepWhenEmpty, else empty.
void FillDeviceChoiceModel(QStandardItemModel* target, const QAbstractItemModel* devices, const QString& allDevices,
                           bool keepWhenEmpty);
// Whether a permission-download notice of this kind and group told of a device result for a
// group with doors of the controller (so the cards the controller holds may have changed).
bool DownloadReachedController(int kind, const std::string& groupId, const std::string& deviceGuid);

} // namespace ConfigPageParts
} // namespace Doorward
