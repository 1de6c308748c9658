#pragma once

#include "logical/RefPtr.h"

#include "TesselGUIToolkit/TreeViewModel.h"
#include "Viewhub/ICardMgrObserver.h"
#include "Viewhub/IPersonelManagerObserver.h"

#include <QHash>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace TesselGUIToolkit {
class CTreeViewItem;
}

namespace Doorward {

class CCard;

// The cards of known persons, one row each (holder name, card number), kept up to date from
// the card and person stores' notices. Rows are indexed by card and by holder, so a notice
// costs what its rows cost, not a walk over every card.
class CCardPersonModel : public TesselGUIToolkit::CTreeViewModel,
                         public orvane::ICardMgrObserver,
                         public orvane::IPersonelManagerObserver {
    Q_OBJECT

public:
    // Item roles of the rows.
    enum { CardNoRole = 1356, CardIDRole = 1357, PersonelIDRole = 1358, PersonelNameRole = 1359 };

    explicit CCardPersonModel(QObject* parent = nullptr);
    ~CCardPersonModel() override;

    // The one list the card pickers share: built on the first call and kept while a holder
    // keeps it, up to date from the stores' notices from then on. GUI thread only.
    static QSharedPointer<CCardPersonModel> Shared();

    void OnNotify(const orvane::ICardMgrObserver::Param& param) override;
    void OnNotify(const orvane::IPersonelManagerObserver::Param& param) override;

signals:
    void SignalPersonelState(orvane::IPersonelManagerObserver::Param struParam);
    void SignalCardManagerState(orvane::ICardMgrObserver::Param struParam);

private slots:
    void OnUpdatePersonelState(orvane::IPersonelManagerObserver::Param struParam);
    void OnUpdateCardManagerState(orvane::ICardMgrObserver::Param struParam);

private:
    // A row for the card when its holder is known; null otherwise.
    TesselGUIToolkit::CTreeViewItem* NewRow(const CRefPtr<CCard>& card);
    void Index(TesselGUIToolkit::CTreeViewItem* item);

    QHash<QString, TesselGUIToolkit::CTreeViewItem*> m_hashByCard;
    QHash<QString, QVector<TesselGUIToolkit::CTreeViewItem*>> m_hashByPersonel;
};

} // namespace Doorward
