#pragma once

#include "logical/Orgnization/AccessGroupMgrObserver.h"
#include "logical/Orgnization/AccessGroupObserver.h"
#include "logical/RefPtr.h"

#include <QHash>
#include <QStandardItemModel>

#include <string>
#include <vector>

namespace Doorward {

class CAcessGroup;

// The rows of the access-group page: one per group, found by AcessGroupID through an index so
// a notice costs one row update. Watches the group store and every group it shows; notices
// cross to the GUI thread by queued signals.
class CAccessGroupListModel : public QStandardItemModel,
                              public CAccessGroupMgrObserver,
                              public CAccessGroupObserver {
    Q_OBJECT

public:
    enum Column { kColName = 0, kColTemplate, kColPersons, kColStatus, kColDetails, kColumnCount };
    static constexpr int kGroupIdRole = 986; // AcessGroupID of a row

    explicit CAccessGroupListModel(QObject* parent = nullptr);
    ~CAccessGroupListModel() override;

    // The translated name of a download status.
    static QString StatusText(int status);
    // The row of the group, or -1.
    int RowOfGroup(const std::string& groupId) const;

    void OnNotify(const CAccessGroupMgrObserver::Param& param) override;
    void OnNotify(const CAccessGroupObserver::Param& param) override;

signals:
    // A group's notice after its row was brought up to date (GUI thread).
    void SignalGroupEvent(const CAccessGroupObserver::Param& param);
    // The notices on their way from the notification loop to the GUI thread.
    void SignalGroupNotice(const CAccessGroupObserver::Param& param);
    void SignalManagerEvent(const CAccessGroupMgrObserver::Param& param);

private slots:
    void OnGroupEvent(const CAccessGroupObserver::Param& param);
    void OnManagerEvent(const CAccessGroupMgrObserver::Param& param);

private:
    void AppendGroup(const CRefPtr<CAcessGroup>& group);
    void FillRow(int row, const CRefPtr<CAcessGroup>& group);
    void Reindex();

    QHash<QString, int> m_rowOfGroup;
    std::vector<CRefPtr<CAcessGroup>> m_vecWatched;
};

} // namespace Doorward
