#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>

#include <string>
#include <vector>

class QAbstractItemModel;
class QStandardItemModel;

namespace Doorward {

class CTreeViewWidget;

// The modal picker in which the operator checks items of a tree (devices, cards, access
// points or card readers of the caller's model) and confirms with "OK". The model belongs to
// the caller; its check states stay there after the dialog closes.
class CDownLoadWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CDownLoadWidget(QWidget* parent = nullptr);
    ~CDownLoadWidget() override;

    void SetTitle(const QString& title);
    void SetTreeTitle(const QString& title);
    void SetModel(QAbstractItemModel* model);
    void SetHeaderHidden(bool hidden);
    void SetIndentation(int indentation);
    void HideSearchWidget();
    void ExpandAll(const QModelIndex& index);
    void SetConfirmBtnEnabled(bool enabled);
    void ConnectDeviceItemSelected();
    void ConnectCardItemSelected();

    QList<std::string> GetCheckedItems() const;
    void SetCheckedHosts(const std::vector<std::string>& deviceGuids);
    QList<std::string> GetCheckedCards() const;
    QList<QMap<QString, QString>> GetCheckedDoorPoints() const;
    void ClearTreeItemsCheck();
    void ClearCheckState(QStandardItemModel* model);
    void ResetSelection(QStandardItemModel* model);
    void UpdateSelectHostLabel(int checked, int total);
    void UpdateSelectCardLabel(int checked, int total);

    static QList<std::string> GetCheckedTopItems(QStandardItemModel* model, QString& numbers);
    static QList<std::string> GetCheckedSecondLevelItems(QStandardItemModel* model, QString& numbers);
    static QList<std::string> GetCheckedReaderIds(QStandardItemModel* model);
    static QList<std::string> GetCheckedReaderNames(QStandardItemModel* model);
    static void CheckTopItemsByNames(QStandardItemModel* model, const std::string& names);
    static void CheckSecondLevelItemsByNames(QStandardItemModel* model, const std::string& names,
                                             const std::string& excludedName);
    static void UpdateParentCheckStates(QStandardItemModel* model, const std::string& excludedName);

    CTreeViewWidget* GetTreeWidget() const { return m_pDownLoadWidget; }
    bool HasSearchWidget() const { return m_bHasSearchWidget; }

signals:
    void SignalDownLoadConfirmBtnClicked();
    void SignalAddConfConfirmBtnClicked();

public slots:
    // Pages that open this picker choose which of these its confirm runs.
    void OnAddConfConfirmBtnClicked();
    void OnMultiLockAddConfConfirmBtnClicked();

private slots:
    void OnConfirmClicked();
    void OnDownLoadConfirmBtnClicked();
    void OnUpdateSelectDevice(QModelIndex index);
    void OnUpdateSelectCard(QModelIndex index);

private:
    // Walks the card tree: counts the cards and collects the numbers of the checked real ones.
    void CountCards(int& checked, int& total, QList<std::string>* numbers) const;

    CTreeViewWidget* m_pDownLoadWidget = nullptr;

public:
    bool m_bHasSearchWidget = true;
};

} // namespace Doorward
