#pragma once

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QModelIndex>
#include <QWidget>

class QAbstractItemModel;
class QSortFilterProxyModel;
class QToolButton;
class QPushButton;

namespace TesselGUIToolkit {
class CComboBox;
class CLabel;
class CLineEdit;
} // namespace TesselGUIToolkit

namespace Doorward {

class CMultiTreeView;

// A table view with a paging footer. The owner loads the rows of the current page into the
// model and reports the totals; the widget keeps the page state (100 rows a page).
class CAdvancedMutiPageWidget : public QWidget {
    Q_OBJECT

public:
    explicit CAdvancedMutiPageWidget(QWidget* parent = nullptr);
    ~CAdvancedMutiPageWidget() override;

    void SetModel(QAbstractItemModel* model, int type);
    void UpdatePageInfo(int iTotalNum, int iCurrentPage);
    int GetCurrentPage() const;
    int GetTotalPage() const;
    int GetItemPerPage() const;
    QAbstractItemModel* GetModel() const;
    CMultiTreeView* GetTreeView() const;
    QModelIndexList GetSelectedIndexes() const;
    void ClearSelectedIndexes();
    void SetIndentation(int indentation);
    void SetItemPerPageVisible(bool visible);
    void SetFooterVisible(bool visible);
    void SetPageBarVisible(bool visible) { SetFooterVisible(visible); }

public slots:
    void OnPageReset(int iTotalNum, int iTotalPage);
    void OnCurrentPageChanged();
    void OnJump();

signals:
    void SignalPageChanged();
    void SignalItemDoubleClicked(QModelIndex index);
    void SignalCurrentIndexChanged(QModelIndex index);
    void SignalClicked(QModelIndex index, TesselGUIToolkit::CItemDataRole role);
    void SignalSectionClicked(int column);
    void SignalClicked(QModelIndex index);

private slots:
    void OnHomePageClicked();
    void OnPreviousBtnClicked();
    void OnNextBtnClicked();
    void OnLastPageBtnClicked();
    void OnTextChanged(const QString& text);
    void OnSortTable(int iColumn);
    void OnCurrentIndexChanged(const QModelIndex& index);
    void OnItemDoubleClicked(const QModelIndex& index);

private:
    void SetPageValidator(int top);
    QModelIndex Forwarded(const QModelIndex& index) const;

    CMultiTreeView* m_pTreeView = nullptr;
    QWidget* m_pFooter = nullptr;
    TesselGUIToolkit::CLabel* m_pSumLabel = nullptr;
    TesselGUIToolkit::CLabel* m_pShowPageLabel = nullptr;
    TesselGUIToolkit::CLabel* m_pItemPerPageLabel = nullptr;
    TesselGUIToolkit::CComboBox* m_pPageCmbBox = nullptr;
    QToolButton* m_pHomePageBtn = nullptr;
    QToolButton* m_pPreviousBtn = nullptr;
    QToolButton* m_pNextBtn = nullptr;
    QToolButton* m_pLastPageBtn = nullptr;
    TesselGUIToolkit::CLineEdit* m_pPageEditLine = nullptr;
    QPushButton* m_pJumpBtn = nullptr;

    int m_iCurrentPage = 1;
    int m_iTotalPage = 1;
    int m_iItemPerPage = 100;
    int m_iTotalNum = 0;
    QAbstractItemModel* m_pModel = nullptr;
    QSortFilterProxyModel* m_pProxyModel = nullptr;
    int m_iModelType = 0;
};

} // namespace Doorward
