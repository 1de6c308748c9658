#pragma once

#include "logical/AdvancedConfig/BlackListMgr.h"
#include "logical/AdvancedConfig/BlackListResultMgr.h"

#include "TesselGUIToolkit/TreeViewModel.h"

#include <QHash>
#include <QPair>

#include <functional>

namespace TesselGUIToolkit {
class CTreeViewItem;
}

Q_DECLARE_METATYPE(Doorward::IBlackListResultMgrObserver::Param)
Q_DECLARE_METATYPE(Doorward::IBlackListMgrObserver::Param)

namespace Doorward {

// The face-blacklist upload results, one row per (person, device), newest first, following
// the result and person managers. Rows are indexed by person and device, so notices find
// their rows without a scan.
class CUpLoadModel : public TesselGUIToolkit::CTreeViewModel,
                     public IBlackListResultMgrObserver,
                     public IBlackListMgrObserver {
    Q_OBJECT

public:
    static constexpr int kPersonRole = Qt::UserRole + 1;
    static constexpr int kDeviceRole = Qt::UserRole + 2;

    explicit CUpLoadModel(QObject* parent = nullptr);
    ~CUpLoadModel() override;

    static QString GetUpLoadResultText(int result);
    void OnNotify(const IBlackListResultMgrObserver::Param& param) override { OnNotifyBlackListResultMgr(param); }
    void OnNotify(const IBlackListMgrObserver::Param& param) override { OnNotifyBlackListMgr(param); }
    void OnNotifyBlackListResultMgr(const IBlackListResultMgrObserver::Param& param);
    void OnNotifyBlackListMgr(const IBlackListMgrObserver::Param& param);

signals:
    void SignalResultChanged(Doorward::IBlackListResultMgrObserver::Param struParam);
    void SignalBlackListPersonChanged(Doorward::IBlackListMgrObserver::Param struParam);

public slots:
    void OnResultChanged(Doorward::IBlackListResultMgrObserver::Param struParam);
    void OnBlackListPersonChanged(Doorward::IBlackListMgrObserver::Param struParam);

private:
    using Key = QPair<QString, QString>; // person, device
    bool AddPersonRow(const BlackListUpLoadResult& result);
    // Removes every row that matches, in one pass from the bottom.
    void RemoveRowsWhere(const std::function<bool(const Key&)>& match);
    TesselGUIToolkit::CTreeViewItem* FindResultItem(const QString& person, const QString& device) const;

    QHash<Key, TesselGUIToolkit::CTreeViewItem*> m_hashItems;
};

} // namespace Doorward
