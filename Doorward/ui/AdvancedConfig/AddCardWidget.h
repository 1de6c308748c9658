#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPersistentModelIndex>

#include <string>

class QAbstractItemModel;
class QColor;

namespace TesselGUIToolkit {
class CFilterLineEdit;
class CLabel;
class CSecondarySortFilterModelEx;
} // namespace TesselGUIToolkit

namespace Doorward {

class CAdvancedMutiPageWidget;
class CSetCardPassWordWidget;

// The page copy of the card picker's first-card layout: card number and person.
class CACCAddFirstCardModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    explicit CACCAddFirstCardModel(QObject* parent = nullptr);
};

// The page copy of the card picker's card-and-password layout: card number, person, password
// and the edit icon.
class CACCAddCardPWAuthModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    explicit CACCAddCardPWAuthModel(QObject* parent = nullptr);
};

// A modal dialog in which the operator picks cards out of the opener's card list, 100 rows a
// page, filtered and sorted on the page shown. In the card-and-password layout (mode 7) each
// row carries a password that can be edited, and repeated passwords among the chosen rows are
// refused. The dialog stores nothing: it works on the opener's model and on page copies.
class CAddCardWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr int kRowsPerPage = 100;
    static constexpr int kCardIdRole = 2286;
    static constexpr int kPasswordMode = 7;

    explicit CAddCardWidget(QWidget* parent = nullptr);
    ~CAddCardWidget() override;

    void ClearSelectedIndexes();
    void SetOperationText(const QString& text);
    void ClearFilterText();
    void SetCardModel(QAbstractItemModel* pModel, int iMode);
    QList<std::string> GetSelectedCards();
    QList<QMap<std::string, std::string>> GetSelectedCardPasswords();
    // True when two entries carry the same password; remembers whether that one was empty.
    bool IsPasswordDuplicated(const QList<QMap<std::string, std::string>>& list);

    // What the opener's tests look at.
    CAdvancedMutiPageWidget* MultiPageWidget() const { return m_pMultiPageWidget; }
    TesselGUIToolkit::CFilterLineEdit* FilterLineEdit() const { return m_pFilterLineEdit; }
    TesselGUIToolkit::CLabel* OperationLabel() const { return m_pOperationLabelName; }
    QAbstractItemModel* ShownModel() const;
    TesselGUIToolkit::CSecondarySortFilterModelEx* SortFilterModel() const { return m_pSortFilterModel; }
    CSetCardPassWordWidget* PassWordWidget() const { return m_pSetCardPassWordWidget; }
    int CurrentPage() const { return m_iCurPage; }

signals:
    void SignalConfirmBtnClicked();
    void SignalItemDoubleClicked(QModelIndex index);

private slots:
    void OnReapplyLineEditFilter(QString text);
    void OnPageChanged();
    void OnEditPassWordItemClicked(QModelIndex index, TesselGUIToolkit::CItemDataRole role);
    void OnCardSettingConfirmBtnClicked();
    void OnConfirmBtnClicked();
    void OnHeaderClicked(int column);

private:
    void SetUpProxy();
    void SelectFirstRow();
    void CopyPage();
    void EditCardPassword(const QModelIndex& shownIndex);
    void PaintRows(const QList<QPersistentModelIndex>& shownRows, const QColor& colour);
    bool PasswordLayout() const { return m_iMode == kPasswordMode; }

    TesselGUIToolkit::CLabel* m_pOperationLabelName = nullptr;
    TesselGUIToolkit::CFilterLineEdit* m_pFilterLineEdit = nullptr;
    CAdvancedMutiPageWidget* m_pMultiPageWidget = nullptr;

    TesselGUIToolkit::CSecondarySortFilterModelEx* m_pSortFilterModel = nullptr;
    int m_iCurPage = 1;
    int m_iTotalNum = 0;
    int m_iMode = -1;
    QAbstractItemModel* m_pFirstCardSrcModel = nullptr;
    QAbstractItemModel* m_pPWAuthSrcModel = nullptr;
    QAbstractItemModel* m_pFirstCardModel = nullptr;
    QAbstractItemModel* m_pPWAuthModel = nullptr;
    CSetCardPassWordWidget* m_pSetCardPassWordWidget = nullptr;
    // Rows of the shown model painted red after a repeated-password refusal.
    QList<QPersistentModelIndex> m_listMarkedIndex;
    bool m_bPassWordEmpty = false;
    // The page model the dialog made (more than 100 rows), or null when the opener's is shown.
    TesselGUIToolkit::CTreeViewModel* m_pPageModel = nullptr;
    // The shown row whose password the password dialog edits.
    QPersistentModelIndex m_editIndex;
};

} // namespace Doorward
