#pragma once

#include "logical/RefPtr.h"

#include "TesselGUIToolkit/TreeViewModel.h"
#include "Viewhub/IPersonelManagerObserver.h"
#include "Viewhub/IPersonelObserver.h"

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <string>
#include <unordered_map>

class QTimer;

namespace TesselGUIToolkit {
class CTreeViewItem;
}

namespace Doorward {

class CPersonel;

// One row per person of the person store, kept current from the store's and the persons'
// notices. Every cell carries the person's id, organisation id and organisation key, so a
// filter proxy in front of it shows one organisation. Rows are found through an index by
// person id; a person's face is read only when its cell is first shown.
class CPersonelListModel : public TesselGUIToolkit::CTreeViewModel,
                           public orvane::IPersonelObserver,
                           public orvane::IPersonelManagerObserver {
    Q_OBJECT

public:
    enum Column {
        kColCode = 0,
        kColName,
        kColOrgnization,
        kColGender,
        kColCardCount,
        kColCardNos,
        kColFingerCount,
        kColFaceCount,
        kColOperation,
        kColumnCount
    };
    enum Role { kPersonelIdRole = 976, kPersonelOrgIdRole = 977, kOrgKeyRole = 978 };

    explicit CPersonelListModel(QObject* parent = nullptr);
    ~CPersonelListModel() override;

    // The organisation key of an organisation number: decimal, at least five digits.
    static QString OrgKey(int orgNumber);
    // The leading decimal number of a text, 0 when it does not start with one that fits an int.
    static int StringToInt(const std::string& text);

    void RefreshOrgnizationPath();
    // The row of a person, or -1.
    int RowOfPersonel(const std::string& personelId) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void OnNotify(const orvane::IPersonelObserver::Param& param) override;
    void OnNotify(const orvane::IPersonelManagerObserver::Param& param) override;

signals:
    void SignalPersonelEvent(const orvane::IPersonelObserver::Param& param);
    void SignalPersonelManagerEvent(const orvane::IPersonelManagerObserver::Param& param);
    void SignalOrgChanged(QString strOrgChanged);

private slots:
    void OnPersonelEvent(const orvane::IPersonelObserver::Param& param);
    void OnPersonelMgrEvent(const orvane::IPersonelManagerObserver::Param& param);

protected:
    // Appends the person's row; nothing for null or a person already shown.
    void AddPersonelItem(const CRefPtr<CPersonel>& personel);
    void RemovePersonelItem(const std::string& personelId);
    TesselGUIToolkit::CTreeViewItem* FindPersonelItem(const std::string& personelId) const;
    void ClearRows();

private:
    void FillCards(TesselGUIToolkit::CTreeViewItem* item, const CRefPtr<CPersonel>& personel);
    // id: the person's PersonelID as text.
    void FillPersonel(TesselGUIToolkit::CTreeViewItem* item, const CRefPtr<CPersonel>& personel, const QString& id);
    // Tells views and proxies that the person keys of a row changed in every column: they are
    // held in its first cell only and answered from there for all of them.
    void KeysChanged(TesselGUIToolkit::CTreeViewItem* item);

    // The fingerprint count of a row. While another thread's batch runs the display reads
    // nothing of the store (it would wait for the batch): the cell shows what memory knows and
    // the row is read again once the batch has ended.
    void FillFingerCount(TesselGUIToolkit::CTreeViewItem* item, const CRefPtr<CPersonel>& personel, const QString& id);
    // True while a batch of another thread may be writing what the rows read.
    bool BatchRunning() const;
    void Defer(const QString& id) const;
    // Reads the deferred rows again once no batch runs.
    void RefreshDeferred();

    QHash<QString, TesselGUIToolkit::CTreeViewItem*> m_items;
    bool m_bBatchOpen = false; // between the store's batch notices
    // Rows whose fingerprint and face cells wait for the end of a batch, by person id.
    mutable QSet<QString> m_deferred;
    QTimer* m_pDeferredCheck = nullptr;
    // Face shown (1) or not (0) by row item; absent until the row is first displayed.
    mutable QHash<const TesselGUIToolkit::CTreeViewItem*, int> m_faceState;
    // Persons this model watches (the store's notices add to it).
    QHash<QString, CRefPtr<CPersonel>> m_watched;
    // The operation column's pictures, loaded once for all rows, each held in one value that
    // every row shares.
    QPixmap m_pixCardLog, m_pixAttendance, m_pixDetail;
    QVariant m_varCardLog, m_varAttendance, m_varDetail;
    // While the rows are first built: what many rows show alike, made once and shared by them.
    struct FillCache;
    FillCache* m_pFill = nullptr;
};

// The results of a person search: the list model, emptied and filled by the search.
class CPersonelSearchResultModel : public CPersonelListModel {
    Q_OBJECT

public:
    explicit CPersonelSearchResultModel(QObject* parent = nullptr);
    void AddPersonel(CRefPtr<CPersonel> personel) { AddPersonelItem(personel); }
    void Clear() { ClearRows(); }
};

} // namespace Doorward
