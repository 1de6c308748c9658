/*
 * Supplies the parts that configuration pages have in common: the two-column frame, the checkable
 * device list for a download, and the test whether a download concerned a given controller. The
 * functions keep no state; each works on what the caller passes in, apart from the access group,
 * which is looked up in the group manager.
 */
#include "ui/AdvancedConfig/ConfigPageParts.h"

#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "ui/Common/TreeViewWidget.h"

#include "Keel/Singleton.h"

#include "TesselGUIToolkit/StandardItem.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Doorward {
namespace ConfigPageParts {

namespace {
constexpr int kDeviceGuidRole = 715;
const char kAllDeviceIcon[] = ":/AccessControl/Icon/Images/AccessControl/Icon/all_device.png";
const char kDeviceIcon[] = ":/AccessControl/Icon/Images/AccessControl/Icon/device.png";
} // namespace

Frame SetupFrame(QWidget* page, const char* pageName, int width, int height, const char* leftName, const char* treeName)
{
    Frame frame;
    if (page->objectName().isEmpty())
        page->setObjectName(QString::fromLatin1(pageName));
    page->resize(width, height);
    page->setWindowTitle(QCoreApplication::translate(pageName, pageName));
    auto* grid = new QGridLayout(page);
    grid->setSpacing(4);
    grid->setContentsMargins(0, 4, 0, 4);
    frame.left = new QWidget(page);
    frame.left->setObjectName(QString::fromLatin1(leftName));
    // Equal minimum and maximum pin the panel's width; with the column stretch set below, extra
    // width goes to the framed area.
    frame.left->setMinimumWidth(250);
    frame.left->setMaximumWidth(250);
    auto* left = new QGridLayout(frame.left);
    left->setContentsMargins(4, 0, 0, 0);
    frame.tree = new CTreeViewWidget(frame.left);
    frame.tree->setObjectName(QString::fromLatin1(treeName));
    left->addWidget(frame.tree, 0, 0);
    grid->addWidget(frame.left, 0, 0);
    frame.show = new QWidget(page);
    frame.show->setObjectName(QStringLiteral("m_pShow"));
    // The selector names the object, so the border is drawn only while the object name set above
    // stays "m_pShow".
    frame.show->setStyleSheet(
        QStringLiteral("QWidget#m_pShow\n{\n\tborder-image: "
                       "url(:/TesselGUIToolkit/Tree/Images/TesselGUIToolKit/Tree/TreeBg.png) 34 5 0 "
                       "5;\n\tborder-width:34 5 0 5;\n}"));
    frame.main = new QVBoxLayout(frame.show);
    frame.main->setContentsMargins(0, 0, 0, 4);
    frame.main->setSpacing(4);
    grid->addWidget(frame.show, 0, 1);
    grid->setColumnStretch(1, 1);
    return frame;
}

void FillDeviceChoiceModel(QStandardItemModel* target, const QAbstractItemModel* devices, const QString& allDevices,
                           bool keepWhenEmpty)
{
    // This test has to come before clear(), or the old list would be lost even with keepWhenEmpty.
    if (devices->rowCount() == 0 && keepWhenEmpty)
        return;
    target->clear();
    if (devices->rowCount() == 0)
        return;
    auto* root = new TesselGUIToolkit::CStandardItem(QIcon(QString::fromLatin1(kAllDeviceIcon)), allDevices);
    root->setCheckable(true);
    // The model takes ownership of the root, and the root of its children, so nothing is deleted
    // here. The root carries no GUID, which tells it apart from the device items.
    target->appendRow(root);
    for (int r = 0; r < devices->rowCount(); ++r) {
        const QModelIndex device = devices->index(r, 0);
        auto* item = new TesselGUIToolkit::CStandardItem(QIcon(QString::fromLatin1(kDeviceIcon)),
                                                         device.data(Qt::DisplayRole).toString());
        item->setCheckable(true);
        item->setData(device.data(kDeviceGuidRole).toString(), kDeviceGuidRole);
        root->appendRow(item);
    }
}

// Looks up the group and searches the first of the two lists that GetDeviceIDs fills. A kind other
// than 1 or an unknown group counts as not reached.
bool DownloadReachedController(int kind, const std::string& groupId, const std::string& deviceGuid)
{
    if (kind != 1)
        return false;
    CRefPtr<CAcessGroup> group = Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(groupId);
    if (!group)
        return false;
    std::vector<std::string> doorDevices;
    std::vector<std::string> devices;
    group->GetDeviceIDs(doorDevices, devices);
    return std::find(doorDevices.begin(), doorDevices.end(), deviceGuid) != doorDevices.end();
}

} // namespace ConfigPageParts
} // namespace Doorward
