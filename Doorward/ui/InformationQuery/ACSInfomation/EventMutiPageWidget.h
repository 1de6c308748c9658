#pragma once

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QModelIndex>
#include <QWidget>

#include <map>

class QAbstractItemModel;
class QPushButton;
class QSortFilterProxyModel;

namespace TesselGUIToolkit {
class CComboBox;
class CLabel;
class CLineEdit;
class CPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

class CMultiTreeView;

// The paged result table of the access events: a multi-select view above a page bar. It keeps
// only page numbers; its owner fetches and shows the rows of the page it reports.
class CEventMutiPageWidget : public QWidget {
    Q_OBJECT

public:
    explicit CEventMutiPageWidget(QWidget* parent = nullptr);
    ~CEventMutiPageWidget() override;

    // Mode 0: the view shows the model; mode 1: the view shows the own proxy over it.
    void SetModel(QAbstractItemModel* model, int mode);
    void SetPageInfo(int iTotalNum, int iCurrentPage);
    void ShowPageControls(bool show);
    void HidePageControls();
    void SetPageSizeOptions(std::map<int, QString> options);
    void SetPageSizeIndex(int index);
    void SetPageSizeBoxVisible(bool visible);

    CMultiTreeView* GetTreeView() const { return m_pTreeView; }
    int GetCurrentPage() const { return m_iCurrentPage; }
    int GetTotalPage() const { return m_iTotalPage; }
    int GetTotalNum() const { return m_iTotalNum; }
    int GetItemsPerPage() const { return m_iItemsPerPage; }
    void SetItemsPerPage(int count) { m_iItemsPerPage = count; }
    QAbstractItemModel* GetModel() const { return m_pModel; }
    void SetIndentation(int indentation);
    QList<QModelIndex> GetSelectedIndexes();
    void ClearSelectedIndexes();
    void ResetPages() { OnPageReset(0, 1); }

signals:
    // 0 home, 1 previous, 2 next, 3 last, 4 page number field, 5 page-size box; sent after the
    // page has moved.
    void SignalPageChanged(int iIdexBtn);
    void SignalItemDoubleClicked(QModelIndex index);
    void SignalCurrentIndexChanged(QModelIndex index);
    void SignalClicked(QModelIndex index, TesselGUIToolkit::CItemDataRole role);
    void SignalSectionClicked(int column);
    void SignalClicked(QModelIndex index);

public slots:
    void OnHomePageClicked();
    void OnPreviousBtnClicked();
    void OnNextBtnClicked();
    void OnLastPageBtnClicked();
    void OnJump();
    void OnCurrentPageChanged(int iIdexBtns = 0);
    void OnPageReset(int iTotalNum, int iTotalPage);
    void OnItemPerPageChanged(int iIndex);
    void OnSortTable(int iColumn);
    void OnCurrentIndexChanged(QModelIndex index);
    void OnItemDoubleClicked(QModelIndex index);
    void OnTextChanged(QString text);

private:
    void SetPageValidator(int top);
    QModelIndex Forwarded(const QModelIndex& index) const;

    CMultiTreeView* m_pTreeView = nullptr;
    QWidget* m_pPageBar = nullptr;
    TesselGUIToolkit::CLabel* m_pTotal = nullptr;
    TesselGUIToolkit::CLabel* m_pSumLabel = nullptr;
    TesselGUIToolkit::CLabel* m_pPageLabel = nullptr;
    TesselGUIToolkit::CLabel* m_pShowPageLabel = nullptr;
    TesselGUIToolkit::CComboBox* m_pPageCmbBox = nullptr;
    QPushButton* m_pHomePageBtn = nullptr;
    QPushButton* m_pPreviousBtn = nullptr;
    QPushButton* m_pNextBtn = nullptr;
    QPushButton* m_pLastPageBtn = nullptr;
    QWidget* m_pGoLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pPageEditLine = nullptr;
    TesselGUIToolkit::CPushButton* m_pJumpBtn = nullptr;

    int m_iCurrentPage = 1;
    int m_iTotalPage = 1;
    int m_iItemsPerPage = 100;
    int m_iTotalNum = 0;
    QAbstractItemModel* m_pModel = nullptr;
    QSortFilterProxyModel* m_pProxyModel = nullptr;
    std::map<int, QString> m_mapPageSizes;
    int m_iModelMode = 0;
};

} // namespace Doorward
