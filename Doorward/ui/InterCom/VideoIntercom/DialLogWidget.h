#pragma once

#include "ui/InterCom/VideoIntercom/IAbstractDialLogManagerObserver.h"

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QModelIndex>
#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;

namespace TesselGUIToolkit {
class CMultiPageTableView;
class CToolPushButton;
class CTreeViewModel;
class CTreeViewItem;
} // namespace TesselGUIToolkit

namespace Doorward {

struct DialLogInfo;

// The live call log of the intercom page: the calls the call log manager keeps uncleared,
// newest first, following its notices. Each row can be cleared from the log or called back.
class CDialLogWidget : public QWidget, public IAbstractDialLogManagerObserver {
    Q_OBJECT

public:
    // Item data of the operation column: the record's GUID and, when the person is kept, the
    // PersonelID to call back.
    static constexpr int kGuidRole = 1257;
    static constexpr int kPersonRole = 1258;
    static constexpr int kOperatorColumn = 5;

    explicit CDialLogWidget(QWidget* parent = nullptr);
    ~CDialLogWidget() override;

    void OnNotify(const IAbstractDialLogManagerObserver::Param& param) override;

    TesselGUIToolkit::CTreeViewModel* GetModel() const { return m_pModel; }
    TesselGUIToolkit::CMultiPageTableView* GetTable() const { return m_pDialInfoWidget; }

signals:
    void SignalCallDevice(QString strHouseGUIID);
    void SignalAddLog(const QString& strLogGUID);
    void SignalDelLog(const QString& strLogGUID);

private slots:
    void OnBtnClearClicked();
    void OnClickAction(const QModelIndex& miIndex, TesselGUIToolkit::CItemDataRole enumItemDataRole);
    void OnAddLog(const QString& strLogGUID);
    void OnDelLog(const QString& strLogGUID);
    void OnSuorceRowsChanged();
    void OnHeadSort(int nColumn);

private:
    void BuildForm();
    void InitTable();
    void InitData();
    // devices: names already asked of the host while many rows are built, or null.
    TesselGUIToolkit::CTreeViewItem* MakeRow(const DialLogInfo& call, QHash<QString, QString>* devices = nullptr);
    QString GetDialTypeText(int iType);
    QIcon GetDialTypeIcon(int iType);

    QLabel* m_pLabelDialLog = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnClear = nullptr;
    TesselGUIToolkit::CMultiPageTableView* m_pDialInfoWidget = nullptr;
    TesselGUIToolkit::CTreeViewModel* m_pModel = nullptr;
    // Loaded once: every row shares them. The cell values are made once too, so the rows share
    // one copy of each pixmap and text instead of one per row.
    QIcon m_icons[4];
    QPixmap m_pixDelete, m_pixCall;
    QVariant m_varIcons[4], m_varTypeTexts[4];
    QVariant m_varDelete, m_varCall, m_varDeleteHint, m_varCallHint;
};

} // namespace Doorward
