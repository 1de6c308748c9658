#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

namespace Doorward {

// The interface of a top-level page. A page derives QFrame first and CBaseFrame second.
class CBaseFrame {
public:
    virtual ~CBaseFrame() {}
    // Untranslated, unique among the pages; the key stored in the page's tab.
    virtual QString GetFrameName() = 0;
    virtual QString GetFrameTitle() = 0;
    virtual QPixmap GetFrameIcon() = 0;
    virtual QWidget* GetFrameWidget() = 0;
    virtual void RefreshRights() = 0;
};

// The host's permission type of the access-control pages and its no-privilege display way.
constexpr int kAcsPermissionType = 412;
constexpr int kShowNoPrivilegeWay = 0;

} // namespace Doorward
